#include "files/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace verbilon {

InputFile::~InputFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::error_code InputFile::open(const std::filesystem::path& path) {
    do {
        m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        return std::error_code(errno, std::generic_category());
    }
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        return std::error_code(errno, std::generic_category());
    }
    if (S_ISDIR(status.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (!S_ISREG(status.st_mode)) {
        return notARegularFile();
    }
    m_size = status.st_size;
    return {};
}

std::error_code InputFile::readAt(std::int64_t offset, char* buffer, std::size_t count,
                                  std::size_t& got) const {
    count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(m_size - offset, 0, static_cast<std::int64_t>(count)));
    return readAt(m_fd, offset, buffer, count, got);
}

std::error_code InputFile::readAt(int fd, std::int64_t offset, char* buffer, std::size_t count,
                                  std::size_t& got) {
    got = 0;
    while (got < count) {
        const ssize_t read = ::pread(fd, buffer + got, count - got,
                                     static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            return std::error_code(errno, std::generic_category());
        }
        if (read == 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    return {};
}

} // namespace verbilon
