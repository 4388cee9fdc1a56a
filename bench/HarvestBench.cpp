// Harvests of big texts into an empty dictionary: the command-line front end as a separate
// process, against the least work any harvest must do (the input floor).
#include "BenchSupport.h"
#include "settings/ProgramSettings.h"
#include "text/Cp1251.h"

#include <array>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace verbilon::bench {

namespace {

// Reads the text once in blocks, splits it into words and files every word with CR LF through one
// buffer per letter file, each written when it is full and at the end: the bytes and file names a
// harvest gives, with no work beyond that.
class InputFloor {
public:
    explicit InputFloor(fs::path dictionary) : m_dictionary(std::move(dictionary)) {
        for (const char c : settings::WordChars.defaultValue) {
            m_inWord[static_cast<unsigned char>(c)] = true;
        }
    }

    bool harvest(const fs::path& input) {
        const int in = ::open(input.c_str(), O_RDONLY);
        if (in < 0) {
            return false;
        }
        std::string block(1 << 20, '\0');
        std::string word;
        for (;;) {
            const ssize_t got = ::read(in, block.data(), block.size());
            if (got <= 0) {
                break;
            }
            const char* p = block.data();
            const char* end = p + got;
            while (p < end) {
                const char* start = p;
                while (p < end && m_inWord[static_cast<unsigned char>(*p)]) {
                    ++p;
                }
                if (p == end) {
                    word.append(start, p);
                    break;
                }
                if (!word.empty()) {
                    word.append(start, p);
                    file(word);
                    word.clear();
                } else if (p != start) {
                    file(std::string_view(start, static_cast<std::size_t>(p - start)));
                }
                while (p < end && !m_inWord[static_cast<unsigned char>(*p)]) {
                    ++p;
                }
            }
        }
        ::close(in);
        if (!word.empty()) {
            file(word);
        }
        bool ok = true;
        for (Letter& letter : m_letters) {
            if (letter.fd >= 0) {
                ok = flush(letter) && ok;
                ok = ::close(letter.fd) == 0 && ok;
            }
        }
        return ok && m_ok;
    }

private:
    struct Letter {
        int fd = -1;
        std::string pending;
    };
    static constexpr std::size_t bound = 256 * 1024;

    void file(std::string_view word) {
        Letter& letter = m_letters[static_cast<unsigned char>(text::toUpper(word.front()))];
        if (letter.fd < 0) {
            const fs::path path =
                m_dictionary / (text::toUtf8(std::string_view(word.data(), 1)) + ".txt");
            letter.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            m_ok = m_ok && letter.fd >= 0;
            letter.pending.reserve(bound + 256);
        }
        letter.pending += word;
        letter.pending += "\r\n";
        if (letter.pending.size() >= bound) {
            m_ok = flush(letter) && m_ok;
        }
    }

    static bool flush(Letter& letter) {
        const bool ok =
            letter.fd >= 0 && ::write(letter.fd, letter.pending.data(), letter.pending.size()) ==
                                  static_cast<ssize_t>(letter.pending.size());
        letter.pending.clear();
        return ok;
    }

    fs::path m_dictionary;
    std::array<bool, 256> m_inWord{};
    std::array<Letter, 256> m_letters;
    bool m_ok = true;
};

std::string digestKey(int mebibytes, bool lfOnly) {
    return "harvest " + std::to_string(mebibytes) + (lfOnly ? " lf" : "");
}

void BM_HarvestInputFloor(benchmark::State& state) {
    const int mebibytes = static_cast<int>(state.range(0));
    const fs::path input = Workloads::instance().text(mebibytes);
    ScratchFolder scratch;
    fs::path dictionary;
    for (auto _ : state) {
        if (!dictionary.empty()) {
            fs::remove_all(dictionary);
        }
        dictionary = scratch.fresh();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = InputFloor(dictionary).harvest(input);
        state.SetIterationTime(secondsSince(start));
        if (!ok) {
            state.SkipWithError("the floor could not read or write");
            return;
        }
    }
    if (!digestAgrees(digestKey(mebibytes, false), folderDigest(dictionary))) {
        state.SkipWithError("the floor filed other bytes than the harvest");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(input)));
}
BENCHMARK(BM_HarvestInputFloor)
    ->Arg(50)
    ->ArgName("MiB")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// verbilon-cli harvest as its own process, its peak memory read when it ends.
void BM_CliHarvest(benchmark::State& state) {
    const int mebibytes = static_cast<int>(state.range(0));
    const bool lfOnly = state.range(1) != 0;
    const fs::path input = Workloads::instance().text(mebibytes, lfOnly);
    ScratchFolder scratch;
    fs::path dictionary;
    std::int64_t peakKiB = 0;
    for (auto _ : state) {
        if (!dictionary.empty()) {
            fs::remove_all(dictionary);
        }
        dictionary = scratch.fresh();
        const ChildRun run = runChild({cliPath(), "--dict", dictionary.string(), "--chars",
                                       text::toUtf8(settings::WordChars.defaultValue), "--no-lower",
                                       "harvest", input.string()});
        if (run.exitStatus != 0) {
            state.SkipWithError("verbilon-cli harvest failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        peakKiB = std::max(peakKiB, run.peakRssKiB);
    }
    if (!digestAgrees(digestKey(mebibytes, lfOnly), folderDigest(dictionary))) {
        state.SkipWithError("the command line filed other bytes than the floor or the window");
    }
    const ChildRun idle = runChild({cliPath(), "--version"});
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
    state.counters["idle_peak_MiB"] = static_cast<double>(idle.peakRssKiB) / 1024.0;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(input)));
}
BENCHMARK(BM_CliHarvest)
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({50, 1})
    ->ArgNames({"MiB", "lf"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace verbilon::bench
