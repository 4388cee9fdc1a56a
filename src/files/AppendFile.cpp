/*
 * Opens, locks, measures, reads, cuts and extends a file through one descriptor, with one set of
 * methods for Windows and one for POSIX systems. System failures come back as error codes.
 * openFile sets m_fd and the facts about the file, the other operations on it need that descriptor
 * open, and closeFile sets it back to -1. append tells how much it wrote even when it fails, which
 * is what takeBack needs to cut a partial write off again.
 */
#include "files/AppendFile.h"

#include <cerrno>

#ifdef _WIN32
#include "files/WindowsFiles.h"

#include <io.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace verbilon {

namespace {

std::error_code lastError() {
    return std::error_code(errno, std::generic_category());
}

} // namespace

#ifdef _WIN32

std::error_code AppendFile::createNew(const std::filesystem::path& path) {
    std::error_code error;
    const int fd = windows::open(path, windows::Open::CreateAppend, error);
    if (fd >= 0) {
        _close(fd);
    }
    return error;
}

// The folder descriptor is not used here: the file is opened by its whole path.
std::error_code AppendFile::openFile(const std::filesystem::path& path, bool create, int) {
    std::error_code error;
    m_fd = windows::open(path, create ? windows::Open::CreateAppend : windows::Open::Append, error);
    if (m_fd < 0) {
        return error;
    }
    windows::FileInfo info;
    if ((error = windows::describe(m_fd, info))) {
        closeFile();
        return error;
    }
    m_regular = info.regular;
    m_writable = !info.readOnly;
    m_identity = info.stamp.inode;
    return {};
}

std::error_code AppendFile::lock() {
    return windows::lock(m_fd);
}

std::error_code AppendFile::currentSize(std::int64_t& size) const {
    return windows::size(m_fd, size);
}

std::error_code AppendFile::readAt(std::int64_t offset, char* buffer, std::size_t count) const {
    std::size_t got = 0;
    const std::error_code error = windows::readAt(m_fd, offset, buffer, count, got);
    // Fewer bytes than asked for count as an error, even when the read itself reported none.
    return error || got == count ? error : std::make_error_code(std::errc::io_error);
}

std::error_code AppendFile::truncate(std::int64_t size) {
    return windows::truncate(m_fd, size);
}

std::error_code AppendFile::append(std::string_view bytes, std::size_t& written) {
    return windows::append(m_fd, bytes, written);
}

std::error_code AppendFile::closeFile() {
    if (m_fd < 0) {
        return {};
    }
    const int result = _close(m_fd);
    m_fd = -1;
    return result == 0 ? std::error_code() : lastError();
}

#else

std::error_code AppendFile::createNew(const std::filesystem::path& path) {
    int fd = -1;
    do {
        // O_EXCL makes an existing name an error, so a file already there is never opened or
        // changed.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return lastError();
    }
    ::close(fd);
    return {};
}

std::error_code AppendFile::openFile(const std::filesystem::path& path, bool create, int folderFd) {
    // O_RDWR because readAt uses the same descriptor; O_APPEND makes each write go to the end of
    // the file at that moment, whoever extended it last.
    const int flags = O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
    // With a folder descriptor only the last part of the path is used, looked up in that folder
    // even if the folder has been renamed since.
    const std::filesystem::path name = folderFd >= 0 ? path.filename() : path;
    do {
        m_fd = ::openat(folderFd >= 0 ? folderFd : AT_FDCWD, name.c_str(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        return lastError();
    }
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        // Saved before closeFile, which may change errno.
        const std::error_code error = lastError();
        closeFile();
        return error;
    }
    m_regular = S_ISREG(status.st_mode);
    // Looks at the permission bits, not at whether this process may write: a file of mode 0444 is
    // not writable here even if the open succeeded.
    m_writable = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    m_identity = static_cast<std::uint64_t>(status.st_ino);
    return {};
}

std::error_code AppendFile::lock() {
    int result = 0;
    do {
        // Waits until no one else holds the lock; a signal only restarts the wait.
        result = ::flock(m_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? std::error_code() : lastError();
}

std::error_code AppendFile::currentSize(std::int64_t& size) const {
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        return lastError();
    }
    size = status.st_size;
    return {};
}

std::error_code AppendFile::readAt(std::int64_t offset, char* buffer, std::size_t count) const {
    while (count > 0) {
        // pread may return less than asked: of 100 bytes it may give 60, and the next turn asks
        // for 40 at an offset 60 further on. A result of 0 is the end of the file, an error here
        // because the caller wanted all of them.
        const ssize_t got = ::pread(m_fd, buffer, count, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? lastError() : std::make_error_code(std::errc::io_error);
        }
        buffer += got;
        offset += got;
        count -= static_cast<std::size_t>(got);
    }
    return {};
}

std::error_code AppendFile::truncate(std::int64_t size) {
    return ::ftruncate(m_fd, size) == 0 ? std::error_code() : lastError();
}

std::error_code AppendFile::append(std::string_view bytes, std::size_t& written) {
    ssize_t got = 0;
    do {
        got = ::write(m_fd, bytes.data(), bytes.size());
    } while (got < 0 && errno == EINTR);
    // A partial write is not continued: if 1000 of 4096 bytes went in, written is 1000 and the
    // error says that the device is full.
    written = got > 0 ? static_cast<std::size_t>(got) : 0;
    if (written == bytes.size()) {
        return {};
    }
    return got < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device);
}

std::error_code AppendFile::closeFile() {
    if (m_fd < 0) {
        return {};
    }
    const int result = ::close(m_fd);
    m_fd = -1;
    // An interrupted close counts as done and is not repeated, since the descriptor's number may
    // already belong to another file.
    return result == 0 || errno == EINTR ? std::error_code() : lastError();
}

#endif

void AppendFile::takeBack(std::int64_t expectedStart, std::size_t written, std::size_t keep) {
    std::int64_t now = 0;
    // Cuts only when the file ends exactly where the write ended, so lines added after it are not
    // lost. With a start of 1000, 300 written and 120 to keep, the size must be 1300 and becomes
    // 1120.
    if (keep < written && !currentSize(now) &&
        now == expectedStart + static_cast<std::int64_t>(written)) {
        truncate(expectedStart + static_cast<std::int64_t>(keep));
    }
}

AppendFile::~AppendFile() {
    closeFile();
}

} // namespace verbilon
