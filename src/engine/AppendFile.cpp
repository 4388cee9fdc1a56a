/*
 * Keeps one descriptor for a letter file, with the same methods written once for the Windows C
 * runtime and once for POSIX. open sets the descriptor, and reading, cutting and appending work
 * through it until close or the destructor gives it up. Failures come back as error codes, mostly
 * taken from errno.
 */
#include "engine/AppendFile.h"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace verbilon {

namespace {

// Call right after the failing call, before another one can change errno.
std::error_code lastError() {
    return std::error_code(errno, std::generic_category());
}

} // namespace

#ifdef _WIN32

std::error_code AppendFile::createNew(const std::filesystem::path& path) {
    int fd = -1;
    if (_wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0) {
        return lastError();
    }
    _close(fd);
    return {};
}

// Other programs may read the file while it is open, but not write to it.
std::error_code AppendFile::open(const std::filesystem::path& path, bool create) {
    // Binary mode keeps the runtime from turning each LF into CR LF, which would double the CR of
    // lines that already end in both.
    const int flags = _O_RDWR | _O_APPEND | _O_BINARY | (create ? _O_CREAT | _O_EXCL : 0);
    if (_wsopen_s(&m_fd, path.c_str(), flags, _SH_DENYWR, _S_IREAD | _S_IWRITE) != 0) {
        m_fd = -1;
        return lastError();
    }
    struct _stat64 status {};
    if (_fstat64(m_fd, &status) != 0) {
        // Taken before close, which may set errno itself.
        const std::error_code error = lastError();
        close();
        return error;
    }
    m_regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    m_size = status.st_size;
    return {};
}

std::error_code AppendFile::currentSize(std::int64_t& size) const {
    size = _filelengthi64(m_fd);
    return size < 0 ? lastError() : std::error_code();
}

std::error_code AppendFile::readAt(std::int64_t offset, char* buffer, std::size_t count) const {
    if (_lseeki64(m_fd, offset, SEEK_SET) < 0) {
        return lastError();
    }
    // A read may give fewer bytes than asked, so it goes on until count is used up; a file that
    // ends sooner is an error, as the caller was promised all the bytes.
    while (count > 0) {
        const int got = _read(m_fd, buffer, static_cast<unsigned>(count));
        if (got <= 0) {
            return got < 0 ? lastError() : std::make_error_code(std::errc::io_error);
        }
        buffer += got;
        count -= static_cast<std::size_t>(got);
    }
    return {};
}

std::error_code AppendFile::truncate(std::int64_t size) {
    const errno_t error = _chsize_s(m_fd, size);
    return error == 0 ? std::error_code() : std::error_code(error, std::generic_category());
}

std::error_code AppendFile::append(std::string_view bytes, std::int64_t expectedStart) {
    const int written = _write(m_fd, bytes.data(), static_cast<unsigned>(bytes.size()));
    if (written == static_cast<int>(bytes.size())) {
        return {};
    }
    const std::error_code error =
        written < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device);
    // The share mode given at opening keeps other writers out, so the cut needs no look at the
    // size first.
    if (written > 0) {
        _chsize_s(m_fd, expectedStart);
    }
    return error;
}

std::error_code AppendFile::close() {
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
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return lastError();
    }
    ::close(fd);
    return {};
}

std::error_code AppendFile::open(const std::filesystem::path& path, bool create) {
    // Reading is asked for too, as readAt uses the same descriptor; O_APPEND makes the system
    // place each write at the current end.
    const int flags = O_RDWR | O_APPEND | O_CLOEXEC | (create ? O_CREAT | O_EXCL : 0);
    do {
        m_fd = ::open(path.c_str(), flags, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        return lastError();
    }
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        const std::error_code error = lastError();
        close();
        return error;
    }
    // Devices and pipes can be opened as well, so the kind is kept for the caller to ask about.
    m_regular = S_ISREG(status.st_mode);
    m_size = status.st_size;
    return {};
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
        // pread leaves the file position alone, so offset is moved on by hand: if 60 of 100 bytes
        // come, the next call asks for 40 at offset + 60.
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

std::error_code AppendFile::append(std::string_view bytes, std::int64_t expectedStart) {
    ssize_t written = 0;
    // An interrupted write that returns -1 has written nothing, so repeating it cannot double the
    // line.
    do {
        written = ::write(m_fd, bytes.data(), bytes.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(bytes.size())) {
        return {};
    }
    const std::error_code error =
        written < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device);
    std::int64_t now = 0;
    // Cuts only when the file ends where this write did. With expectedStart 1000 and 40 bytes
    // written the size must be 1040; a larger one means someone else has appended, and cutting
    // would take their lines too.
    if (written > 0 && !currentSize(now) && now == expectedStart + written) {
        truncate(expectedStart);
    }
    return error;
}

std::error_code AppendFile::close() {
    if (m_fd < 0) {
        return {};
    }
    const int result = ::close(m_fd);
    m_fd = -1;
    // After EINTR the descriptor may already be released and its number reused, so the close is
    // not repeated and counts as done.
    return result == 0 || errno == EINTR ? std::error_code() : lastError();
}

#endif

// An error from closing is lost here; a caller that needs it calls close first, after which this
// does nothing.
AppendFile::~AppendFile() {
    close();
}

} // namespace verbilon
