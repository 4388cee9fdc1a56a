// Files that several copies of the program (or the user's editor) hold open at once.
#include "files/AppendFile.h"
#include "files/InputFile.h"
#include "files/ReplaceFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/TestText.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <thread>

using namespace verbilon;
using namespace verbilon::test;

namespace {

std::string readAll(const InputFile& file) {
    std::string bytes(static_cast<std::size_t>(file.size()), '\0');
    std::size_t got = 0;
    EXPECT_FALSE(file.readAt(0, bytes.data(), bytes.size(), got));
    bytes.resize(got);
    return bytes;
}

class SharedFileTest : public ::testing::Test {
protected:
    TempFolder dir;
    const std::filesystem::path path = dir.path() / utf8Path("К.txt");
};

// The lock of one appender keeps a second appender waiting until the first closes, and keeps no
// reader out (a lock on the file's bytes would, where locks are binding).
TEST_F(SharedFileTest, AnAppendersLockKeepsOutTheNextAppenderButNoReader) {
    writeBytes(path, cp("кот\r\n"));
    AppendFile first;
    ASSERT_FALSE(first.openFile(path, false));
    ASSERT_FALSE(first.lock());

    std::atomic<bool> secondLocked = false;
    std::jthread second([&] {
        AppendFile other;
        ASSERT_FALSE(other.openFile(path, false));
        ASSERT_FALSE(other.lock());
        secondLocked = true;
        std::size_t written = 0;
        EXPECT_FALSE(other.append(cp("пёс\r\n"), written));
    });
    InputFile reader;
    ASSERT_FALSE(reader.openFile(path));
    EXPECT_EQ(readAll(reader), cp("кот\r\n"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(secondLocked);

    std::size_t written = 0;
    EXPECT_FALSE(first.append(cp("кит\r\n"), written));
    EXPECT_FALSE(first.closeFile());
    second.join();
    EXPECT_TRUE(secondLocked);
    EXPECT_EQ(readBytes(path), cp("кот\r\nкит\r\nпёс\r\n"));
}

// Each write lands at the end of the file as it is then, whoever wrote last.
TEST_F(SharedFileTest, AppendsOfTwoOpenFilesFollowEachOther) {
    writeBytes(path, cp("кот\r\n"));
    AppendFile first;
    AppendFile second;
    ASSERT_FALSE(first.openFile(path, false));
    ASSERT_FALSE(second.openFile(path, false));
    std::size_t written = 0;
    EXPECT_FALSE(second.append(cp("кит\r\n"), written));
    EXPECT_FALSE(first.append(cp("пёс\r\n"), written));
    EXPECT_FALSE(second.append(cp("ёж\r\n"), written));
    std::int64_t size = 0;
    EXPECT_FALSE(first.currentSize(size));
    EXPECT_EQ(size, 19);
    first.closeFile();
    second.closeFile();
    EXPECT_EQ(readBytes(path), cp("кот\r\nкит\r\nпёс\r\nёж\r\n"));
}

// Saving over a file that a reader holds open replaces it whole; the reader goes on reading what
// it opened. Windows may refuse to rename over an open file: then the old file stays whole.
TEST_F(SharedFileTest, AFileOpenForReadingIsReplacedWhole) {
    writeBytes(path, cp("старый\r\n"));
    InputFile reader;
    ASSERT_FALSE(reader.openFile(path));
    const std::error_code failure = replaceFile(path, cp("новый\r\n"));
#ifdef _WIN32
    EXPECT_EQ(readBytes(path), failure ? cp("старый\r\n") : cp("новый\r\n"));
#else
    EXPECT_FALSE(failure) << failure.message();
    EXPECT_EQ(readBytes(path), cp("новый\r\n"));
#endif
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(readAll(reader), cp("старый\r\n"));
}

} // namespace
