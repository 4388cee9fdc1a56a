#include "engine/Harvest.h"

#include "engine/DictionaryStore.h"
#include "engine/EventPump.h"
#include "engine/InputFile.h"
#include "engine/LetterLines.h"
#include "engine/LineCounter.h"
#include "engine/MessageHost.h"
#include "engine/WholeFile.h"
#include "engine/WordSplitter.h"
#include "text/Cp1251.h"
#include "text/InputEncodingDetector.h"
#include "text/Utf8Decoder.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace verbilon {

namespace {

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

Harvest::Harvest(const EventDelivery& delivery, DictionaryStore& store, EventPump& pump,
                 MessageHost& messages)
    : onProgressVisible(delivery), onProgressMax(delivery), onProgressPos(delivery),
      WordChars(delivery), LowerCaseFlag(delivery), m_store(store), m_pump(pump),
      m_messages(messages) {}

// It is read even after event delivery has gone off, so that a harvest still running when the
// window closes files its last line with the setting the user chose.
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

void Harvest::doStop() {
    m_stopped = true;
}

// Two passes over the file, never held whole: the first counts the lines (the progress maximum)
// and tells the encoding, the second files the words. A harvest's lines are queued in the store
// and written before it returns; whatever reads the dictionary meanwhile writes them first.
HarvestReport Harvest::harvestFile(const std::string& fileName) {
    HarvestReport report;
    const std::string wordChars = WordChars.read().toText();
    InputFile input;
    report.readError = input.open(pathFromUtf8(fileName));
    constexpr std::size_t blockSize = std::size_t{1} << 20;
    std::vector<char> block(blockSize);
    text::InputEncodingDetector detector;
    std::int64_t offset = 0;
    if (!report.readError) {
        LineCounter counter;
        std::size_t got = 0;
        while (!counter.ended() &&
               !(report.readError = input.readAt(offset, block.data(), blockSize, got)) &&
               got > 0) {
            const std::string_view piece(block.data(), got);
            const std::size_t skip =
                offset == 0 && piece.starts_with("\xEF\xBB\xBF") ? std::size_t{3} : std::size_t{0};
            detector.feed(piece.substr(0, skip + counter.feed(piece.substr(skip))));
            offset += static_cast<std::int64_t>(got);
        }
        report.lines = counter.count();
    }
    report.fileRead = !report.readError;
    if (!report.fileRead) {
        report.lines = 0;
    }
    onProgressVisible.fire(1);
    onProgressMax.fire(clampedCount(report.lines));

    DictionaryStore::Tally tally;
    {
        DictionaryStore::Batch batch(m_store, tally);
        WordSplitter splitter(wordChars);
        bool lower = lowerCaseWanted();
        std::string lowered;
        std::int64_t done = 0;
        std::int64_t shown = 0;
        auto lastPump = DictionaryStore::Clock::now();
        const auto onWord = [&](std::string_view word) {
            ++report.words;
            if (lower) {
                lowered.assign(word);
                text::toLowerInPlace(lowered);
                word = lowered;
            }
            m_store.queueLine(word.front(), word);
        };
        const auto onLine = [&] {
            ++done;
            const auto now = DictionaryStore::Clock::now();
            m_store.flushIfDue(now);
            if (now - lastPump >= m_pumpInterval || done == report.lines) {
                shown = done;
                onProgressPos.fire(clampedCount(done));
                m_pump.pumpEvents();
                lastPump = DictionaryStore::Clock::now();
                lower = lowerCaseWanted();
            }
            return !m_stopped && done < report.lines;
        };
        const std::size_t bom = detector.isUtf8() ? detector.bomLength() : 0;
        const bool utf8 = detector.isUtf8();
        text::Utf8Decoder decoder;
        std::string decoded;
        bool going = report.fileRead && report.lines > 0 && !m_stopped;
        for (offset = static_cast<std::int64_t>(bom); going;) {
            std::size_t got = 0;
            if (input.readAt(offset, block.data(), blockSize, got) || got == 0) {
                if (utf8) {
                    decoded.clear();
                    decoder.finish(decoded);
                    going = splitter.feed(decoded, onWord, onLine);
                }
                if (going) {
                    splitter.finish(onWord, onLine);
                }
                break;
            }
            offset += static_cast<std::int64_t>(got);
            std::string_view piece(block.data(), got);
            if (utf8) {
                decoded.clear();
                decoder.decode(piece, decoded);
                piece = decoded;
            }
            going = splitter.feed(piece, onWord, onLine);
        }
        report.wordsNotStored += splitter.overlongWords();
        if (splitter.overlongWords() > 0) {
            report.firstFailure = text::fromUtf8("слово длиннее 16 МиБ");
        }
        report.words += splitter.overlongWords();
        if (shown < done) {
            onProgressPos.fire(clampedCount(done));
        }
        m_store.flush();
    }
    report.wordsNotStored += tally.notStored;
    if (report.firstFailure.empty()) {
        report.firstFailure = tally.firstFailure;
    }
    onProgressVisible.fire(0);
    return report;
}

} // namespace verbilon
