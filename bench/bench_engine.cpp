// The dictionary engine on realistic sizes: expansion over big letter files, harvest of a 1 MB
// text. Everything lives in a temporary folder on the real file system.
#include "elements/EventDelivery.h"
#include "engine/DictionaryStore.h"
#include "engine/EventPump.h"
#include "engine/Expansion.h"
#include "engine/Harvest.h"
#include "engine/MessageHost.h"
#include "engine/RandomSource.h"
#include "text/Cp1251.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace verbilon;

namespace {

// Counts messages instead of showing them, so a benchmark can tell afterwards that something was
// reported.
class QuietMessages : public MessageHost {
public:
    void showMessageBox(const std::string&, const std::string&) override { ++shown; }
    int shown = 0;
};

// Handles no events, so a harvest is measured without the cost of a user interface.
class NoEvents : public EventPump {
public:
    void pumpEvents() override {}
};

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "verbilon-bench-XXXXXX").string();
        // mkdtemp fills in the X of the pattern in place. Without a folder no benchmark here can
        // run, hence the abort.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

const std::string& smallLetters() {
    // In Windows-1251 each letter is one byte, so an index into this string picks a whole letter.
    // Ё, й, ъ, ы and ь are left out.
    static const std::string letters = text::fromUtf8("абвгдежзиклмнопрстуфхцчшщэюя");
    return letters;
}

std::string randomWord(std::mt19937& random, char first) {
    // These are the letters after the first, so a word has 4 to 12 bytes.
    std::uniform_int_distribution<int> length(3, 11);
    std::uniform_int_distribution<std::size_t> letter(0, smallLetters().size() - 1);
    std::string word(1, first);
    for (int i = length(random); i > 0; --i) {
        word += smallLetters()[letter(random)];
    }
    return word;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BM_Expand(benchmark::State& state) {
    const ScratchFolder scratch;
    std::mt19937 random(7);
    const std::string abbreviation = text::fromUtf8("КОТ");
    // Makes one file per letter, К, О and Т, named by the capital, while its lines begin with the
    // small form. The benchmark's argument is the number of lines in each file.
    for (const char letter : abbreviation) {
        std::string content;
        for (int i = 0; i < state.range(0); ++i) {
            content += randomWord(random, text::toLower(letter)) + "\r\n";
        }
        writeFile(scratch.path() / fs::path(text::toUtf8(std::string(1, letter)) + ".txt"),
                  content);
    }
    EventDelivery delivery;
    delivery.switchOn();
    // The store and the expansion live through all iterations, so work done only on first use is
    // spread over them and the result is mostly that of repeated expansions.
    DictionaryStore store(scratch.path());
    RandomSource source(1);
    QuietMessages messages;
    Expansion expansion(delivery, store, source, messages);
    for (auto _ : state) {
        benchmark::DoNotOptimize(expansion.expand(abbreviation));
    }
    // A message during the run means the expansions did not go as intended, so the times are
    // rejected.
    if (messages.shown != 0) {
        state.SkipWithError("a letter file is missing");
    }
}
BENCHMARK(BM_Expand)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// About 1 MB of Russian prose-like text: words and punctuation, lines of about 70 bytes.
std::string harvestText(const char* lineEnd) {
    // A fixed seed, so each call yields the same words and only the line ends differ between the
    // benchmarks.
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> initial(0, smallLetters().size() - 1);
    std::uniform_int_distribution<int> mark(0, 9);
    std::string text;
    std::string line;
    while (text.size() < (1u << 20)) {
        std::string word = randomWord(random, smallLetters()[initial(random)]);
        // An empty line means a new sentence, so its first word gets a capital and the harvest
        // meets both forms of a letter.
        if (line.empty()) {
            word[0] = text::toUpper(word[0]);
        }
        line += word;
        line += mark(random) == 0 ? ", " : " ";
        // A line is closed by the word that takes it past 70 bytes. It then has 71 to 84 bytes, as
        // a word with its comma and space adds at most 14, before the full stop and the line end.
        // The text grows only here, so no begun line is left over when the outer loop ends.
        if (line.size() > 70) {
            text += line + "." + lineEnd;
            line.clear();
        }
    }
    return text;
}

Harvest& wired(Harvest& harvest) {
    // Static, so the linked function can use it without a capture and still find it after this
    // function has returned.
    static const std::string wordChars =
        text::fromUtf8("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    harvest.WordChars.link([] { return Value(wordChars); });
    harvest.LowerCaseFlag.link([] { return Value(1); });
    // Returns the harvest it was given, so the call can be chained; both links are set before the
    // first word is filed.
    return harvest;
}

void harvestBench(benchmark::State& state, const char* lineEnd) {
    const ScratchFolder scratch;
    const fs::path input = scratch.path() / "input.txt";
    writeFile(input, harvestText(lineEnd));
    EventDelivery delivery;
    delivery.switchOn();
    NoEvents pump;
    QuietMessages messages;
    std::int64_t words = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round gets a folder name not used before, so no round appends to the files of
        // another. All of them go with the scratch folder at the end.
        const fs::path folder = scratch.path() / std::to_string(round++);
        state.ResumeTiming();
        // Building the store and the harvest is part of the measured time, and so is their
        // destruction at the end of the round.
        DictionaryStore store(folder);
        Harvest harvest(delivery, store, pump, messages);
        words += wired(harvest).harvestFile(input.string()).words;
    }
    // As a rate the counter divides the words of all rounds by the measured time.
    state.counters["words/s"] =
        benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(input)));
}

void BM_HarvestCrLfLines(benchmark::State& state) {
    harvestBench(state, "\r\n");
}
BENCHMARK(BM_HarvestCrLfLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// A text with LF line ends is one line: all its words are filed before the first event.
void BM_HarvestLfText(benchmark::State& state) {
    harvestBench(state, "\n");
}
BENCHMARK(BM_HarvestLfText)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same words added one at a time: one open and one write per word.
void BM_AddWordsOneByOne(benchmark::State& state) {
    const ScratchFolder scratch;
    std::vector<std::string> words;
    {
        const std::string text = harvestText("\r\n");
        std::string word;
        for (const char c : text) {
            // Splits at the marks harvestText puts between words. The text ends with a line end,
            // so its last word is added too.
            if (c == ' ' || c == ',' || c == '.' || c == '\r' || c == '\n') {
                if (!word.empty()) {
                    words.push_back(word);
                }
                word.clear();
            } else {
                word += c;
            }
        }
    }
    EventDelivery delivery;
    delivery.switchOn();
    NoEvents pump;
    QuietMessages messages;
    int round = 0;
    for (auto _ : state) {
        // A new folder for each round, as in the harvest benchmarks, so files do not grow from
        // round to round.
        DictionaryStore store(scratch.path() / std::to_string(round++));
        Harvest harvest(delivery, store, pump, messages);
        wired(harvest);
        for (const std::string& word : words) {
            harvest.addWord(word);
        }
    }
    // Every round adds the same words, so the total is their number times the rounds.
    state.counters["words/s"] = benchmark::Counter(
        static_cast<double>(words.size() * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AddWordsOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
