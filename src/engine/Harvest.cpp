#include "engine/Harvest.h"

#include "engine/DictionaryStore.h"
#include "engine/LetterLines.h"
#include "engine/SentenceStarts.h"
#include "engine/WordCleaner.h"
#include "engine/WordSplitter.h"
#include "files/AlignedBuffer.h"
#include "files/InputFile.h"
#include "files/LineCounter.h"
#include "text/Cp1251.h"
#include "text/InputDecoder.h"
#include "text/InputEncodingDetector.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace verbilon {

Harvest::Harvest(DictionaryStore& store, const Morphology* morphology)
    : m_store(store), m_morphology(morphology) {}

StoreResult Harvest::addWord(std::string_view word, const HarvestOptions& options) {
    const std::string filed = options.lowerCase ? text::toLower(word) : std::string(word);
    return m_store.addLines(std::string_view(filed).substr(0, 1), LetterLines(filed));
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
    bool lfLineEnds = false; // the text holds no CR: LF ends its lines
};

// The lines of a text counted as if it held no CR, so that LF ends them, until a CR shows that it
// does hold one.
class LfLineCounter {
public:
    void feed(std::string_view text) {
        if (m_sawCr || m_counter.ended()) {
            return;
        }
        if (text.find('\r') != std::string_view::npos) {
            m_sawCr = true;
            return;
        }
        m_counter.feed(text);
    }
    bool sawCr() const { return m_sawCr; }
    std::int64_t count() const { return m_counter.count(); }

private:
    bool m_sawCr = false;
    LineCounter m_counter{LineScanner::lfLineEnds()};
};

// Reading stops early, with no error, when go() returns false; it is asked after every block.
template <typename Go> FirstLook lookAt(const InputFile& input, AlignedBuffer& block, Go go) {
    FirstLook look;
    LineCounter counter;
    LfLineCounter lfCounter;
    text::InputEncodingDetector detector;
    // UTF-16 has its lines counted in its text: its bytes hold NULs and stray CRs.
    std::optional<text::InputDecoder> utf16;
    std::string decoded;
    std::size_t got = 0;
    for (std::int64_t offset = 0;
         !counter.ended() &&
         !(look.error = input.readAt(offset, block.data(), block.size(), got)) && got > 0 && go();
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
            lfCounter.feed(decoded);
            continue;
        }
        const std::size_t bom =
            offset == 0 && piece.starts_with("\xEF\xBB\xBF") ? std::size_t{3} : std::size_t{0};
        lfCounter.feed(piece.substr(bom));
        detector.feed(piece.substr(0, bom + counter.feed(piece.substr(bom))));
    }
    if (utf16 && !look.error && !counter.ended()) {
        decoded.clear();
        utf16->finish(decoded);
        counter.feed(decoded);
        lfCounter.feed(decoded);
    }
    if (!look.error) {
        look.lfLineEnds = !lfCounter.sawCr();
        look.lines = look.lfLineEnds ? lfCounter.count() : counter.count();
        look.encoding = detector.encoding();
        look.skip = detector.markLength();
    }
    return look;
}

