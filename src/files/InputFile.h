#pragma once

#include "files/FileStamp.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace verbilon {

// A UTF-8 file name (the form file names travel in between the program's parts) as a path.
inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// A file the user hands us, read in pieces and never held whole. Only a regular file is an input:
// a folder, a pipe or a device under the name is a file that cannot be read, and opening it
// never blocks.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // The error of a name that holds something other than a regular file or a folder.
    static std::error_code notARegularFile() {
        return std::make_error_code(std::errc::not_supported);
    }

    std::error_code openFile(const std::filesystem::path& path);
    // Lets the file go before the object ends: Windows replaces no file that is open.
    void close();
    // The size when it was opened; reads never go past it, so that a file growing meanwhile (a
    // letter file being harvested) is read as it was.
    std::int64_t size() const { return m_size; }
    // Reads up to count bytes at offset, fewer only at the size; got 0 at the end.
    std::error_code readAt(std::int64_t offset, char* buffer, std::size_t count,
                           std::size_t& got) const;

    enum class Links { Follow, Refuse };
    // Opens a regular file for reading, never waiting: its descriptor (the caller's to close) and
    // its stamp, or -1 and the error, as open gives it. With Links::Refuse a link under the name
    // (on Windows any reparse point that stands for another name) is no regular file.
    static std::error_code openRegular(const std::filesystem::path& path, int& fd, FileStamp& stamp,
                                       Links links = Links::Follow);
    // Reads up to count bytes at offset of an open file, fewer only at its end; got 0 at the end.
    static std::error_code readAt(int fd, std::int64_t offset, char* buffer, std::size_t count,
                                  std::size_t& got);

private:
    int m_fd = -1;
    std::int64_t m_size = 0;
};

} // namespace verbilon
