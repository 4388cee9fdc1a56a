#pragma once

#include <cstdint>
#include <sys/stat.h>

namespace verbilon {

// What tells one state of a file from another: identity, size, and modification and change
// times to the nanosecond. Any write, truncation, replacement or change of status changes it.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    bool operator==(const FileStamp&) const = default;

#ifndef _WIN32
    static FileStamp of(const struct stat& status) {
        const auto ns = [](const timespec& time) {
            return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
        };
        return {static_cast<std::uint64_t>(status.st_dev),
                static_cast<std::uint64_t>(status.st_ino), status.st_size, ns(status.st_mtim),
                ns(status.st_ctim)};
    }
#endif
};

} // namespace verbilon
