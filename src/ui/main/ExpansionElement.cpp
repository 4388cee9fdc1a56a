/*
 * Turns an abbreviation into a phrase and passes it on, telling the user about dictionaries that
 * are missing or cannot be read. Both entry points delegate to m_expansion with options read
 * afresh for the call, then report unreadable letters through tellUnreadable. A new phrase leaves
 * through onPhrase, while a replaced one is returned to the caller.
 */
#include "ui/main/ExpansionElement.h"

#include "text/Cp1251.h"
#include "ui/MessageHost.h"

namespace verbilon {

ExpansionElement::ExpansionElement(const EventDelivery& delivery, DictionaryStore& store,
                                   RandomSource& random, const Grammar& grammar,
                                   MessageHost& messages)
    : onPhrase(delivery), phraseOptions(delivery), m_expansion(store, random, grammar),
      m_messages(messages) {}

void ExpansionElement::doExpand(const Value& abbreviation) {
    const std::string letters = abbreviation.toText();
    if (letters.empty()) {
        return;
    }
    // Said the same whether or not the file can then be made: the next expansion tells again.
    const auto tell = [this](char letter) {
        static const std::string before = text::fromUtf8("Программе не удалось найти словарь \"");
        static const std::string after =
            text::fromUtf8("\". Сейчас он будет автоматически создан, после этого вы сможете "
                           "добавлять в него слова.");
        static const std::string caption = text::fromUtf8("Словарь не найден");
        m_messages.showMessageBox(before + letter + after, caption);
    };
    const Phrase phrase = m_expansion.expand(letters, phraseOptions.read(), tell);
    tellUnreadable(phrase);
    // Fired after the message about unreadable letters, and fired even when there were some: the
    // phrase then goes out with those words empty.
    onPhrase.fire(phrase);
}

Phrase ExpansionElement::replaceWord(const Phrase& phrase, std::size_t position) {
    Phrase replaced = m_expansion.replaceWord(phrase, position, phraseOptions.read());
    tellUnreadable(replaced);
    return replaced;
}

void ExpansionElement::tellUnreadable(const Phrase& phrase) {
    if (phrase.unreadable.empty()) {
        return;
    }
    std::string letters;
    for (const auto& unreadable : phrase.unreadable) {
        // Builds a quoted list: for the letters а and б the result is "а", "б", the comma being
        // left out before the first.
        letters += (letters.empty() ? "\"" : ", \"") + std::string(1, unreadable.letter) + '"';
    }
    static const std::string one = text::fromUtf8("Не удалось прочитать словарь ");
    static const std::string several = text::fromUtf8("Не удалось прочитать словари ");
    static const std::string after =
        text::fromUtf8(": нет прав на чтение, файл занят или повреждён. Вместо слов этих букв во "
                       "фразе пусто.");
    static const std::string caption = text::fromUtf8("Словарь не прочитан");
    // A single letter picks the singular wording, more than one the plural; zero has already
    // returned above.
    m_messages.showMessageBox((phrase.unreadable.size() == 1 ? one : several) + letters + after,
                              caption);
}

} // namespace verbilon
