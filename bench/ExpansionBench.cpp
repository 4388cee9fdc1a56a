// Expansion of a ten-letter abbreviation on a dictionary of a million words: in
// the process again and again (warm, also on ten million words), on first use
// (cold, against reading the ten letter files), and many abbreviations in one
// call of the command-line front end (also on ten million words, against a
// program that reads each letter file once); and the letter index's speed-ups,
// each beside the index without it.
#include "BenchSupport.h"
#include "engine/DictionaryStore.h"
#include "engine/Expansion.h"
#include "engine/LetterIndex.h"
#include "engine/RandomSource.h"
#include "files/ChangeWatch.h"
#include "text/Cp1251.h"
#include "workload/Workload.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace verbilon::bench {

namespace {

// A phrase of n words: n spaces, each after a word.
bool isPhraseOf(const std::string& phrase, std::size_t words) {
    return static_cast<std::size_t>(std::count(phrase.begin(), phrase.end(), ' ')) == words &&
           phrase.find("  ") == std::string::npos;
}

fs::path letterFile(const fs::path& dictionary, char letter) {
    return dictionary / workload::letterFileName(static_cast<unsigned char>(letter));
}

void BM_ExpandWarm(benchmark::State& state) {
    DictionaryStore store(
        Workloads::instance().dictionary(static_cast<std::uint64_t>(state.range(0))));
    RandomSource random(1);
    Expansion expansion(store, random, benchGrammar());
    const std::string abbreviation = tenLetters();
    const Phrase first = expansion.expand(abbreviation, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(expansion.expand(abbreviation, {}).text());
    }
    if (!first.missing.empty() || !isPhraseOf(first.text(), abbreviation.size())) {
        state.SkipWithError("the expansion did not find every letter");
    }
}
BENCHMARK(BM_ExpandWarm)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->ArgName("words")
    ->Unit(benchmark::kMicrosecond);

// Each letter file looked at by its full path.
void BM_StatLetterFiles(benchmark::State& state) {
    std::vector<fs::path> files;
    for (const char letter : tenLetters()) {
        files.push_back(letterFile(Workloads::instance().dictionary(), letter));
    }
    for (auto _ : state) {
        for (const fs::path& file : files) {
            struct stat status {};
            benchmark::DoNotOptimize(::stat(file.c_str(), &status));
        }
    }
}
BENCHMARK(BM_StatLetterFiles)->Unit(benchmark::kMicrosecond);

// The letter files held open, as the store holds them, and each look at them as
// an expansion takes it: the folder once by its path, which tells whether a
// name in it was made, removed or renamed, and then either each file through
// its descriptor or, where the files are watched, the reports of their changes
// once.
class HeldLetterFiles {
public:
    HeldLetterFiles() {
        for (const char letter : tenLetters()) {
            m_fds.push_back(::open(letterFile(m_dictionary, letter).c_str(), O_RDONLY | O_CLOEXEC));
            m_watched = m_watch.watch(m_fds.back()) && m_watched;
        }
    }
    ~HeldLetterFiles() {
        for (const int fd : m_fds) {
            ::close(fd);
        }
    }
    HeldLetterFiles(const HeldLetterFiles&) = delete;
    HeldLetterFiles& operator=(const HeldLetterFiles&) = delete;

    bool watched() const { return m_watched; }

    void lookThroughDescriptors() const {
        struct stat status {};
        benchmark::DoNotOptimize(::stat(m_dictionary.c_str(), &status));
        for (const int fd : m_fds) {
            benchmark::DoNotOptimize(::fstat(fd, &status));
        }
    }

    void lookThroughWatch() {
        struct stat status {};
        benchmark::DoNotOptimize(::stat(m_dictionary.c_str(), &status));
        benchmark::DoNotOptimize(m_watch.collect());
    }

private:
    const fs::path& m_dictionary = Workloads::instance().dictionary();
    std::vector<int> m_fds;
    ChangeWatch m_watch;
    bool m_watched = true;
};

void BM_LookAtHeldLetterFiles(benchmark::State& state) {
    const HeldLetterFiles files;
    for (auto _ : state) {
        files.lookThroughDescriptors();
    }
}
BENCHMARK(BM_LookAtHeldLetterFiles)->Unit(benchmark::kMicrosecond);

void BM_LookAtWatchedLetterFiles(benchmark::State& state) {
    HeldLetterFiles files;
    if (!files.watched()) {
        state.SkipWithError("the dictionary is on a file system whose changes go unreported");
        return;
    }
    for (auto _ : state) {
        files.lookThroughWatch();
    }
}
BENCHMARK(BM_LookAtWatchedLetterFiles)->Unit(benchmark::kMicrosecond);

// A copy of the dictionary for each round, so that nothing in the process has
// seen its files: the ten letters copied, the other letters linked.
class FreshCopies {
public:
    FreshCopies(const std::string& letters, std::uint64_t words) : m_words(words) {
        for (const char letter : letters) {
            m_copied.push_back(workload::letterFileName(static_cast<unsigned char>(letter)));
        }
    }

