#include "engine/Harvest.h"

#include "engine/DictionaryStore.h"
#include "engine/EventPump.h"
#include "engine/LetterLines.h"
#include "engine/LineScanner.h"
#include "engine/MessageHost.h"
#include "engine/WholeFile.h"
#include "text/Cp1251.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace verbilon {

namespace {

// The words of one line, grouped by the letter file they go to: a letter's capital and small
// forms share one group, and the first word of a group names its file when none exists yet, just
// as filing the words one by one would.
class LineWords {
public:
    LineWords() { m_slots.fill(-1); }

    void add(std::string_view word) {
        auto& slot = m_slots[static_cast<unsigned char>(text::toUpper(word.front()))];
        if (slot < 0) {
            if (m_used == m_groups.size()) {
                m_groups.emplace_back();
            }
            m_groups[m_used].letter = word.front();
            slot = static_cast<int>(m_used++);
        }
        m_groups[static_cast<std::size_t>(slot)].lines.add(word);
    }

    void clear() {
        for (std::size_t i = 0; i < m_used; ++i) {
            m_slots[static_cast<unsigned char>(text::toUpper(m_groups[i].letter))] = -1;
            m_groups[i].lines.clear();
        }
        m_used = 0;
    }

    template <typename File> void fileEach(File file) const {
        for (std::size_t i = 0; i < m_used; ++i) {
            file(std::string_view(&m_groups[i].letter, 1), m_groups[i].lines);
        }
    }

private:
    struct Group {
        char letter = 0;
        LetterLines lines;
    };
    std::array<int, 256> m_slots{};
    std::vector<Group> m_groups;
    std::size_t m_used = 0;
};

std::int32_t clampedCount(std::int64_t count) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

std::string wordsInRussian(std::int64_t count) {
    const std::int64_t lastTwo = count % 100;
    const std::int64_t last = count % 10;
    const char* noun = "слов";
    if (last == 1 && lastTwo != 11) {
        noun = "слово";
    } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        noun = "слова";
    }
    return std::to_string(count) + " " + text::fromUtf8(noun);
}

} // namespace

Harvest::Harvest(const EventDelivery& delivery, const DictionaryStore& store, EventPump& pump,
                 MessageHost& messages)
    : onProgressVisible(delivery), onProgressMax(delivery), onProgressPos(delivery),
      WordChars(delivery), LowerCaseFlag(delivery), m_store(store), m_pump(pump),
      m_messages(messages) {}

// Read afresh for every word. It is read even after event delivery has gone off, so that a
// harvest still running when the window closes goes on with the setting the user chose.
bool Harvest::lowerCaseWanted() const {
    return LowerCaseFlag.readLive().toInteger() == 1;
}

void Harvest::doHarvest(const Value& fileName) {
    const HarvestReport report = harvestFile(fileName.toText());
    if (report.wordsNotStored == 0) {
        return;
    }
    const std::string message =
        text::fromUtf8("Не удалось добавить в словарь ") + wordsInRussian(report.wordsNotStored) +
        text::fromUtf8(" из ") + std::to_string(report.words) + ". " +
        text::fromUtf8(report.wordsNotStored == 1 ? "Причина: " : "Первая причина: ") +
        report.firstFailure + ".";
    m_messages.showMessageBox(message, text::fromUtf8("Слова не добавлены"));
}

void Harvest::doAddWord(const Value& word) {
    const std::string given = word.toText();
    const StoreResult result = addWord(given);
    if (result.ok) {
        return;
    }
    const std::string message = text::fromUtf8("Не удалось добавить в словарь слово «") + given +
                                text::fromUtf8("»: ") + result.reason + ".";
    m_messages.showMessageBox(message, text::fromUtf8("Слово не добавлено"));
}

StoreResult Harvest::addWord(const std::string& word) {
    const std::string filed = lowerCaseWanted() ? text::toLower(word) : word;
    return m_store.addLines(std::string_view(filed).substr(0, 1), LetterLines(filed));
}

HarvestReport Harvest::harvestFile(const std::string& fileName) {
    HarvestReport report;
    std::array<bool, 256> inWord{};
    for (const char c : WordChars.read().toText()) {
        inWord[static_cast<unsigned char>(c)] = true;
    }
    std::optional<std::string> bytes = readWholeFile(pathFromUtf8(fileName));
    report.fileRead = bytes.has_value();
    const std::string content = bytes ? text::fromInputFile(std::move(*bytes)) : std::string();

    report.lines = static_cast<std::int64_t>(LineScanner::countLines(content));
    onProgressVisible.fire(1);
    onProgressMax.fire(clampedCount(report.lines));

    LineWords words;
    std::string lowered;
    std::int64_t done = 0;
    std::string_view line;
    for (LineScanner scanner(content); scanner.next(line);) {
        line = LineScanner::entry(line);
        words.clear();
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && !inWord[static_cast<unsigned char>(line[i])]) {
                ++i;
            }
            const std::size_t start = i;
            while (i < line.size() && inWord[static_cast<unsigned char>(line[i])]) {
                ++i;
            }
            if (i == start) {
                continue;
            }
            ++report.words;
            std::string_view word = line.substr(start, i - start);
            if (lowerCaseWanted()) {
                lowered.assign(word);
                text::toLowerInPlace(lowered);
                word = lowered;
            }
            words.add(word);
        }
        words.fileEach([&](std::string_view letter, const LetterLines& lines) {
            const StoreResult result = m_store.addLines(letter, lines);
            if (!result.ok) {
                report.wordsNotStored += static_cast<std::int64_t>(lines.count());
                if (report.firstFailure.empty()) {
                    report.firstFailure = result.reason;
                }
            }
        });
        onProgressPos.fire(clampedCount(++done));
        m_pump.pumpEvents();
    }
    onProgressVisible.fire(0);
    return report;
}

} // namespace verbilon
