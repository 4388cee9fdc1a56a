#include "engine/LetterIndex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verbilon {

namespace {

constexpr std::size_t maxIndexes = 512;

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Reads up to count bytes at offset; false on an error.
bool readAt(int fd, std::int64_t offset, char* buffer, std::size_t count, std::size_t& got) {
    got = 0;
    while (got < count) {
        const ssize_t read = ::pread(fd, buffer + got, count - got,
                                     static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            return false;
        }
        if (read == 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    return true;
}

// Calls onStart(offset) at the start of each line among the first size bytes of the file, by the
// line rules of LineScanner, until it returns false. Returns where the text ends (the size, an
// earlier end of the file, or a NUL at the start of a line), or -1 when the file cannot be read.
template <typename OnStart> std::int64_t scanLines(int fd, std::int64_t size, OnStart onStart) {
    constexpr std::size_t blockSize = std::size_t{1} << 18;
    std::vector<char> block(blockSize);
    bool atLineStart = true;
    bool afterCr = false;
    std::int64_t offset = 0;
    while (offset < size) {
        std::size_t got = 0;
        if (!readAt(fd, offset, block.data(),
                    static_cast<std::size_t>(std::min<std::int64_t>(
                        size - offset, static_cast<std::int64_t>(blockSize))),
                    got)) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        const char* p = block.data();
        const char* const end = p + got;
        while (p < end) {
            if (atLineStart) {
                if (afterCr) {
                    afterCr = false;
                    if (*p == '\n') {
                        ++p;
                        continue;
                    }
                }
                const std::int64_t at = offset + (p - block.data());
                if (*p == '\0') {
                    return at;
                }
                if (!onStart(at)) {
                    return size;
                }
                atLineStart = false;
            }
            const auto* cr = static_cast<const char*>(std::memchr(p, '\r', end - p));
            if (cr == nullptr) {
                break;
            }
            p = cr + 1;
            atLineStart = true;
            afterCr = true;
        }
        offset += static_cast<std::int64_t>(got);
    }
    return offset;
}

// The entry of the line at [from, to): its bytes up to its line end or a NUL.
std::string readEntry(int fd, std::uint64_t from, std::uint64_t to) {
    if (to <= from || to - from > LetterIndex::maxEntry) {
        return {};
    }
    std::string entry(static_cast<std::size_t>(to - from), '\0');
    std::size_t got = 0;
    if (!readAt(fd, static_cast<std::int64_t>(from), entry.data(), entry.size(), got)) {
        return {};
    }
    entry.resize(got);
    const std::size_t end = entry.find_first_of(std::string_view("\r\0", 2));
    if (end != std::string::npos) {
        entry.resize(end);
    }
    return entry;
}

} // namespace

LetterIndex::LetterIndex(std::size_t memoryBound) : m_bound(memoryBound) {}

LetterIndex::~LetterIndex() {
    for (auto& [path, index] : m_indexes) {
        ::close(index.fd);
    }
}

void LetterIndex::forget(std::unordered_map<std::string, Index>::iterator it) {
    ::close(it->second.fd);
    m_bytes -= it->second.bytes();
    m_indexes.erase(it);
}

void LetterIndex::makeRoom(std::size_t bytes) {
    while (!m_indexes.empty() && (m_bytes + bytes > m_bound || m_indexes.size() >= maxIndexes)) {
        forget(
            std::min_element(m_indexes.begin(), m_indexes.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            }));
    }
}

std::string LetterIndex::pick(const std::filesystem::path& path,
                              const std::function<std::int64_t(std::int64_t)>& choose) {
    struct stat status {};
    auto it = m_indexes.find(path.native());
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        if (it != m_indexes.end()) {
            forget(it);
        }
        choose(0);
        return {};
    }
    const Key key{static_cast<std::uint64_t>(status.st_dev),
                  static_cast<std::uint64_t>(status.st_ino), status.st_size,
                  nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
    if (it != m_indexes.end() && it->second.key == key) {
        Index& index = it->second;
        index.lastUse = ++m_uses;
        const auto count = static_cast<std::int64_t>(index.starts.size());
        const std::int64_t chosen = choose(count);
        if (chosen < 0 || chosen >= count) {
            return {};
        }
        const auto at = static_cast<std::size_t>(chosen);
        return readEntry(index.fd, index.starts[at],
                         at + 1 < index.starts.size() ? index.starts[at + 1] : index.textEnd);
    }
    if (it != m_indexes.end()) {
        forget(it);
    }

    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    struct stat opened {};
    if (fd < 0 || ::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        choose(0);
        return {};
    }
    Index index;
    index.fd = fd;
    index.key = {static_cast<std::uint64_t>(opened.st_dev),
                 static_cast<std::uint64_t>(opened.st_ino), opened.st_size,
                 nanoseconds(opened.st_mtim), nanoseconds(opened.st_ctim)};
    const std::size_t maxStarts = m_bound / sizeof(std::uint64_t);
    std::int64_t count = 0;
    bool fits = true;
    const std::int64_t textEnd = scanLines(fd, opened.st_size, [&](std::int64_t start) {
        ++count;
        if (fits && index.starts.size() < maxStarts) {
            index.starts.push_back(static_cast<std::uint64_t>(start));
        } else if (fits) {
            fits = false;
            index.starts = {};
        }
        return true;
    });
    if (textEnd < 0) {
        ::close(fd);
        choose(0);
        return {};
    }
    index.textEnd = static_cast<std::uint64_t>(textEnd);
    const std::int64_t chosen = choose(count);
    std::string entry;
    if (chosen >= 0 && chosen < count && fits) {
        const auto at = static_cast<std::size_t>(chosen);
        entry = readEntry(fd, index.starts[at],
                          at + 1 < index.starts.size() ? index.starts[at + 1] : index.textEnd);
    } else if (chosen >= 0 && chosen < count) {
        // Too many lines to keep their starts: find the chosen one by reading through again.
        std::int64_t line = -1;
        std::uint64_t from = 0;
        std::uint64_t to = index.textEnd;
        scanLines(fd, textEnd, [&](std::int64_t start) {
            if (++line == chosen) {
                from = static_cast<std::uint64_t>(start);
                return true;
            }
            if (line > chosen) {
                to = static_cast<std::uint64_t>(start);
                return false;
            }
            return true;
        });
        entry = readEntry(fd, from, to);
    }
    if (!fits) {
        ::close(fd);
        return entry;
    }
    index.starts.shrink_to_fit();
    makeRoom(index.bytes());
    index.lastUse = ++m_uses;
    m_bytes += index.bytes();
    m_indexes.emplace(path.native(), std::move(index));
    return entry;
}

} // namespace verbilon
