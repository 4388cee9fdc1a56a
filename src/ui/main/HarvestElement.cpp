/*
 * Adds words to the dictionary, from a whole file or singly, and can take the last filing back.
 * Both ways of adding call m_undo.look() before a word is stored and hand the result to noteFiling
 * afterwards, which records the filing and refreshes the undo output. During a file harvest,
 * m_harvest is given this object for progress and pumping, so window events, including a stop or
 * another command, can run inside doHarvest. m_harvests and m_stopped carry the state between such
 * nested calls.
 */
#include "ui/main/HarvestElement.h"

#include "engine/DictionaryStore.h"
#include "engine/NotText.h"
#include "files/InputFile.h"
#include "text/Cp1251.h"
#include "text/Numbers.h"
#include "ui/EventPump.h"
#include "ui/MessageHost.h"
#include "ui/StoreFailureText.h"

namespace verbilon {

namespace {

// The file's name as the user's system writes it, in UTF-8.
std::string nativeName(const std::filesystem::path& path) {
    // u8string gives char8_t units, which std::string does not take directly; the bytes are copied
    // unchanged.
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::string wordsInRussian(std::int64_t count) {
    return std::to_string(count) + " " +
           text::fromUtf8(text::russianPlural(count, "слово", "слова", "слов"));
}

} // namespace

HarvestElement::HarvestElement(const EventDelivery& delivery, DictionaryStore& store,
                               const Morphology* morphology, EventPump& pump, MessageHost& messages)
    : onProgressVisible(delivery), onProgressMax(delivery), onProgressPos(delivery),
      onWordAdded(delivery), onUndoAvailable(delivery), harvestOptions(delivery), m_store(store),
      m_harvest(store, morphology), m_undo(store.folder()), m_pump(pump), m_messages(messages) {}

// The lower-case setting is read even after event delivery has gone off, so that a harvest still
// running when the window closes files its last words with the setting the user chose.
HarvestOptions HarvestElement::options() const {
    HarvestOptions options = harvestOptions.read();
    options.lowerCase = harvestOptions.readLive().lowerCase;
    return options;
}

HarvestReport HarvestElement::doHarvest(const Value& fileName) {
    const std::filesystem::path path = pathFromUtf8(fileName.toText());
    // The question is asked only when the first test finds the file evidently not text; a yes goes
    // on as for any other file.
    if (isEvidentlyNotTextFile(path) &&
        !m_messages.askYesNo(
            text::fromUtf8("Файл «") + text::fromUtf8(nativeName(path)) +
                text::fromUtf8("» не похож на текст: в его начале есть байты NUL или "
                               "управляющие. Слова из него, скорее всего, окажутся мусором.\n\n"
                               "Всё равно добавить слова из этого файла в словарь?"),
            text::fromUtf8("Добавить из файла"))) {
        HarvestReport declined;
        // Marked as stopped so that the caller, which reports only harvests that were not stopped,
        // puts no result in the status line.
        declined.stopped = true;
        return declined;
    }
    // Taken before the first word is filed, since noteFiling needs the earlier state to record
    // what this harvest changed.
    const FilingUndo::Before before = m_undo.look();
    HarvestReport report;
    {
        // Counted until it ends, however it ends.
        struct UnderWay {
            // A counter rather than a flag: pumped events may start a second harvest inside the
            // first, and when the inner one ends the count goes from 2 to 1, so doUndo still
            // refuses. Copying is deleted because a copy would lower the count once more.
            int& count;
            explicit UnderWay(int& harvests) : count(++harvests) {}
            ~UnderWay() { --count; }
            UnderWay(const UnderWay&) = delete;
            UnderWay& operator=(const UnderWay&) = delete;
        } const underWay(m_harvests);
        report = m_harvest.harvestFile(path, options(), *this);
    }
    // Recorded even when some words failed or the harvest was stopped, so that the words that did
    // get stored can be taken back.
    noteFiling(before, FilingUndo::Kind::Harvest);
    if (report.wordsNotStored == 0) {
        return report;
    }
    const std::string message =
        text::fromUtf8("Не удалось добавить в словарь ") + wordsInRussian(report.wordsNotStored) +
        text::fromUtf8(" из ") + std::to_string(report.words) + ". " +
        text::fromUtf8(report.wordsNotStored == 1 ? "Причина: " : "Первая причина: ") +
        storeFailureText(report.firstFailure) + ".";
    m_messages.showMessageBox(message, text::fromUtf8("Слова не добавлены"));
    return report;
}

void HarvestElement::doAddWord(const Value& word) {
    const std::string given = word.toText();
    // Read once, so the word is announced below in the letter case it was filed with, even if the
    // setting changes meanwhile.
    const HarvestOptions wanted = options();
    const FilingUndo::Before before = m_undo.look();
    const StoreResult result = m_harvest.addWord(given, wanted);
    noteFiling(before, FilingUndo::Kind::Words);
    if (result.ok()) {
        onWordAdded.fire(wanted.lowerCase ? text::toLower(given) : given);
        return;
    }
    const std::string message = text::fromUtf8("Не удалось добавить в словарь слово «") + given +
                                text::fromUtf8("»: ") + storeFailureText(result) + ".";
    m_messages.showMessageBox(message, text::fromUtf8("Слово не добавлено"));
}

void HarvestElement::noteFiling(const FilingUndo::Before& before, FilingUndo::Kind kind) {
    // A record that cannot be written leaves the one before, which no longer matches the files:
    // taking it back is refused. Nothing is lost, so nothing is said now.
    (void)m_undo.note(before, kind);
    onUndoAvailable.fire(canUndo());
}

std::optional<std::int64_t> HarvestElement::doUndo() {
    const std::string caption = text::fromUtf8("Отменить добавление");
    // Pumped events can bring the undo command here in the middle of a harvest, while its words
    // are still being filed.
    if (m_harvests > 0) {
        m_messages.showMessageBox(
            text::fromUtf8("Слова ещё добавляются из файла. Отменить добавление можно, когда оно "
                           "закончится."),
            caption);
        return std::nullopt;
    }
    // Words the store still holds must reach their files first, because the undo works on the
    // files and refuses when they no longer match its record.
    m_store.flush();
    const FilingUndo::Outcome outcome = m_undo.undo();
    // Asked again whatever the outcome, so the command's state follows what is still recorded.
    onUndoAvailable.fire(canUndo());
    using Result = FilingUndo::Outcome::Result;
    const std::string file = text::fromUtf8(nativeName(outcome.file));
    switch (outcome.result) {
    case Result::Done:
        return outcome.files;
    case Result::NothingToUndo:
        m_messages.showMessageBox(text::fromUtf8("Отменять нечего: после последней отмены слова в "
                                                 "словарь не добавлялись."),
                                  caption);
        break;
    case Result::ChangedSince:
        m_messages.showMessageBox(
            text::fromUtf8("Добавление не отменено: файл словаря «") + file +
                text::fromUtf8("» изменился после него (в него добавлены или из него удалены "
                               "слова). Словарь остался как был."),
            caption);
        break;
    case Result::Failed:
        m_messages.showMessageBox(text::fromUtf8("Не удалось вернуть файл словаря «") + file +
                                      text::fromUtf8("»: ") +
                                      text::fromUtf8(outcome.error.message()) + ".",
                                  caption);
        break;
    }
    return std::nullopt;
}

void HarvestElement::doStop() {
    m_stopped = true;
}

void HarvestElement::started() {
    onProgressVisible.fire(true);
}

void HarvestElement::counted(std::int64_t lines) {
    onProgressMax.fire(lines);
}

void HarvestElement::linesDone(std::int64_t lines) {
    onProgressPos.fire(lines);
}

void HarvestElement::finished() {
    onProgressVisible.fire(false);
}

void HarvestElement::pump(HarvestOptions& options) {
    m_pump.pumpEvents();
    // Read after the events have run, so a change made in the settings window during the pump
    // takes effect for the words that follow.
    options.lowerCase = harvestOptions.readLive().lowerCase;
}

} // namespace verbilon
