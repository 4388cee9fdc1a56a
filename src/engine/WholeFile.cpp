/*
 * Reads whole files into memory and makes paths from UTF-8 names. Windows reads through stdio in
 * 64 KiB pieces, other systems through a descriptor straight into the string; a read error
 * discards what was already read.
 */
#include "engine/WholeFile.h"

#include <cerrno>
#include <cstdio>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace verbilon {

std::filesystem::path pathFromUtf8(std::string_view utf8) {
    // The char8_t view makes the path decode the bytes as UTF-8; plain char would be read in the
    // code page on Windows.
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

#ifdef _WIN32

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error, so the two are told apart here, before the
    // file is closed.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

#else

namespace {

// Closes the descriptor on every return; a copy would close it twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    // A regular file is read in one read of the size it has now; anything else (a pipe, a
    // terminal, a file that does not tell its size) to its end.
    const std::size_t known =
        S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : std::size_t{0};
    std::string bytes(known > 0 ? known : std::size_t{1} << 16, '\0');
    std::size_t have = 0;
    // With a known size, bytes appended meanwhile are left out. A size of 0 means reading until
    // read returns 0.
    while (known == 0 || have < known) {
        if (have == bytes.size()) {
            // The buffer must grow before it is full: a read of zero bytes returns 0 and would
            // look like the end.
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    // Drops the unfilled zeros: a file that shrank from 100 to 60 bytes gives 60.
    bytes.resize(have);
    return bytes;
}

#endif

} // namespace verbilon
