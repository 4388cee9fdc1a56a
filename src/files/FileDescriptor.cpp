/*
 * Duplicates, opens and closes descriptors for their owner, in a Windows and a POSIX form; the -1
 * of a failed call becomes an empty FileDescriptor.
 */
#include "files/FileDescriptor.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace verbilon {

#ifdef _WIN32

FileDescriptor FileDescriptor::duplicate(int fd) {
    return FileDescriptor(::_dup(fd));
}

FileDescriptor FileDescriptor::openFolder(const std::filesystem::path&) {
    return {};
}

void FileDescriptor::reset(int fd) {
    if (m_fd >= 0) {
        ::_close(m_fd);
    }
    m_fd = fd;
}

#else

FileDescriptor FileDescriptor::duplicate(int fd) {
    // The flag is set in the same call, so that a child process started meanwhile by another
    // thread cannot inherit the copy.
    return FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

FileDescriptor FileDescriptor::openFolder(const std::filesystem::path& folder) {
    int fd = -1;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return FileDescriptor(fd);
}

void FileDescriptor::reset(int fd) {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

#endif

} // namespace verbilon
