/*
 * Opens regular files and reads them at given offsets, with one branch for Windows and one for
 * POSIX. openFile() takes its descriptor from openRegular() and fixes the size from the stamp. The
 * member readAt() cuts each request to that size before passing it to the static one, which knows
 * only the descriptor and stops at the file's real end.
 */
#include "files/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include "files/WindowsFiles.h"
#endif

namespace verbilon {

InputFile::~InputFile() {
    close();
}

void InputFile::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::error_code InputFile::openFile(const std::filesystem::path& path) {
    FileStamp stamp;
    const std::error_code error = openRegular(path, m_fd, stamp);
    m_size = stamp.size;
    return error;
}

std::error_code InputFile::readAt(std::int64_t offset, char* buffer, std::size_t count,
                                  std::size_t& got) const {
    // With a size of 100, 20 bytes at 90 become 10, and an offset of 150 gives -50, clamped to 0,
    // so nothing is read.
    count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(m_size - offset, 0, static_cast<std::int64_t>(count)));
    return readAt(m_fd, offset, buffer, count, got);
}

#ifdef _WIN32

std::error_code InputFile::openRegular(const std::filesystem::path& path, int& fd, FileStamp& stamp,
                                       Links links) {
    std::error_code error;
    fd = windows::open(path, links == Links::Follow ? windows::Open::Read : windows::Open::ReadHere,
                       error);
    if (fd < 0) {
        return error == std::errc::too_many_symbolic_link_levels ? notARegularFile() : error;
    }
    windows::FileInfo info;
    error = windows::describe(fd, info);
    if (!error && info.directory) {
        error = std::make_error_code(std::errc::is_a_directory);
    } else if (!error && !info.regular) {
        error = notARegularFile();
    }
    if (error) {
        ::close(fd);
        fd = -1;
        return error;
    }
    stamp = info.stamp;
    return {};
}

std::error_code InputFile::readAt(int fd, std::int64_t offset, char* buffer, std::size_t count,
                                  std::size_t& got) {
    return windows::readAt(fd, offset, buffer, count, got);
}

#else

std::error_code InputFile::openRegular(const std::filesystem::path& path, int& fd, FileStamp& stamp,
                                       Links links) {
    // O_NONBLOCK keeps the open of a pipe without a writer from waiting. O_NOFOLLOW fails with
    // ELOOP on a link in the last part of the path only; under Follow, ELOOP means a real loop of
    // links and is passed on as it is.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno == ELOOP && links == Links::Refuse
                   ? notARegularFile()
                   : std::error_code(errno, std::generic_category());
    }
    struct stat status {};
    std::error_code error;
    // The kind is asked of the descriptor, not the path, so the file checked is the one read even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &status) != 0) {
        error = std::error_code(errno, std::generic_category());
    } else if (S_ISDIR(status.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory);
    } else if (!S_ISREG(status.st_mode)) {
        error = notARegularFile();
    }
    if (error) {
        ::close(fd);
        fd = -1;
        return error;
    }
    stamp = FileStamp::of(status);
    return {};
}

std::error_code InputFile::readAt(int fd, std::int64_t offset, char* buffer, std::size_t count,
                                  std::size_t& got) {
    // pread may give less than asked: after 60 of 100 bytes the next call asks for 40 at offset +
    // 60. On an error, got still tells the bytes read before it.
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

#endif

} // namespace verbilon
