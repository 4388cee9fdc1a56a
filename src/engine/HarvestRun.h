#pragma once

#include "engine/DictionaryStore.h"
#include "engine/Harvest.h"
#include "files/AlignedBuffer.h"
#include "files/InputFile.h"
#include "text/InputEncodingDetector.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace verbilon {

class WordSplitter;

// One harvest of a file, step by step: the first pass counts its lines and tells its encoding,
// the second files its words; meanwhile pending work runs by the clock and a stop is heard.
class HarvestRun {
public:
    HarvestRun(DictionaryStore& store, const Morphology* morphology,
               std::chrono::nanoseconds pumpInterval, HarvestOptions options,
               HarvestProgress& progress);

    HarvestReport run(const std::filesystem::path& file);

private:
    // What the first pass finds.
    struct FirstLook {
        std::error_code error;
        std::int64_t lines = 0;
        std::size_t skip = 0; // a byte-order mark
        text::InputEncoding encoding = text::InputEncoding::Windows1251;
        bool lfLineEnds = false; // the text holds no CR: LF ends its lines
    };

    void lookAt();
    void fileWords(WordSplitter& splitter);
    template <typename OnWord, typename Sentences>
    void split(WordSplitter& splitter, OnWord& onWord, Sentences& sentences);
    template <typename Each, typename Last> void readText(Each each, Last last);
    // Called for every word and every line: kept in the splitter's loop.
    [[gnu::always_inline]] inline void fileWord(std::string_view word);
    [[gnu::always_inline]] inline bool lineEnds();
    void showDone();
    template <typename BeforePump> bool pumpIfDue(const BeforePump& beforePump);
    void endReport(std::int64_t overlong, DictionaryStore::Tally& tally);

    DictionaryStore& m_store;
    const Morphology* m_morphology;
    std::chrono::nanoseconds m_pumpInterval;
    HarvestOptions m_options;
    HarvestProgress& m_progress;
    HarvestReport m_report;
    DictionaryStore::Clock::time_point m_lastPump;
    AlignedBuffer m_block;
    InputFile m_input;
    FirstLook m_look;
    std::string m_lowered;
    std::int64_t m_done = 0;  // lines
    std::int64_t m_shown = 0; // lines told to the progress
    std::int64_t m_wordsBeforeLine = 0;
    int m_sinceClock = 0;
};

} // namespace verbilon
