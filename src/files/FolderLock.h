#pragma once

#include "files/FileDescriptor.h"

#include <filesystem>
#include <system_error>

namespace verbilon {

// The advisory lock of a folder, held while it lives: copies of the program that make a file in
// the folder at once take turns through it.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Makes the folder when it is missing, never its missing parents. A folder that is there but
    // cannot be opened is not locked, and no error is given: making the file in it tells what is
    // wrong.
    std::error_code lock(const std::filesystem::path& folder);
    // Locks the folder open on folderFd (POSIX), wherever it has been moved meanwhile.
    void lockHeld(int folderFd);

private:
#ifndef _WIN32
    void lockOpen();
#endif
#ifdef _WIN32
    void* m_lock = nullptr;
#else
    FileDescriptor m_folder;
#endif
};

} // namespace verbilon
