// Phrases of each shape against random words, on a copy of the starter dictionary: 200 random 3-5
// letter Russian abbreviations per iteration, every letter's index (and, for a shape, its word
// classes) made before the timing starts.
#include "BenchSupport.h"
#include "engine/DictionaryStore.h"
#include "engine/Expansion.h"
#include "engine/RandomSource.h"
#include "text/Cp1251.h"

#include <random>

namespace verbilon::bench {

namespace {

// Random abbreviations of the Russian capitals that have a letter file.
std::vector<std::string> abbreviations(const fs::path& folder, std::size_t count) {
    std::string alphabet;
    for (int byte = 0xC0; byte <= 0xDF; ++byte) {
        const std::string letter(1, static_cast<char>(byte));
        if (fs::is_regular_file(folder / (text::toUtf8(letter) + ".txt"))) {
            alphabet += letter;
        }
    }
    std::mt19937 random(11);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < count && !alphabet.empty(); ++i) {
        std::string abbreviation;
        for (int n = 3 + static_cast<int>(random() % 3); n > 0; --n) {
            abbreviation += alphabet[random() % alphabet.size()];
        }
        result.push_back(abbreviation);
    }
    return result;
}

void BM_Phrases(benchmark::State& state) {
    const PhraseShape shape = phraseShapeOf(static_cast<std::int32_t>(state.range(0)));
    const fs::path starter(VERBILON_STARTER_DICTIONARY);
    if (!fs::is_directory(starter)) {
        state.SkipWithError("no starter dictionary");
        return;
    }
    ScratchFolder scratch;
    const fs::path folder = scratch.fresh();
    fs::copy(starter, folder);
    const std::vector<std::string> batch = abbreviations(folder, 200);

    DictionaryStore store(folder);
    RandomSource random(5);
    Expansion expansion(store, random, benchGrammar());
    PhraseOptions options;
    options.shape = shape;
    for (const std::string& abbreviation : batch) {
        benchmark::DoNotOptimize(expansion.expand(abbreviation, options).text());
    }
    for (auto _ : state) {
        for (const std::string& abbreviation : batch) {
            benchmark::DoNotOptimize(expansion.expand(abbreviation, options).text());
        }
    }
    state.counters["phrases"] = static_cast<double>(batch.size());
}
BENCHMARK(BM_Phrases)->DenseRange(0, 2)->ArgName("shape")->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace verbilon::bench