    fs::path next() {
        if (!m_current.empty()) {
            fs::remove_all(m_current);
        }
        m_current = m_scratch.fresh();
        const fs::path& dictionary = Workloads::instance().dictionary(m_words);
        for (const fs::directory_entry& entry : fs::directory_iterator(dictionary)) {
            const std::string name = entry.path().filename().string();
            if (std::find(m_copied.begin(), m_copied.end(), name) != m_copied.end()) {
                fs::copy_file(entry.path(), m_current / name);
            } else {
                fs::create_hard_link(entry.path(), m_current / name);
            }
        }
        return m_current;
    }

private:
    std::uint64_t m_words;
    ScratchFolder m_scratch;
    std::vector<std::string> m_copied;
    fs::path m_current;
};

void BM_ExpandCold(benchmark::State& state) {
    const std::string abbreviation = tenLetters();
    FreshCopies copies(abbreviation, static_cast<std::uint64_t>(state.range(0)));
    RandomSource random(1);
    bool wholePhrases = true;
    for (auto _ : state) {
        const fs::path dictionary = copies.next();
        const auto start = std::chrono::steady_clock::now();
        auto store = std::make_unique<DictionaryStore>(dictionary);
        auto expansion = std::make_unique<Expansion>(*store, random, benchGrammar());
        const Phrase phrase = expansion->expand(abbreviation, {});
        const std::string text = phrase.text();
        state.SetIterationTime(secondsSince(start));
        wholePhrases =
            wholePhrases && phrase.missing.empty() && isPhraseOf(text, abbreviation.size());
    }
    if (!wholePhrases) {
        state.SkipWithError("the expansion did not find every letter");
    }
}
BENCHMARK(BM_ExpandCold)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->ArgName("words")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The reference of the cold expansion: each of the ten letter files read whole
// once.
void BM_ReadLetterFiles(benchmark::State& state) {
    const std::string abbreviation = tenLetters();
    FreshCopies copies(abbreviation, static_cast<std::uint64_t>(state.range(0)));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const fs::path dictionary = copies.next();
        const auto start = std::chrono::steady_clock::now();
        for (const char letter : abbreviation) {
            const int fd = ::open(letterFile(dictionary, letter).c_str(), O_RDONLY);
            struct stat status {};
            if (fd < 0 || ::fstat(fd, &status) != 0) {
                state.SkipWithError("a letter file cannot be read");
                return;
            }
            std::string content(static_cast<std::size_t>(status.st_size), '\0');
            const ssize_t got = ::read(fd, content.data(), content.size());
            ::close(fd);
            benchmark::DoNotOptimize(content.data());
            bytes += got;
        }
        state.SetIterationTime(secondsSince(start));
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadLetterFiles)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->ArgName("words")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Whether the file holds `count` lines, each a phrase of ten words.
bool holdsWholePhrases(const fs::path& phrases, std::size_t count) {
    std::ifstream in(phrases);
    std::string line;
    std::size_t lines = 0;
    bool whole = true;
    while (std::getline(in, line)) {
        ++lines;
        whole = whole && std::count(line.begin(), line.end(), ' ') == 10;
    }
    return lines == count && whole;
}

// verbilon-cli expand with the first `count` of 10,001 ten-letter
// abbreviations, the phrases written to a file.
void BM_CliExpand(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> all = workload::makeAbbreviations(10'001, 10, 3);
    std::vector<std::string> args{cliPath(), "--dict", Workloads::instance().dictionary().string(),
                                  "--seed",  "1",      "expand"};
    for (std::size_t i = 0; i < count; ++i) {
        args.push_back(text::toUtf8(all[i]));
    }
    ScratchFolder scratch;
    const fs::path phrases = scratch.path() / "phrases.txt";
    for (auto _ : state) {
        const ChildRun run = runChild(args, phrases);
        if (run.exitStatus != 0) {
            state.SkipWithError("verbilon-cli expand failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
    if (!holdsWholePhrases(phrases, count)) {
        state.SkipWithError("verbilon-cli expand did not print one whole phrase per abbreviation");
    }
    state.counters["abbreviations"] = static_cast<double>(count);
}
BENCHMARK(BM_CliExpand)
    ->Arg(1)
    ->Arg(10'001)
    ->ArgName("abbreviations")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 1,000 ten-letter abbreviations in one call, the phrases written to a file:
// verbilon-cli expand, or the program that reads each letter file once.
void BM_ExpandThousand(benchmark::State& state) {
    const auto words = static_cast<std::uint64_t>(state.range(0));
    const bool readOnce = state.range(1) != 0;
    const std::string dictionary = Workloads::instance().dictionary(words).string();
    std::vector<std::string> args =
        readOnce
            ? std::vector<std::string>{readOncePath(), dictionary}
            : std::vector<std::string>{cliPath(), "--dict", dictionary, "--seed", "1", "expand"};
    for (const std::string& abbreviation : workload::makeAbbreviations(1'000, 10, 3)) {
        args.push_back(readOnce ? abbreviation : text::toUtf8(abbreviation));
    }
    ScratchFolder scratch;
    const fs::path phrases = scratch.path() / "phrases.txt";
    std::int64_t peakKiB = 0;
    for (auto _ : state) {
        const ChildRun run = runChild(args, phrases);
        if (run.exitStatus != 0) {
            state.SkipWithError("the expansion failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKiB = std::max(peakKiB, run.peakRssKiB);
    }
    if (!holdsWholePhrases(phrases, 1'000)) {
        state.SkipWithError("the expansion did not print one whole phrase per abbreviation");
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
}
BENCHMARK(BM_ExpandThousand)
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Args({10'000'000, 0})
    ->Args({10'000'000, 1})
    ->ArgNames({"words", "readOnce"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Each speed-up of the letter index beside the index without it, in the same
// run.

// Ten letter files, as looked up once.
std::vector<LetterFile> lookUpTenLetters(DictionaryStore& store) {
    std::vector<LetterFile> files;
    for (const char letter : tenLetters()) {
        files.push_back(store.findLetterFile(std::string_view(&letter, 1)));
    }
    return files;
}

std::function<std::int64_t(std::int64_t)> randomChoice(std::mt19937_64& random) {
    return [&random](std::int64_t count) {
        return count > 0 ? static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(count))
                         : 0;
    };
}

// One pick at random from each of the ten letter files, their entries kept:
// with the slots in blocks backed by huge pages, and with them from the usual
// allocator. On ten million words, as huge pages pay where the slots span tens
// of megabytes.
void BM_PickFromKeptFiles(benchmark::State& state) {
    LetterIndex::Options options;
    options.hugePageSlots = state.range(0) != 0;
    LetterIndex index(LetterIndex::defaultBound(), options);
    DictionaryStore store(Workloads::instance().dictionary(10'000'000));
    const std::vector<LetterFile> files = lookUpTenLetters(store);
    std::mt19937_64 random(1);
    const auto choose = randomChoice(random);
    bool found = true;
    // The second use keeps a file's entries.
    for (int use = 0; use < 2; ++use) {
        for (const LetterFile& file : files) {
            found = found && !index.pick(file, choose).value_or("").empty();
        }
    }
    for (auto _ : state) {
        for (const LetterFile& file : files) {
            benchmark::DoNotOptimize(index.pick(file, choose));
        }
    }
    if (!found) {
        state.SkipWithError("a letter file gave no entry");
    }
}
BENCHMARK(BM_PickFromKeptFiles)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("hugePages")
    ->Unit(benchmark::kMicrosecond);

// The first pick from each of the ten letter files, none of them seen before in
// the process: read through without keeping anything, and with its entries kept
// at once.
void BM_FirstPicks(benchmark::State& state) {
    LetterIndex::Options options;
    options.readThroughFirstUse = state.range(0) != 0;
    FreshCopies copies(tenLetters(), dictionaryWords);
    std::mt19937_64 random(1);
    const auto choose = randomChoice(random);
    bool found = true;
    for (auto _ : state) {
        const fs::path dictionary = copies.next();
        const auto start = std::chrono::steady_clock::now();
        {
            DictionaryStore store(dictionary);
            LetterIndex index(LetterIndex::defaultBound(), options);
            for (const char letter : tenLetters()) {
                found =
                    found && !index.pick(store.findLetterFile(std::string_view(&letter, 1)), choose)
                                  .value_or("")
                                  .empty();
            }
        }
        state.SetIterationTime(secondsSince(start));
    }
    if (!found) {
        state.SkipWithError("a letter file gave no entry");
    }
}
BENCHMARK(BM_FirstPicks)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("readThrough")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace verbilon::bench
