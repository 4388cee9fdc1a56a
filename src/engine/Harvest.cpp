#include "engine/Harvest.h"

#include "engine/DictionaryStore.h"
#include "engine/EventPump.h"
#include "engine/LetterLines.h"
#include "engine/MessageHost.h"
#include "engine/WordSplitter.h"
#include "files/InputFile.h"
#include "files/LineCounter.h"
#include "text/Cp1251.h"
#include "text/InputDecoder.h"
#include "text/InputEncodingDetector.h"

#include <algorithm>
#include <limits>
#include <optional>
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

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

// The first pass over a file to harvest: how many lines its text has (up to a NUL at the start
// of a line) and its encoding.
struct FirstLook {
    std::error_code error;
    std::int64_t lines = 0;
    std::size_t skip = 0; // a byte-order mark
    text::InputEncoding encoding = text::InputEncoding::Windows1251;
};

FirstLook lookAt(const InputFile& input, std::vector<char>& block) {
    FirstLook look;
    LineCounter counter;
    text::InputEncodingDetector detector;
    // UTF-16 has its lines counted in its text: its bytes hold NULs and stray CRs.
    std::optional<text::InputDecoder> utf16;
    std::string decoded;
    std::size_t got = 0;
    for (std::int64_t offset = 0;
         !counter.ended() &&
         !(look.error = input.readAt(offset, block.data(), block.size(), got)) && got > 0;
         offset += static_cast<std::int64_t>(got)) {
        std::string_view piece(block.data(), got);
        if (offset == 0) {
            const text::InputEncoding marked = text::InputEncodingDetector::markedEncoding(piece);
            if (marked == text::InputEncoding::Utf16Le || marked == text::InputEncoding::Utf16Be) {
                utf16.emplace(marked);
                detector.feed(piece.substr(0, 2));
                piece.remove_prefix(2);
            }
        }
        if (utf16) {
            decoded.clear();
            utf16->decode(piece, decoded);
            counter.feed(decoded);
            continue;
        }
        const std::size_t bom =
            offset == 0 && piece.starts_with("\xEF\xBB\xBF") ? std::size_t{3} : std::size_t{0};
        detector.feed(piece.substr(0, bom + counter.feed(piece.substr(bom))));
    }
    if (utf16 && !look.error && !counter.ended()) {
        decoded.clear();
        utf16->finish(decoded);
        counter.feed(decoded);
    }
    if (!look.error) {
        look.lines = counter.count();
        look.encoding = detector.encoding();
        look.skip = detector.markLength();
    }
    return look;
}

// The text of the file in pieces, converted to Windows-1251 where it is not, until each
// returns false or the file ends (or cannot be read further); last() tells the end.
template <typename Each, typename Last>
void readText(const InputFile& input, const FirstLook& look, std::vector<char>& block, Each each,
              Last last) {
    const bool converted = look.encoding != text::InputEncoding::Windows1251;
    text::InputDecoder decoder(look.encoding);
    std::string decoded;
    std::size_t got = 0;
    for (auto offset = static_cast<std::int64_t>(look.skip);
         !input.readAt(offset, block.data(), block.size(), got) && got > 0;
         offset += static_cast<std::int64_t>(got)) {
        std::string_view piece(block.data(), got);
        if (converted) {
            decoded.clear();
            decoder.decode(piece, decoded);
            piece = decoded;
        }
        if (!each(piece)) {
            return;
        }
    }
    decoded.clear();
    decoder.finish(decoded);
    if (each(decoded)) {
        last();
    }
}

} // namespace

// Two passes over the file, never held whole: the first counts the lines (the progress maximum)
// and tells the encoding, the second files the words. A harvest's lines are queued in the store
// and written before it returns; whatever reads the dictionary meanwhile writes them first.
HarvestReport Harvest::harvestFile(const std::string& fileName) {
    HarvestReport report;
    const std::string wordChars = WordChars.read().toText();
    std::vector<char> block(BlockSize);
    InputFile input;
    FirstLook look;
    look.error = input.open(pathFromUtf8(fileName));
    if (!look.error) {
        look = lookAt(input, block);
    }
    report.readError = look.error;
    report.fileRead = !look.error;
    report.lines = look.lines;
    onProgressVisible.fire(1);
    onProgressMax.fire(clampedCount(report.lines));

    DictionaryStore::Tally tally;
    std::int64_t overlong = 0;
    if (report.lines > 0 && !m_stopped) {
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
        readText(
            input, look, block,
            [&](std::string_view piece) { return splitter.feed(piece, onWord, onLine); },
            [&] { splitter.finish(onWord, onLine); });
        if (shown < done) {
            onProgressPos.fire(clampedCount(done));
        }
        overlong = splitter.overlongWords();
        m_store.flush();
    }
    report.words += overlong;
    report.wordsNotStored = overlong + tally.notStored;
    report.firstFailure =
        overlong > 0 ? text::fromUtf8("слово длиннее 16 МиБ") : std::move(tally.firstFailure);
    onProgressVisible.fire(0);
    return report;
}

} // namespace verbilon
