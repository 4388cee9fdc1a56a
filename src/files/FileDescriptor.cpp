#include "files/FileDescriptor.h"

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

void FileDescriptor::reset(int fd) {
    if (m_fd >= 0) {
        ::_close(m_fd);
    }
    m_fd = fd;
}

#else

FileDescriptor FileDescriptor::duplicate(int fd) {
    return FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

void FileDescriptor::reset(int fd) {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

#endif

} // namespace verbilon
