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
    // link to nothing, holds the name), and looks at it.
    std::error_code open(const std::filesystem::path& path, bool create);
    bool isRegularFile() const { return m_regular; }
    std::int64_t sizeWhenOpened() const { return m_size; }
    std::error_code currentSize(std::int64_t& size) const;
    // Reads exactly count bytes at offset.
    std::error_code readAt(std::int64_t offset, char* buffer, std::size_t count) const;
    std::error_code truncate(std::int64_t size);
    // One write of all the bytes; on a short write the bytes written are taken back when nobody
    // else has appended since, so that no torn line is left behind.
    std::error_code append(std::string_view bytes, std::int64_t expectedStart);
    std::error_code close();

private:
    int m_fd = -1;
    bool m_regular = false;
    std::int64_t m_size = 0;
};

} // namespace verbilon
