#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace verbilon {

// A letter file opened for appending: every write lands at the end of the file, whoever else
// appends to it meanwhile. Closed when it goes.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile();

    // Creates a new empty file and closes it; an existing file is left as it is.
    static std::error_code createNew(const std::filesystem::path& path);

    // Opens an existing file, or with create set makes a new one (failing when anything, even a
    // link to nothing, holds the name), and looks at it. A link is never followed: opening one
    // fails with too_many_symbolic_link_levels. Given a folder's descriptor (POSIX), the file is
    // the one of the path's name in that folder, wherever the folder is now.
    std::error_code openFile(const std::filesystem::path& path, bool create, int folderFd = -1);
    bool isRegularFile() const { return m_regular; }
    // Whether any write permission bit is set: a file without one is not written, even by root.
    bool hasWriteBits() const { return m_writable; }
    // What tells the file from any other of its system (its inode, or file index on Windows).
    std::uint64_t identity() const { return m_identity; }
    // Holds an advisory lock on the file until it is closed, so that copies of the program cut
    // and append one after another.
    std::error_code lock();
    std::error_code currentSize(std::int64_t& size) const;
    // Reads exactly count bytes at offset.
    std::error_code readAt(std::int64_t offset, char* buffer, std::size_t count) const;
    std::error_code truncate(std::int64_t size);
    // One write of all the bytes at the end of the file; written tells how many reached it, also
    // on failure (a short write gives no_space_on_device).
    std::error_code append(std::string_view bytes, std::size_t& written);
    // Takes back what a short append left after keep bytes of it, when nobody else has appended
    // since.
    void takeBack(std::int64_t expectedStart, std::size_t written, std::size_t keep);
    std::error_code closeFile();

private:
    int m_fd = -1;
    bool m_regular = false;
    bool m_writable = false;
    std::uint64_t m_identity = 0;
};

} // namespace verbilon
