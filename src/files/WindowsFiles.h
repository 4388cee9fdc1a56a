#pragma once

// The few Win32 file operations the core needs, on C runtime descriptors that own the handles
// opened here. Every open shares reading, writing and deleting, so that no copy of the program
// keeps another (or the user's editor) from a file, and a file open for reading can still be
// replaced.
#ifdef _WIN32

#include "files/FileStamp.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace verbilon::windows {

// The last Win32 error, as the C library's error where one fits, so that callers compare it with
// std::errc as on other systems.
std::error_code lastError();

enum class Open {
    Read,         // an existing file or folder, for reading
    ReadHere,     // as Read, never through a link
    Append,       // an existing file, for appending, reading and cutting; never through a link
    CreateAppend, // a new file, as Append; fails when anything holds the name
};
// A descriptor, or -1 and the error. A folder opened for anything but reading gives
// is_a_directory; a link (a symbolic link, a junction) where none is followed gives
// too_many_symbolic_link_levels, as on other systems.
int open(const std::filesystem::path& path, Open how, std::error_code& error);

struct FileInfo {
    FileStamp stamp;
    bool regular = false; // a file on a disk, not a folder, pipe or device
    bool directory = false;
    bool readOnly = false;
};
std::error_code describe(int fd, FileInfo& info);
// The stamp of a regular file under the name; false when it is no regular file or a link.
bool regularFileStamp(const std::filesystem::path& path, FileStamp& stamp);

std::error_code size(int fd, std::int64_t& size);
// Reads up to count bytes at offset, fewer only at the end of the file.
std::error_code readAt(int fd, std::int64_t offset, char* buffer, std::size_t count,
                       std::size_t& got);
// One write at the end of the file, whatever its size now.
std::error_code append(int fd, std::string_view bytes, std::size_t& written);
std::error_code truncate(int fd, std::int64_t size);
// An exclusive lock held until the descriptor is closed. It covers one byte far past any end of
// file, so that it keeps out only those who take the same lock, never a reader.
std::error_code lock(int fd);

// Renames from over to, replacing what is there, and has it on the disk before returning.
std::error_code moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// A lock that the copies of the program take on a folder (a named mutex of the folder's
// identity): a handle to pass to unlockFolder, or nullptr when it could not be taken.
void* lockFolder(const std::filesystem::path& folder);
void unlockFolder(void* lock);

} // namespace verbilon::windows

#endif
