/*
 * Makes a folder when it is missing, then takes an exclusive lock on it, through flock on a
 * descriptor of its own or through the Windows helpers. The flock lock goes when m_folder closes
 * that descriptor.
 */
#include "files/FolderLock.h"

#ifdef _WIN32
#include "files/WindowsFiles.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#endif

namespace verbilon {

namespace {

std::error_code makeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        // Another copy may make the folder between the two calls: create_directory gives no error
        // when a directory is already there.
        std::filesystem::create_directory(folder, error);
        return error;
    }
    return {};
}

} // namespace

#ifdef _WIN32

FolderLock::~FolderLock() {
    windows::unlockFolder(m_lock);
}

std::error_code FolderLock::lock(const std::filesystem::path& folder) {
    if (const std::error_code error = makeFolder(folder)) {
        return error;
    }
    m_lock = windows::lockFolder(folder);
    return {};
}

void FolderLock::lockHeld(int) {}

#else

FolderLock::~FolderLock() = default;

std::error_code FolderLock::lock(const std::filesystem::path& folder) {
    if (const std::error_code error = makeFolder(folder)) {
        return error;
    }
    m_folder.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    lockOpen();
    return {};
}

void FolderLock::lockHeld(int folderFd) {
    // An open file of its own: a lock belongs to the open file, not to the folder's name.
    m_folder.reset(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    lockOpen();
}

void FolderLock::lockOpen() {
    if (m_folder.valid()) {
        // Waits while another open file holds the lock; a wait interrupted by a signal starts
        // again.
        while (::flock(m_folder.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

#endif

} // namespace verbilon
