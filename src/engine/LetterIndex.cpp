#include "engine/LetterIndex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace verbilon {

namespace {

constexpr std::size_t maxIndexes = 512;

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

// Where the next CR stands in s[i, n), or n: sixteen bytes at a time where the processor can.
inline std::size_t findCr(const char* s, std::size_t i, std::size_t n) {
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), cr)));
        if (mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        }
    }
#endif
    while (i < n && s[i] != '\r') {
        ++i;
    }
    return i;
}

// Calls onStart(offset) at the start of each line among the first size bytes of the file, by the
// line rules of LineScanner, until it returns false. Returns where the text ends (the size, an
// earlier end of the file, or a NUL at the start of a line), or -1 when the file cannot be read.
template <typename OnStart> std::int64_t scanLines(int fd, std::int64_t size, OnStart onStart) {
    constexpr std::size_t blockSize = std::size_t{1} << 18;
    const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    bool atLineStart = true;
    bool afterCr = false;
    std::int64_t offset = 0;
    while (offset < size) {
        std::size_t got = 0;
        if (!readAt(fd, offset, block.get(),
                    static_cast<std::size_t>(std::min<std::int64_t>(
                        size - offset, static_cast<std::int64_t>(blockSize))),
                    got)) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        const char* const text = block.get();
        for (std::size_t i = 0;;) {
            if (atLineStart) {
                if (i == got) {
                    break;
                }
                if (afterCr) {
                    afterCr = false;
                    if (text[i] == '\n') {
                        ++i;
                        continue;
                    }
                }
                const std::int64_t at = offset + static_cast<std::int64_t>(i);
                if (text[i] == '\0') {
                    return at;
                }
                if (!onStart(at)) {
                    return size;
                }
                atLineStart = false;
            }
            i = findCr(text, i, got);
            if (i == got) {
                break;
            }
            ++i;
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

std::string LetterIndex::pick(const std::filesystem::path& path, const FileStamp& stamp,
                              const std::function<std::int64_t(std::int64_t)>& choose) {
    auto it = m_indexes.find(path.native());
    if (it != m_indexes.end() && it->second.key == stamp) {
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
    // What was read, which may differ from the stamp looked up a moment ago.
    index.key = FileStamp::of(opened);
    const std::size_t maxStarts = m_bound / sizeof(std::uint64_t);
    std::int64_t count = 0;
    bool fits = true;
    index.starts.reserve(
        std::min<std::size_t>(static_cast<std::size_t>(opened.st_size) / 12, maxStarts));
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
