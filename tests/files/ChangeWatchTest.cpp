/*
 * Checks, on Linux only, that a watch on an open descriptor tells of a change to the file once,
 * and that a round number moves on with it. The fixture writes a file, opens it and watches it;
 * each test then acts on the file and asks collect() and round(). A table of changes drives one
 * parameterised test, and the last test loses the watch and starts again on another file.
 */
#include "files/ChangeWatch.h"

#ifdef __linux__

#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace verbilon;
using namespace verbilon::test;
namespace fs = std::filesystem;

namespace {

using Seen = ChangeWatch::Seen;

// A file held open and watched, as a kept letter file is.
class ChangeWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the watch starts, so that this write is not reported as a change.
        writeBytes(path, "кот\r\n");
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // TearDown still runs after a skip, so the descriptor is closed there.
        if (!watch.watch(fd)) {
            GTEST_SKIP() << "the temporary folder is on a file system whose changes go unreported";
        }
    }
    void TearDown() override {
        if (fd >= 0) {
            ::close(fd);
        }
    }

    TempFolder dir;
    // Built from dir, so it must be declared after it.
    fs::path path = dir.path() / "file.txt";
    int fd = -1;
    ChangeWatch watch;
};

TEST_F(ChangeWatchTest, ReadingAndLookingAreNoChange) {
    EXPECT_EQ(readBytes(path), "кот\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(watch.collect(), Seen::Nothing);
    EXPECT_EQ(watch.round(), 0U);
}

struct Change {
    const char* name;
    void (*make)(const fs::path& file, const fs::path& folder);
};

class AChange : public ChangeWatchTest, public ::testing::WithParamInterface<Change> {};

// Every change is reported once, however it was made, and the round moves on with it.
TEST_P(AChange, IsReportedOnce) {
    GetParam().make(path, dir.path());
    EXPECT_EQ(watch.collect(), Seen::Changes);
    EXPECT_EQ(watch.round(), 1U);
    EXPECT_EQ(watch.collect(), Seen::Nothing);
    EXPECT_EQ(watch.round(), 1U);
}

// A failed ASSERT leaves only this helper, not the test that called it.
void appendTo(const fs::path& file, const char* bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_GT(::write(fd, bytes, std::char_traits<char>::length(bytes)), 0);
    ::close(fd);
}

const Change changes[] = {
    {"Appended", [](const fs::path& f, const fs::path&) { appendTo(f, "кит\r\n"); }},
    {"RewrittenInPlaceWithItsTimesPutBack",
     [](const fs::path& f, const fs::path&) {
         struct stat before {};
         ASSERT_EQ(::stat(f.c_str(), &before), 0);
         // Without O_TRUNC the file keeps its size. The two bytes written are the UTF-8 "к" that
         // already stands at offset 0, so with the times put back, content, size and modification
         // time are all as before.
         const int fd = ::open(f.c_str(), O_WRONLY | O_CLOEXEC);
         ASSERT_GE(fd, 0);
         EXPECT_EQ(::pwrite(fd, "к", 2, 0), 2);
         const timespec times[2] = {before.st_atim, before.st_mtim};
         EXPECT_EQ(::futimens(fd, times), 0);
         ::close(fd);
     }},
    {"Truncated", [](const fs::path& f, const fs::path&) { fs::resize_file(f, 0); }},
    {"ItsRightsChanged",
     [](const fs::path& f, const fs::path&) {
         fs::permissions(f, fs::perms::owner_read, fs::perm_options::replace);
     }},
    {"WrittenThroughALinkInAnotherFolder",
     [](const fs::path& f, const fs::path& folder) {
         fs::create_directory(folder / "elsewhere");
         fs::create_hard_link(f, folder / "elsewhere" / "link.txt");
         // Both names lead to one inode, so the write reaches the watched file though its own path
         // is never used.
         appendTo(folder / "elsewhere" / "link.txt", "кит\r\n");
     }},
    {"RenamedAway",
     [](const fs::path& f, const fs::path& folder) { fs::rename(f, folder / "old.txt"); }},
    {"Removed", [](const fs::path& f, const fs::path&) { fs::remove(f); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, AChange, ::testing::ValuesIn(changes),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A watch the kernel drops (its file removed and closed) is told apart from a change: nothing is
// watched until a file is watched again.
TEST_F(ChangeWatchTest, ALostWatchIsToldAndEndsTheWatching) {
    // Removal alone counts as a change, as the "Removed" case shows, because the open descriptor
    // keeps the inode alive. Closing the last descriptor frees it, and the watch goes with it.
    fs::remove(path);
    ::close(fd);
    // Keeps TearDown from closing the same number twice.
    fd = -1;
    EXPECT_EQ(watch.collect(), Seen::LostWatch);
    EXPECT_EQ(watch.round(), 1U);

    const fs::path other = dir.path() / "other.txt";
    writeBytes(other, "кот\r\n");
    fd = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
    // The same object takes a new file after the loss, and starts with nothing to report.
    ASSERT_TRUE(watch.watch(fd));
    EXPECT_EQ(watch.collect(), Seen::Nothing);
    appendTo(other, "кит\r\n");
    EXPECT_EQ(watch.collect(), Seen::Changes);
}

} // namespace

#endif
