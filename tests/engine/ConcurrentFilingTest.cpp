// Copies of the program filing into one dictionary at once, as separate processes.
#include "engine/DictionaryStore.h"
#include "engine/LetterLines.h"
#include "files/TextLines.h"
#include "support/EngineTestSupport.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <thread>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace verbilon;
using namespace verbilon::test;

namespace {

// Every letter with two forms, as capital and small.
std::vector<std::pair<char, char>> letterPairs() {
    std::vector<std::pair<char, char>> pairs;
    for (const char c : cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        pairs.emplace_back(c, text::toLower(c));
    }
    return pairs;
}

constexpr int processes = 4;
constexpr int folders = 60;

// One copy's work: the words it could not store.
int fileEveryLetter(const fs::path& dir, int p) {
    const auto pairs = letterPairs();
    int failed = 0;
    for (int f = 0; f < folders; ++f) {
        DictionaryStore store(dir / std::to_string(f));
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const char letter = (p + f + i) % 2 == 0 ? pairs[i].first : pairs[i].second;
            const std::string word = letter + std::to_string(p);
            if (p % 2 == 0) {
                failed +=
                    store.addLines(std::string_view(&letter, 1), LetterLines(word)).ok() ? 0 : 1;
            } else {
                store.queueLine(letter, word);
            }
        }
        DictionaryStore::Tally tally;
        { DictionaryStore::Batch batch(store, tally); }
        failed += static_cast<int>(tally.notStored);
    }
    return failed;
}

// Several processes file a word of every letter into each of many fresh folders at once, some
// giving the letter as a capital and some as a small one, some at once and some through the
// queue: every word is stored, and each letter has one file.
TEST(ConcurrentFiling, LosesNothingAndMakesOneFilePerLetter) {
    const TempFolder dir;
    const auto pairs = letterPairs();
#ifdef _WIN32
    // Threads in place of processes: each store opens its own handles, and the locks on files
    // and folders are taken per handle, so they contend as separate programs would.
    std::vector<int> failed(processes);
    {
        std::vector<std::jthread> copies;
        for (int p = 0; p < processes; ++p) {
            copies.emplace_back(
                [&, p] { failed[static_cast<std::size_t>(p)] = fileEveryLetter(dir.path(), p); });
        }
    }
    EXPECT_EQ(failed, std::vector<int>(processes, 0));
#else
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            char go = 0;
            const bool started = ::read(start[0], &go, 1) == 0;
            std::_Exit(started ? std::min(fileEveryLetter(dir.path(), p), 100) : 101);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]); // all of them go
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
#endif

    std::size_t stored = 0;
    for (int f = 0; f < folders; ++f) {
        const fs::path folder = dir.path() / std::to_string(f);
        EXPECT_EQ(namesIn(folder).size(), pairs.size()) << f;
        for (const auto& [capital, small] : pairs) {
            const fs::path capitalFile =
                folder / utf8Path(text::toUtf8(std::string(1, capital)) + ".txt");
            const fs::path smallFile =
                folder / utf8Path(text::toUtf8(std::string(1, small)) + ".txt");
            std::error_code oneFile; // where names are not case-sensitive, both name one file
            const std::vector<std::string> lines = splitTextLines(readBytes(capitalFile));
            const std::vector<std::string> smallLines =
                fs::equivalent(capitalFile, smallFile, oneFile)
                    ? std::vector<std::string>()
                    : splitTextLines(readBytes(smallFile));
            EXPECT_EQ(lines.size() + smallLines.size(), std::size_t{processes});
            stored += lines.size() + smallLines.size();
        }
    }
    EXPECT_EQ(stored, processes * folders * pairs.size());
}

} // namespace
