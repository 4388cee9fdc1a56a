#pragma once

#include <filesystem>
#include <utility>

namespace verbilon {

// An open file descriptor, closed when it goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.m_fd, -1));
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    // Another descriptor of the same open file, not inherited by child processes; an empty one
    // when none can be had.
    static FileDescriptor duplicate(int fd);

    // A folder opened to find names in (POSIX), following a link to it; an empty one when it
    // cannot be opened, and always on Windows.
    static FileDescriptor openFolder(const std::filesystem::path& folder);

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes what it holds and takes fd instead.
    void reset(int fd = -1);

private:
    int m_fd = -1;
};

} // namespace verbilon
