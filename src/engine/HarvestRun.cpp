#include "engine/HarvestRun.h"

#include "engine/SentenceStarts.h"
#include "engine/WordCleaner.h"
#include "engine/WordSplitter.h"
#include "files/LineCounter.h"
#include "text/Cp1251.h"
#include "text/InputDecoder.h"

#include <optional>
#include <utility>

namespace verbilon {

namespace {

constexpr std::size_t BlockSize = std::size_t{1} << 20;

// Most lines take well under a microsecond: the clock is read, and a stop looked for, every few
// of them, and after every block read. A stop the window asks for comes in a pump, and is heard
// right after it.
constexpr int ClockEvery = 32;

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

} // namespace

HarvestRun::HarvestRun(DictionaryStore& store, const Morphology* morphology,
                       std::chrono::nanoseconds pumpInterval, HarvestOptions options,
                       HarvestProgress& progress)
    : m_store(store), m_morphology(morphology), m_pumpInterval(pumpInterval),
      m_options(std::move(options)), m_progress(progress), m_block(BlockSize) {}

HarvestReport HarvestRun::run(const std::filesystem::path& file) {
    m_report.cleaned = m_options.baseForm || m_options.contentOnly;
    m_progress.started();
    m_lastPump = DictionaryStore::Clock::now();
    m_look.error = m_input.openFile(file);
    if (!m_look.error) {
        lookAt();
    }
    m_report.readError = m_look.error;
    m_report.fileRead = !m_look.error;
    m_report.lines = m_look.lines;
    m_progress.counted(m_report.lines);

    DictionaryStore::Tally tally;
    std::int64_t overlong = 0;
    if (m_report.lines > 0 && !m_report.stopped &&
        !(m_report.stopped = m_progress.stopRequested())) {
        DictionaryStore::Batch batch(m_store, tally);
        WordSplitter splitter(m_options.wordChars);
        fileWords(splitter);
        overlong = splitter.overlongWords();
        m_store.flush();
    }
    endReport(overlong, tally);
    m_progress.finished();
    return m_report;
}

// Writes the queued lines that have waited long enough, and lets pending work run when a pump
// interval has passed; false once a stop is asked for.
template <typename BeforePump> bool HarvestRun::pumpIfDue(const BeforePump& beforePump) {
    const auto now = DictionaryStore::Clock::now();
    m_store.flushIfDue(now);
    if (now - m_lastPump >= m_pumpInterval) {
        beforePump();
        m_progress.pump(m_options);
        m_lastPump = DictionaryStore::Clock::now();
    }
    m_report.stopped = m_report.stopped || m_progress.stopRequested();
    return !m_report.stopped;
}

// The first pass: how many lines the text has (up to a NUL at the start of a line) and its
// encoding. Reading stops early, with no error, when a stop is asked for.
void HarvestRun::lookAt() {
    FirstLook& look = m_look;
    LineCounter counter;
    LfLineCounter lfCounter;
    text::InputEncodingDetector detector;
    // UTF-16 has its lines counted in its text: its bytes hold NULs and stray CRs.
    std::optional<text::InputDecoder> utf16;
    std::string decoded;
    const auto count = [&](std::string_view text) {
        counter.feed(text);
        lfCounter.feed(text);
    };
    std::size_t got = 0;
    for (std::int64_t offset = 0;
         !counter.ended() &&
         !(look.error = m_input.readAt(offset, m_block.data(), m_block.size(), got)) && got > 0 &&
         pumpIfDue([] {});
         offset += static_cast<std::int64_t>(got)) {
        std::string_view piece(m_block.data(), got);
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
            count(decoded);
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
        count(decoded);
    }
    if (!look.error) {
        look.lfLineEnds = !lfCounter.sawCr();
        look.lines = look.lfLineEnds ? lfCounter.count() : counter.count();
        look.encoding = detector.encoding();
        look.skip = detector.markLength();
    }
}

// The text of the file in pieces, converted to Windows-1251 where it is not, until each
// returns false or the file ends (or cannot be read further); last() tells the end.
template <typename Each, typename Last> void HarvestRun::readText(Each each, Last last) {
    text::InputDecoder decoder(m_look.encoding, m_look.lfLineEnds);
    const bool converted = decoder.converts();
    std::string decoded;
    std::size_t got = 0;
    for (auto offset = static_cast<std::int64_t>(m_look.skip);
         !m_input.readAt(offset, m_block.data(), m_block.size(), got) && got > 0;
         offset += static_cast<std::int64_t>(got)) {
        std::string_view piece(m_block.data(), got);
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

void HarvestRun::showDone() {
    if (m_shown < m_done) {
        m_shown = m_done;
        m_progress.linesDone(m_done);
    }
}

void HarvestRun::fileWord(std::string_view word) {
    if (m_options.lowerCase) {
        m_lowered.assign(word);
        text::toLowerInPlace(m_lowered);
        word = m_lowered;
    }
    m_store.queueLine(word.front(), word);
}

// False once the last line is filed or a stop is asked for.
bool HarvestRun::lineEnds() {
    ++m_done;
    m_wordsBeforeLine = m_report.words;
    if (m_done == m_report.lines) {
        showDone();
        m_progress.pump(m_options);
        return false;
    }
    if (m_pumpInterval > std::chrono::nanoseconds(0) && ++m_sinceClock < ClockEvery) {
        return true;
    }
    m_sinceClock = 0;
    return pumpIfDue([this] { showDone(); });
}

template <typename OnWord, typename Sentences>
void HarvestRun::split(WordSplitter& splitter, OnWord& onWord, Sentences& sentences) {
    const auto onLine = [this]() __attribute__((always_inline)) {
        return lineEnds();
    };
    readText(
        [&](std::string_view piece) {
            sentences.pieceStarts(piece);
            const bool more = splitter.feed(piece, onWord, onLine);
            sentences.pieceEnds();
            return more && pumpIfDue([this] { showDone(); });
        },
        [&] { splitter.finish(onWord, onLine); });
}

// The second pass. The clean harvest's way is a loop of its own, so that the plain one does no
// more work.
void HarvestRun::fileWords(WordSplitter& splitter) {
    if (m_report.cleaned) {
        WordCleaner cleaner(m_morphology, m_options.baseForm, m_options.contentOnly);
        SentenceStarts sentences(m_options.wordChars);
        const auto onWord = [&](std::string_view word) {
            ++m_report.words;
            if (const auto filed = cleaner.filed(word, sentences.begins(word))) {
                fileWord(*filed);
            } else {
                ++m_report.wordsLeftOut;
            }
        };
        split(splitter, onWord, sentences);
    } else {
        struct NoSentences {
            void pieceStarts(std::string_view) {}
            void pieceEnds() {}
        } none;
        const auto onWord = [this](std::string_view word) __attribute__((always_inline)) {
            ++m_report.words;
            fileWord(word);
        };
        split(splitter, onWord, none);
    }
    // A line cut short by a stop counts when words of it were filed.
    m_report.linesHarvested = m_done + (m_report.words > m_wordsBeforeLine ? 1 : 0);
    showDone();
}

void HarvestRun::endReport(std::int64_t overlong, DictionaryStore::Tally& tally) {
    m_report.words += overlong;
    m_report.wordsNotStored = overlong + tally.notStored;
    if (overlong > 0) {
        m_report.firstFailure.failure = StoreResult::Failure::WordTooLong;
    } else {
        m_report.firstFailure = std::move(tally.firstFailure);
    }
}

} // namespace verbilon
