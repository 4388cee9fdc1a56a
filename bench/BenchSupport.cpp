/*
 * Supplies the benchmarks with input, runs the programs they measure and compares what was filed.
 * Workloads are generated when first asked for, under names that encode their size, and reused
 * while that name exists. A measured program is started through a small probe process, which hands
 * back exit status, peak memory and time through one result file, so calls of runChild must not
 * overlap. A folder's contents reduce to a digest string, which is held against the first one
 * stored under its key in this process.
 */
#include "BenchSupport.h"

#include "grammar/Morphology.h"
#include "text/Cp1251.h"
#include "workload/Workload.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace verbilon::bench {

const Grammar& benchGrammar() {
    // Declared before the grammar, which is given its raw pointer: statics are destroyed in
    // reverse order, so the morphology goes last.
    static const std::unique_ptr<Morphology> morphology = Morphology::open(VERBILON_MORPHOLOGY);
    static const Grammar grammar(morphology.get());
    return grammar;
}

namespace {

fs::path makeTemporaryFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

} // namespace

std::string tenLetters() {
    // One byte per letter after the conversion, so callers can walk the string by char and take
    // its size, 10, as the number of words.
    return text::fromUtf8("ПОДСВЕЧНИК");
}

Workloads& Workloads::instance() {
    static Workloads workloads;
    return workloads;
}

Workloads::Workloads() {
    // A variable set to an empty string counts as unset. A given folder leaves m_owned false, so
    // its workloads outlive the run.
    if (const char* given = std::getenv("VERBILON_BENCH_DATA"); given != nullptr && *given) {
        m_folder = given;
        fs::create_directories(m_folder);
    } else {
        m_folder = makeTemporaryFolder("verbilon-bench-data-");
        m_owned = true;
    }
}

Workloads::~Workloads() {
    if (m_owned) {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
}

const fs::path& Workloads::text(int mebibytes, bool lfOnly) {
    const fs::path file =
        m_folder / ("text-" + std::to_string(mebibytes) + "mib" + (lfOnly ? "-lf" : "") + ".txt");
    if (!fs::exists(file)) {
        // Widened before the shift: 50 becomes 52,428,800 bytes, while 2048 << 20 would not fit a
        // 32-bit int.
        workload::writeText(file, static_cast<std::uint64_t>(mebibytes) << 20, 1, lfOnly);
    }
    return m_known.emplace_back(file);
}

const fs::path& Workloads::dictionary(std::uint64_t words) {
    const fs::path folder = m_folder / ("dictionary-" + std::to_string(words));
    if (!fs::exists(folder)) {
        workload::writeDictionary(folder, words, 1);
    }
    return m_known.emplace_back(folder);
}

fs::path Workloads::russianText() {
    const fs::path file = m_folder / "text-ru.txt";
    if (!fs::exists(file)) {
        // The script's output goes to standard error, which keeps it out of a report on standard
        // output.
        const std::string command = std::string("python3 '") + VERBILON_RUSSIAN_TEXT +
                                    "' --mebibytes 3 --out '" + file.string() + "' >&2";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
    }
    return file;
}

ScratchFolder::ScratchFolder() : m_path(makeTemporaryFolder("verbilon-bench-")) {}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

fs::path ScratchFolder::fresh() {
    const fs::path folder = m_path / std::to_string(++m_count);
    fs::create_directory(folder);
    return folder;
}

std::string cliPath() {
    if (const char* given = std::getenv("VERBILON_CLI"); given != nullptr && *given) {
        return given;
    }
    return VERBILON_CLI;
}

std::string readOncePath() {
    return VERBILON_BENCH_READ_ONCE;
}

void settleBefore(const fs::path& input) {
    ::sync();
    std::ifstream in(input, std::ios::binary);
    std::vector<char> block(std::size_t{1} << 20);
    // The last, short read ends the loop, but its bytes have been read by then.
    while (in.read(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
}

std::string floorPath() {
    return VERBILON_BENCH_FLOOR;
}

ChildRun runChild(const std::vector<std::string>& args, const fs::path& stdoutFile) {
    static const fs::path resultFile = [] {
        static const ScratchFolder folder;
        return folder.path() / "child.txt";
    }();
    std::vector<std::string> probed{VERBILON_BENCH_PROBE, resultFile.string()};
    probed.insert(probed.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const std::string& arg : probed) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const std::string out = stdoutFile.empty() ? "/dev/null" : stdoutFile.string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The probe exits with 0 only after writing its result, so a failure here returns the
    // defaults, with exitStatus -1, and never an earlier run's numbers. The measured program's own
    // failure arrives in exitStatus instead, 127 when it could not be executed.
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return run;
    }
    std::ifstream(resultFile) >> run.exitStatus >> run.peakRssKiB >> run.seconds;
    return run;
}

std::string folderDigest(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::string chunk(1 << 20, '\0');
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // The hidden files that are no letter files: the record of the last filing holds its
        // times.
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || (name.starts_with('.') && !name.ends_with(".txt"))) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::size_t hash = 0;
        std::uint64_t size = 0;
        // A short read fails yet delivers bytes, hence the gcount test: 2.5 MiB takes three
        // rounds, of 1, 1 and 0.5 MiB. The hash depends on where the chunks split, so their size
        // must be the same for all files compared.
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
               in.gcount() > 0) {
            const auto got = static_cast<std::size_t>(in.gcount());
            hash = hash * 1000003u ^
                   std::hash<std::string_view>{}(std::string_view(chunk.data(), got));
            size += got;
        }
        std::ostringstream line;
        line << size << ' ' << std::hex << hash;
        files[name] = line.str();
    }
    std::string digest;
    // The map gives the names in sorted order, as a directory is iterated in no particular order.
    for (const auto& [name, sizeAndHash] : files) {
        digest += name + ' ' + sizeAndHash + '\n';
    }
    return digest;
}

bool digestAgrees(const std::string& key, const std::string& digest) {
    static std::map<std::string, std::string> digests;
    // emplace leaves an existing entry alone, so later digests are compared with the first, not
    // with the latest.
    const auto [it, inserted] = digests.emplace(key, digest);
    return inserted || it->second == digest;
}

} // namespace verbilon::bench
