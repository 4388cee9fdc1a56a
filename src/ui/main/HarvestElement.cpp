#include "ui/main/HarvestElement.h"

#include "files/InputFile.h"
#include "text/Cp1251.h"
#include "text/Numbers.h"
#include "ui/EventPump.h"
#include "ui/MessageHost.h"
#include "ui/StoreFailureText.h"

#include <algorithm>
#include <limits>

namespace verbilon {

namespace {

Value clampedCount(std::int64_t count) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

std::string wordsInRussian(std::int64_t count) {
    return std::to_string(count) + " " +
           text::fromUtf8(text::russianPlural(count, "слово", "слова", "слов"));
}

} // namespace

HarvestElement::HarvestElement(const EventDelivery& delivery, DictionaryStore& store,
                               const Morphology* morphology, EventPump& pump, MessageHost& messages)
    : onProgressVisible(delivery), onProgressMax(delivery), onProgressPos(delivery),
      onWordAdded(delivery), WordChars(delivery), LowerCaseFlag(delivery), BaseFormFlag(delivery),
      ContentOnlyFlag(delivery), m_harvest(store, morphology), m_pump(pump), m_messages(messages) {}

// The lower-case setting is read even after event delivery has gone off, so that a harvest still
// running when the window closes files its last words with the setting the user chose.
HarvestOptions HarvestElement::options() const {
    HarvestOptions options;
    options.wordChars = WordChars.read().toText();
    options.lowerCase = LowerCaseFlag.readLive().toInteger() == 1;
    return options;
}

HarvestReport HarvestElement::doHarvest(const Value& fileName) {
    HarvestOptions wanted = options();
    wanted.baseForm = BaseFormFlag.read().toInteger() == 1;
    wanted.contentOnly = ContentOnlyFlag.read().toInteger() == 1;
    HarvestReport report = m_harvest.harvestFile(pathFromUtf8(fileName.toText()), wanted, *this);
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
    const HarvestOptions wanted = options();
    const StoreResult result = m_harvest.addWord(given, wanted);
    if (result.ok()) {
        onWordAdded.fire(wanted.lowerCase ? text::toLower(given) : given);
        return;
    }
    const std::string message = text::fromUtf8("Не удалось добавить в словарь слово «") + given +
                                text::fromUtf8("»: ") + storeFailureText(result) + ".";
    m_messages.showMessageBox(message, text::fromUtf8("Слово не добавлено"));
}

void HarvestElement::doStop() {
    m_stopped = true;
}

void HarvestElement::started() {
    onProgressVisible.fire(1);
}

void HarvestElement::counted(std::int64_t lines) {
    onProgressMax.fire(clampedCount(lines));
}

void HarvestElement::linesDone(std::int64_t lines) {
    onProgressPos.fire(clampedCount(lines));
}

void HarvestElement::finished() {
    onProgressVisible.fire(0);
}

void HarvestElement::pump(HarvestOptions& options) {
    m_pump.pumpEvents();
    options.lowerCase = LowerCaseFlag.readLive().toInteger() == 1;
}

} // namespace verbilon
