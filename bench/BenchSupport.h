#pragma once

#include "grammar/Grammar.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

// What the benchmarks share: the workloads, scratch folders, child processes and checks that two
// scenarios did the same work.
namespace verbilon::bench {

namespace fs = std::filesystem;

// The abbreviation of the expansion scenarios: ten different letters.
std::string tenLetters(); // Windows-1251
inline constexpr std::uint64_t dictionaryWords = 1'000'000;
// The build's grammar, with the morphological dictionary beside the programs.
const Grammar& benchGrammar();

// The workload folder: VERBILON_BENCH_DATA when set, else a temporary folder of this run. Missing
// workloads are generated there with the names and seeds the run script uses.
class Workloads {
public:
    static Workloads& instance();

    // text-<MiB>mib.txt (CR LF) or text-<MiB>mib-lf.txt
    const fs::path& text(int mebibytes, bool lfOnly = false);
    // dictionary-<words>/
    const fs::path& dictionary(std::uint64_t words = dictionaryWords);
    // Where the workloads are, also those that bench/run.sh alone makes.
    const fs::path& folder() const { return m_folder; }
    // text-ru.txt: about 3 MiB of real Russian prose, Debian's Russian manual pages as text
    // (tools/russian_text.py), UTF-8 with LF line ends; empty when it cannot be written.
    fs::path russianText();

private:
    Workloads();
    ~Workloads();

    fs::path m_folder;
    bool m_owned = false;
    std::deque<fs::path> m_known; // a deque, as callers keep references to what it holds
};

// A fresh folder for one benchmark's scratch work, removed with its contents.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return m_path; }
    // A new empty subfolder, named by a counter.
    fs::path fresh();

private:
    fs::path m_path;
    int m_count = 0;
};

// verbilon-cli as built beside the benchmark (VERBILON_CLI overrides it).
std::string cliPath();
// The read-once reference of the expansion of many abbreviations.
std::string readOncePath();
// The floor program of the harvest.
std::string floorPath();

struct ChildRun {
    double seconds = 0;          // from start to its end, wall clock
    std::int64_t peakRssKiB = 0; // its peak resident set
    int exitStatus = -1;         // -1 when it did not exit normally
};
// Runs a program with its standard output into stdoutFile (or /dev/null) and its error output
// into /dev/null, and waits for it. A small probe process starts it, so that its peak resident
// set is its own.
ChildRun runChild(const std::vector<std::string>& args, const fs::path& stdoutFile = {});

// Before a run that reads `input`: the dirty pages of earlier runs written out, so that their
// writing does not fall into the run measured (a 1 GiB harvest leaves a gigabyte of them), and
// the input read once, so that every run reads it from memory (a gigabyte read or written since
// may have pushed it out).
void settleBefore(const fs::path& input);

// The names, sizes and contents of the files in a folder, to compare two scenarios' results.
std::string folderDigest(const fs::path& folder);
// Remembers a scenario's digest under a key and says whether an earlier one under the same key
// differs (the first one always agrees).
bool digestAgrees(const std::string& key, const std::string& digest);

// Seconds of a steady clock since `start`.
inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace verbilon::bench