// The text of the file in pieces, converted to Windows-1251 where it is not, until each
// returns false or the file ends (or cannot be read further); last() tells the end.
template <typename Each, typename Last>
void readText(const InputFile& input, const FirstLook& look, AlignedBuffer& block, Each each,
              Last last) {
    text::InputDecoder decoder(look.encoding, look.lfLineEnds);
    const bool converted = decoder.converts();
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

// A harvest's lines are queued in the store and written before it returns; whatever reads the
// dictionary meanwhile writes them first.
HarvestReport Harvest::harvestFile(const std::filesystem::path& file, HarvestOptions options,
                                   HarvestProgress& progress) {
    HarvestReport report;
    report.cleaned = options.baseForm || options.contentOnly;
    const std::string wordChars = options.wordChars;
    progress.started();
    auto lastPump = DictionaryStore::Clock::now();
    // Writes the queued lines that have waited long enough, and lets pending work run when a pump
    // interval has passed; false once a stop is asked for.
    const auto pumpIfDue = [&](const auto& beforePump) {
        const auto now = DictionaryStore::Clock::now();
        m_store.flushIfDue(now);
        if (now - lastPump >= m_pumpInterval) {
            beforePump();
            progress.pump(options);
            lastPump = DictionaryStore::Clock::now();
        }
        report.stopped = report.stopped || progress.stopRequested();
        return !report.stopped;
    };
    AlignedBuffer block(BlockSize);
    InputFile input;
    FirstLook look;
    look.error = input.openFile(file);
    if (!look.error) {
        look = lookAt(input, block, [&] { return pumpIfDue([] {}); });
    }
    report.readError = look.error;
    report.fileRead = !look.error;
    report.lines = look.lines;
    progress.counted(report.lines);

    DictionaryStore::Tally tally;
    std::int64_t overlong = 0;
    if (report.lines > 0 && !report.stopped && !(report.stopped = progress.stopRequested())) {
        DictionaryStore::Batch batch(m_store, tally);
        WordSplitter splitter(wordChars);
        std::string lowered;
        std::int64_t done = 0;
        std::int64_t shown = 0;
        std::int64_t wordsBeforeLine = 0;
        const auto showDone = [&] {
            if (shown < done) {
                shown = done;
                progress.linesDone(done);
            }
        };
        const auto fileWord = [&](std::string_view word) __attribute__((always_inline)) {
            if (options.lowerCase) {
                lowered.assign(word);
                text::toLowerInPlace(lowered);
                word = lowered;
            }
            m_store.queueLine(word.front(), word);
        };
        // Most lines take well under a microsecond: the clock is read, and a stop looked for,
        // every few of them, and after every block read. A stop the window asks for comes in a
        // pump, and is heard right after it.
        constexpr int ClockEvery = 32;
        int sinceClock = 0;
        const auto onLine = [&]() __attribute__((always_inline)) {
            ++done;
            wordsBeforeLine = report.words;
            if (done == report.lines) {
                showDone();
                progress.pump(options);
                return false;
            }
            if (m_pumpInterval > std::chrono::nanoseconds(0) && ++sinceClock < ClockEvery) {
                return true;
            }
            sinceClock = 0;
            return pumpIfDue(showDone);
        };
        // The clean harvest's way is a loop of its own, so that the plain one does no more work.
        const auto split = [&](auto& onWord, auto& sentences) {
            readText(
                input, look, block,
                [&](std::string_view piece) {
                    sentences.pieceStarts(piece);
                    const bool more = splitter.feed(piece, onWord, onLine);
                    sentences.pieceEnds();
                    return more && pumpIfDue(showDone);
                },
                [&] { splitter.finish(onWord, onLine); });
        };
        if (report.cleaned) {
            WordCleaner cleaner(m_morphology, options.baseForm, options.contentOnly);
            SentenceStarts sentences(wordChars);
            const auto onWord = [&](std::string_view word) {
                ++report.words;
                if (const auto filed = cleaner.filed(word, sentences.begins(word))) {
                    fileWord(*filed);
                } else {
                    ++report.wordsLeftOut;
                }
            };
            split(onWord, sentences);
        } else {
            struct NoSentences {
                void pieceStarts(std::string_view) {}
                void pieceEnds() {}
            } none;
            const auto onWord = [&](std::string_view word) __attribute__((always_inline)) {
                ++report.words;
                fileWord(word);
            };
            split(onWord, none);
        }
        // A line cut short by a stop counts when words of it were filed.
        report.linesHarvested = done + (report.words > wordsBeforeLine ? 1 : 0);
        showDone();
        overlong = splitter.overlongWords();
        m_store.flush();
    }
    report.words += overlong;
    report.wordsNotStored = overlong + tally.notStored;
    if (overlong > 0) {
        report.firstFailure.failure = StoreResult::Failure::WordTooLong;
    } else {
        report.firstFailure = std::move(tally.firstFailure);
    }
    progress.finished();
    return report;
}

} // namespace verbilon
