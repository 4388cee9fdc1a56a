// Agreeing phrases against plain ones, on a copy of the starter dictionary: the time per phrase
// with agreement and the time per phrase without it, measured side by side in one run, and their
// ratio (the target is at most 2).
#include "elements/EventDelivery.h"
#include "engine/DictionaryStore.h"
#include "engine/Expansion.h"
#include "engine/MessageHost.h"
#include "engine/RandomSource.h"
#include "text/Cp1251.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace verbilon;

namespace {

// Drops every message, so an expansion that reports something neither stops the run nor shows in
// its result.
class QuietMessages : public MessageHost {
public:
    void showMessageBox(const std::string&, const std::string&) override {}
};

class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp writes the unique name over the six X in place, so the pattern has to be a
        // writable string of its own.
        std::string pattern = (fs::temp_directory_path() / "verbilon-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~ScratchFolder() {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor; what cannot be removed is left behind.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Random 3-5 letter abbreviations of the Russian capitals that have a letter file.
std::vector<std::string> abbreviations(const fs::path& folder, std::size_t count) {
    std::string alphabet;
    // 0xC0 to 0xDF are А to Я in Windows-1251, without Ё. The byte is turned into UTF-8 for the
    // file name but kept as one byte in the alphabet, so indexing the alphabet picks a whole
    // letter.
    for (int byte = 0xC0; byte <= 0xDF; ++byte) {
        const std::string letter(1, static_cast<char>(byte));
        if (fs::is_regular_file(folder / (text::toUtf8(letter) + ".txt"))) {
            alphabet += letter;
        }
    }
    std::mt19937 random(11);
    std::vector<std::string> result;
    // An empty alphabet ends the loop at once, which also keeps the modulo below from dividing by
    // zero; the result is then empty.
    for (std::size_t i = 0; i < count && !alphabet.empty(); ++i) {
        std::string abbreviation;
        // The remainder is 0 to 2, so an abbreviation has 3 to 5 letters, and a letter may repeat.
        for (int n = 3 + static_cast<int>(random() % 3); n > 0; --n) {
            abbreviation += alphabet[random() % alphabet.size()];
        }
        result.push_back(abbreviation);
    }
    return result;
}

void BM_PhraseWithAndWithoutAgreement(benchmark::State& state) {
    const fs::path starter = fs::path(VERBILON_RUNTIME_DIR) / "Словари";
    if (!fs::is_directory(starter)) {
        state.SkipWithError("no starter dictionary; build the starter_dictionary target");
        return;
    }
    const ScratchFolder scratch;
    const fs::path folder = scratch.path() / "Словари";
    // The store works on this copy, so nothing done through it touches the starter dictionary.
    fs::copy(starter, folder);
    const std::vector<std::string> batch = abbreviations(folder, 200);

    EventDelivery delivery;
    DictionaryStore store(folder);
    RandomSource random(5);
    QuietMessages messages;
    Expansion expansion(delivery, store, random, messages);
    int agree = 0;
    // The function captures the variable by reference and returns its value at the time of each
    // call, so setting agree switches the same expansion between the two modes without building it
    // again.
    expansion.AgreeFlag.link([&agree] { return Value(std::int32_t{agree}); });
    delivery.switchOn();
    // The indexes and classes of every letter made once, as in a running program.
    for (agree = 0; agree < 2; ++agree) {
        for (const std::string& abbreviation : batch) {
            benchmark::DoNotOptimize(expansion.expand(abbreviation));
        }
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration plain{};
    Clock::duration agreeing{};
    std::int64_t phrases = 0;
    for (auto _ : state) {
        // Each abbreviation is expanded plain and then agreeing, back to back, so a change in the
        // machine's speed during the run falls on both sums alike.
        for (const std::string& abbreviation : batch) {
            agree = 0;
            const auto start = Clock::now();
            benchmark::DoNotOptimize(expansion.expand(abbreviation));
            const auto middle = Clock::now();
            agree = 1;
            benchmark::DoNotOptimize(expansion.expand(abbreviation));
            agreeing += Clock::now() - middle;
            // The plain time is added only after both clocks have been read, so this bookkeeping
            // lies in neither span.
            plain += middle - start;
            // Counts pairs, not calls: a batch of 200 adds 200 to the count while expand runs 400
            // times. Both sums are divided by this same count.
            ++phrases;
        }
    }
    const auto microseconds = [phrases](Clock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() /
               static_cast<double>(phrases);
    };
    state.counters["plain_us"] = microseconds(plain);
    state.counters["agreeing_us"] = microseconds(agreeing);
    state.counters["ratio"] = microseconds(agreeing) / microseconds(plain);
}
BENCHMARK(BM_PhraseWithAndWithoutAgreement)->Unit(benchmark::kMillisecond);

// The first agreeing phrase over a fresh index: every letter's lines are classified then.
void BM_FirstAgreeingPhrase(benchmark::State& state) {
    const fs::path starter = fs::path(VERBILON_RUNTIME_DIR) / "Словари";
    if (!fs::is_directory(starter)) {
        state.SkipWithError("no starter dictionary; build the starter_dictionary target");
        return;
    }
    const ScratchFolder scratch;
    const fs::path folder = scratch.path() / "Словари";
    fs::copy(starter, folder);
    // Two different letters, one of them twice, so the phrase needs the files of Н and И.
    const std::string abbreviation = text::fromUtf8("НИИ");
    EventDelivery delivery;
    DictionaryStore store(folder);
    RandomSource random(5);
    QuietMessages messages;
    int agree = 0;
    for (auto _ : state) {
        for (agree = 0; agree < 2; ++agree) {
            // A new expansion for each mode, while the store and the random source are shared by
            // both; the plain pass goes first.
            Expansion expansion(delivery, store, random, messages);
            expansion.AgreeFlag.link([&agree] { return Value(std::int32_t{agree}); });
            delivery.switchOn();
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(expansion.expand(abbreviation));
            // Each pass writes its own counter, timed around expand alone. The time the benchmark
            // reports for the iteration holds both passes and the building of the expansions.
            state.counters[agree ? "agreeing_ms" : "plain_ms"] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    }
}
// One iteration only: a second would overwrite the counters with times over a store already used.
BENCHMARK(BM_FirstAgreeingPhrase)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
