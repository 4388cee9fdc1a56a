/*
 * Maps a whole file into memory, with one constructor and one release() for Windows and another
 * pair for POSIX systems. Either constructor leaves the members at their empty defaults unless its
 * last step succeeds, so m_data alone tells whether there is something to undo. Moving and
 * destruction both go through release().
 */
#include "files/MappedFile.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace verbilon {

#ifdef _WIN32

MappedFile::MappedFile(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    LARGE_INTEGER size{};
    // Windows refuses to map an empty file, so only a size above zero gets as far as
    // CreateFileMappingW.
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        m_mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (m_mapping) {
            m_data = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0);
            m_size = static_cast<std::size_t>(size.QuadPart);
            if (!m_data) {
                CloseHandle(m_mapping);
                m_mapping = nullptr;
                m_size = 0;
            }
        }
    }
    // The mapping keeps the file open by itself, so the file handle can go whether or not the
    // mapping succeeded.
    CloseHandle(file);
}

void MappedFile::release() {
    if (m_data) {
        UnmapViewOfFile(m_data);
        CloseHandle(m_mapping);
    }
    m_data = nullptr;
    m_mapping = nullptr;
    m_size = 0;
}

#else

MappedFile::MappedFile(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path names a FIFO, which the
    // S_ISREG test then turns away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        // mmap reports failure as MAP_FAILED, which is not null, so it must not reach m_data.
        if (data != MAP_FAILED) {
            m_data = data;
            m_size = size;
        }
    }
    ::close(fd);
}

void MappedFile::release() {
    if (m_data) {
        ::munmap(const_cast<void*>(m_data), m_size);
    }
    m_data = nullptr;
    m_size = 0;
}

#endif

// The members already hold their empty defaults, so the release() inside the assignment finds
// nothing to free.
MappedFile::MappedFile(MappedFile&& other) noexcept {
    *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
#ifdef _WIN32
        m_mapping = std::exchange(other.m_mapping, nullptr);
#endif
    }
    return *this;
}

MappedFile::~MappedFile() {
    release();
}

} // namespace verbilon
