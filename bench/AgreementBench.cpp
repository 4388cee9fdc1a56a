// Phrases of each shape against random words, on a copy of the starter dictionary: 200 random 3-5
// letter Russian abbreviations per iteration, every letter's index (and, for a shape, its word
// classes) made before the timing starts.
#include "BenchSupport.h"
#include "engine/DictionaryStore.h"
#include "engine/Expansion.h"
#include "engine/RandomSource.h"
#include "text/Cp1251.h"

#include <algorithm>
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

// The first phrase of a process, in each shape, on the starter dictionary grown by harvesting
// real Russian text (harvested-russian/, which bench/run.sh makes): a whole `verbilon-cli`
// process, so the morphology's loading and every letter file's first use are in it.
void BM_CliFirstPhrase(benchmark::State& state) {
    const fs::path dictionary = Workloads::instance().folder() / "harvested-russian";
    if (!fs::is_directory(dictionary)) {
        state.SkipWithError("no harvested dictionary (bench/run.sh makes it)");
        return;
    }
    const char* const shapes[] = {"random", "agree", "institution"};
    const std::vector<std::string> args{cliPath(),  "--dict",  dictionary.string(),    "--seed",
                                        "1",        "--shape", shapes[state.range(0)], "expand",
                                        "НИИКПДМГУ"};
    ScratchFolder scratch;
    const fs::path phrase = scratch.path() / "phrase.txt";
    std::int64_t peakKiB = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(args, phrase);
        if (run.exitStatus != 0) {
            state.SkipWithError("verbilon-cli expand failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKiB = std::max(peakKiB, run.peakRssKiB);
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
}
// The window program's start against the smallest Qt program's, each a whole process offscreen.
void BM_WindowStart(benchmark::State& state) {
    ScratchFolder scratch;
    const std::vector<std::string> args =
        state.range(0) != 0
            ? std::vector<std::string>{VERBILON_BENCH_START, "--smallest", "-platform", "offscreen"}
            : std::vector<std::string>{VERBILON_BENCH_START, scratch.path().string(),
                                       VERBILON_MORPHOLOGY, "-platform", "offscreen"};
    for (auto _ : state) {
        const ChildRun run = runChild(args);
        if (run.exitStatus != 0) {
            state.SkipWithError("the window did not start");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_WindowStart)
    ->DenseRange(0, 1)
    ->ArgName("smallest")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CliFirstPhrase)
    ->DenseRange(0, 2)
    ->ArgName("shape")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace verbilon::bench
