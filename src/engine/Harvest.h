#pragma once

#include "engine/HarvestOptions.h"
#include "engine/HarvestProgress.h"
#include "engine/StoreResult.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace verbilon {

class DictionaryStore;
class Morphology;

struct HarvestReport {
    bool fileRead = false;
    std::error_code readError;       // why the file could not be read
    std::int64_t lines = 0;          // of the file
    std::int64_t linesHarvested = 0; // of those, the ones whose words were filed, in whole or part
    std::int64_t words = 0;          // every word found, stored or not
    std::int64_t wordsNotStored = 0; // of those, the ones that did not reach their letter file
    bool cleaned = false;            // filed as lemmas, or with words left out (HarvestOptions)
    std::int64_t wordsLeftOut = 0;   // of the words found, the ones a clean harvest did not file
    StoreResult firstFailure;        // of the first word not stored
    bool stopped = false;            // asked to stop before the end of the file
};

// Files words into the dictionary: every word of a text file, or one word at a time.
class Harvest {
public:
    // The morphology tells lemmas and words to leave out when the options ask for a clean
    // harvest; without one the grammar knows no word.
    explicit Harvest(DictionaryStore& store, const Morphology* morphology = nullptr);

    // How often a harvest lets pending work run and reports its position: at most once per
    // interval, and after its last line. Zero: after every line and every block read.
    void setPumpInterval(std::chrono::nanoseconds interval) { m_pumpInterval = interval; }

    // Two passes over the file, never held whole: the first counts the lines and tells the
    // encoding, the second files the words. Every word filed is written before it returns.
    HarvestReport harvestFile(const std::filesystem::path& file, HarvestOptions options,
                              HarvestProgress& progress);
    // Files one word (Windows-1251) under its first byte, as given: the clean harvest's options
    // are for texts.
    StoreResult addWord(std::string_view word, const HarvestOptions& options);

private:
    DictionaryStore& m_store;
    const Morphology* m_morphology;
    std::chrono::nanoseconds m_pumpInterval = std::chrono::milliseconds(16);
};

} // namespace verbilon
