#include "files/FolderEntries.h"

#ifdef __linux__

#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace verbilon;
using namespace verbilon::test;
namespace fs = std::filesystem;

namespace {

FileStamp stampByPath(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return FileStamp::of(status);
}

// A write through a shared mapping comes with no report of a change: the kept file's status is
// looked at again once it has not been for the relook time.
TEST(FolderEntriesTest, AChangeThatComesWithoutAReportIsSeenAfterTheRelookTime) {
    const TempFolder dir;
    const fs::path path = dir.path() / "file.txt";
    writeBytes(path, "kitten\r\n");
    // Old enough for the folder's times and the file's to be trusted, and changed later.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    FolderEntries entries(dir.path());
    entries.check();
    const FolderEntries::Entry first = entries.look(0, "file.txt");
    ASSERT_TRUE(first.regular);

    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string next = "ab\r\ncd\r\n";
    void* mapped = ::mmap(nullptr, next.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    std::memcpy(mapped, next.data(), next.size());
    ::munmap(mapped, next.size());
    ::close(fd);
    EXPECT_EQ(readBytes(path), next);

    std::this_thread::sleep_for(FolderEntries::RelookAfter + std::chrono::milliseconds(20));
    entries.check();
    const FolderEntries::Entry after = entries.look(0, "file.txt");
    ASSERT_TRUE(after.regular);
    EXPECT_EQ(after.stamp, stampByPath(path));
}

} // namespace

#endif
