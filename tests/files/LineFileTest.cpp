/*
 * Reads entries by 64-bit offset from a sparse file, both between two known offsets and from a
 * start alone.
 */
#include "files/LineFile.h"

#include "files/InputFile.h"
#include "files/ReadBuffer.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace verbilon;
using namespace verbilon::test;

namespace {

// Lines that start past 4 GiB, after a hole in the file: each read where it starts, with the
// offset whole.
TEST(LineFile, ReadsLinesThatStartPast4GiB) {
    const TempFolder dir;
    const std::filesystem::path path = dir.path() / "wide.txt";
    // This is 4294967304; cut to 32 bits it would be 8, a NUL in the hole, and "last" would not be
    // found.
    constexpr std::uint64_t at = (std::uint64_t{4} << 30) + 8;
    writeBytes(path, "first\r\n");
    std::filesystem::resize_file(path, at);
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << "last\r\nnext";
    }
    int fd = -1;
    FileStamp stamp;
    ASSERT_FALSE(InputFile::openRegular(path, fd, stamp));
    LineFile file{FileDescriptor(fd)};
    file.setTextEnd(static_cast<std::uint64_t>(stamp.size));
    EXPECT_EQ(file.entryBetween(at, at + 6), "last");
    EXPECT_EQ(file.entryBetween(0, 7), "first");
    ReadBuffer buffer;
    EXPECT_EQ(file.entryFrom(at, false, buffer.forFile(0), ReadBuffer::Least), "last");
    // "last" takes four bytes and its CR stands at at + 4, so this offset is the LF; "next" begins
    // one byte later.
    EXPECT_EQ(file.entryFrom(at + 5, true, buffer.forFile(0), ReadBuffer::Least), "next");
}

} // namespace
