#include "engine/Expansion.h"

#include "engine/DictionaryStore.h"
#include "engine/MessageHost.h"
#include "engine/RandomSource.h"
#include "text/Cp1251.h"

namespace verbilon {

namespace {

std::string missingLetterText(char letter) {
    static const std::string before = text::fromUtf8("Программе не удалось найти словарь \"");
    static const std::string after =
        text::fromUtf8("\". Сейчас он будет автоматически создан, после этого вы сможете "
                       "добавлять в него слова.");
    return before + letter + after;
}

} // namespace

Expansion::Expansion(const EventDelivery& delivery, DictionaryStore& store, RandomSource& random,
                     MessageHost& messages)
    : onPhrase(delivery), m_store(store), m_random(random), m_messages(messages) {}

void Expansion::doExpand(const Value& abbreviation) {
    const std::string letters = abbreviation.toText();
    if (letters.empty()) {
        return;
    }
    onPhrase.fire(expand(letters));
}

std::string Expansion::expand(std::string_view abbreviation) {
    static const std::string caption = text::fromUtf8("Словарь не найден");
    std::string phrase;
    for (const char letter : abbreviation) {
        const DictionaryStore::LetterFile file =
            m_store.findLetterFile(std::string_view(&letter, 1));
        if (!file.exists) {
            m_messages.showMessageBox(missingLetterText(letter), caption);
            m_store.createLetterFile(letter);
            continue;
        }
        phrase += m_index.pick(file.path, file.stamp, [this](std::int64_t count) {
            return Value::roundHalfEven(m_random.next() * (static_cast<double>(count) - 1.0));
        });
        phrase += ' ';
    }
    return phrase;
}

} // namespace verbilon
