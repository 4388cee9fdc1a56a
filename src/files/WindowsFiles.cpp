/*
 * Offers file access through C runtime descriptors while the work is done by Win32 calls. open()
 * turns a handle into a descriptor, and the functions that take one get the handle back with
 * handleOf(). Failures come out as std::error_code, with Win32 codes translated by errorOf().
 * createHere() is the path for opens that must not follow a link. A folder's lock is a named mutex
 * built from the identity that describe() reads, and what lockFolder() returns goes to
 * unlockFolder().
 */
#include "files/WindowsFiles.h"

#ifdef _WIN32

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace verbilon::windows {

namespace {

// Sharing deletion too lets a file be renamed or deleted while it is open here.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Listed codes become generic ones that compare with std::errc and carry an errno value:
// ERROR_FILE_EXISTS turns into EEXIST, for instance. Other codes keep their number in the system
// category.
std::error_code errorOf(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::read_only_file_system);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_TOO_LARGE:
        return std::make_error_code(std::errc::file_too_large);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return std::make_error_code(std::errc::not_enough_memory);
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
        return std::make_error_code(std::errc::invalid_argument);
    default:
        return {static_cast<int>(code), std::system_category()};
    }
}

// The descriptor still owns the handle, so the result must not be closed on its own.
HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool isFolder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Joins the halves Win32 splits 64-bit values into: high 1 and low 5 give 4294967301.
std::int64_t joined(DWORD high, DWORD low) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

// Where the lock byte lies: past the end of any file, so that no read or write meets it.
constexpr std::uint64_t lockOffset = std::uint64_t{1} << 62;

// Opens the name itself, never what a symbolic link, junction or other name surrogate under it
// leads to: link is set and nothing is open. A reparse point of another kind (a file kept in the
// cloud, a deduplicated file) is opened through its driver, if it is still the same file then.
HANDLE createHere(const std::filesystem::path& path, DWORD access, DWORD disposition, DWORD flags,
                  bool& link) {
    link = false;
    // With this flag a reparse point is opened as itself, so its tag can be looked at before
    // anything is followed.
    HANDLE handle = CreateFileW(path.c_str(), access, shareAll, nullptr, disposition,
                                flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    BY_HANDLE_FILE_INFORMATION here{};
    if (handle == INVALID_HANDLE_VALUE) {
        return handle;
    }
    if (!GetFileInformationByHandle(handle, &here)) {
        // CloseHandle may change the last error, which the caller is going to read, so it is put
        // back afterwards.
        const DWORD code = GetLastError();
        CloseHandle(handle);
        SetLastError(code);
        return INVALID_HANDLE_VALUE;
    }
    if ((here.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return handle;
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    // A tag that cannot be read counts as a link as well.
    link = !GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) ||
           IsReparseTagNameSurrogate(tag.ReparseTag);
    CloseHandle(handle);
    if (link) {
        return INVALID_HANDLE_VALUE;
    }
    // The name exists by now, so a CREATE_NEW passed in would fail here; hence OPEN_EXISTING.
    handle = CreateFileW(path.c_str(), access, shareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    BY_HANDLE_FILE_INFORMATION through{};
    // The volume serial number and the file index together identify a file. If they differ from
    // the first open, the name led somewhere else the second time, and that is reported as a link.
    if (handle != INVALID_HANDLE_VALUE &&
        (!GetFileInformationByHandle(handle, &through) ||
         through.dwVolumeSerialNumber != here.dwVolumeSerialNumber ||
         through.nFileIndexHigh != here.nFileIndexHigh ||
         through.nFileIndexLow != here.nFileIndexLow)) {
        CloseHandle(handle);
        link = true;
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

} // namespace

// To be called straight after the failing call, as another Win32 call may replace the code.
std::error_code lastError() {
    return errorOf(GetLastError());
}

int open(const std::filesystem::path& path, Open how, std::error_code& error) {
    DWORD access = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    // A folder opens only with backup semantics, and only for reading what it is.
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;
    // Without backup semantics a folder fails with ERROR_ACCESS_DENIED, which is turned into
    // is_a_directory further down.
    if (how == Open::Append || how == Open::CreateAppend) {
        access = GENERIC_READ | GENERIC_WRITE;
        flags = FILE_ATTRIBUTE_NORMAL;
    }
    if (how == Open::CreateAppend) {
        // CREATE_NEW fails when the name exists, so the caller knows that a file it gets is its
        // own.
        disposition = CREATE_NEW;
    }
    bool link = false;
    // Only Open::Read follows links; the other modes go through createHere().
    const HANDLE handle = how == Open::Read ? CreateFileW(path.c_str(), access, shareAll, nullptr,
                                                          disposition, flags, nullptr)
                                            : createHere(path, access, disposition, flags, link);
    if (handle == INVALID_HANDLE_VALUE) {
        // Saved first, because isFolder() makes a system call of its own that may replace it.
        const DWORD code = GetLastError();
        error = link ? std::make_error_code(std::errc::too_many_symbolic_link_levels)
                : code == ERROR_ACCESS_DENIED && isFolder(path)
                    ? std::make_error_code(std::errc::is_a_directory)
                    : errorOf(code);
        return -1;
    }
    const bool reading = how == Open::Read || how == Open::ReadHere;
    // On success the descriptor owns the handle and _close() ends both. On failure the handle is
    // still ours and has to be closed here.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                   _O_BINARY | (reading ? _O_RDONLY : _O_RDWR));
    if (fd < 0) {
        error = std::make_error_code(std::errc::too_many_files_open);
        CloseHandle(handle);
        return -1;
    }
    error.clear();
    return fd;
}

// Something that is not on disk, such as a pipe or a console, is no error: info stays at its
// defaults.
std::error_code describe(int fd, FileInfo& info) {
    const HANDLE handle = handleOf(fd);
    const DWORD type = GetFileType(handle);
    info = {};
    if (type != FILE_TYPE_DISK) {
        // FILE_TYPE_UNKNOWN can be a valid answer or a failure, and only the last error tells
        // which.
        return type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR ? lastError()
                                                                       : std::error_code();
    }
    BY_HANDLE_FILE_INFORMATION file{};
    if (!GetFileInformationByHandle(handle, &file)) {
        return lastError();
    }
    info.directory = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.regular = !info.directory && (file.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
    info.readOnly = (file.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    FileStamp& stamp = info.stamp;
    stamp.device = file.dwVolumeSerialNumber;
    stamp.inode = static_cast<std::uint64_t>(joined(file.nFileIndexHigh, file.nFileIndexLow));
    stamp.size = joined(file.nFileSizeHigh, file.nFileSizeLow);
    // In 100 ns steps; only equality counts.
    stamp.modified =
        joined(file.ftLastWriteTime.dwHighDateTime, file.ftLastWriteTime.dwLowDateTime);
    FILE_BASIC_INFO basic{};
    // The change time also moves when only attributes change, which the write time does not show.
    // Where it cannot be had, the write time stands in for it.
    stamp.changed = GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)
                        ? basic.ChangeTime.QuadPart
                        : stamp.modified;
    return {};
}

// Asks only for the attributes, so no right to read the content is needed. A link gives false, as
// does a folder.
bool regularFileStamp(const std::filesystem::path& path, FileStamp& stamp) {
    bool link = false;
    const HANDLE handle =
        createHere(path, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, link);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return false;
    }
    FileInfo info;
    // describe() returns an error code, so the negation means that it succeeded.
    const bool regular = !describe(fd, info) && info.regular;
    _close(fd);
    // Set for a folder too, so the stamp means something to the caller only when the result is
    // true.
    stamp = info.stamp;
    return regular;
}

std::error_code size(int fd, std::int64_t& size) {
    LARGE_INTEGER value{};
    if (!GetFileSizeEx(handleOf(fd), &value)) {
        return lastError();
    }
    size = value.QuadPart;
    return {};
}

// Each request carries its own offset, so the read does not depend on the file position. Success
// with got below count means that the file ended there.
std::error_code readAt(int fd, std::int64_t offset, char* buffer, std::size_t count,
                       std::size_t& got) {
    got = 0;
    const HANDLE handle = handleOf(fd);
    while (got < count) {
        const auto at = static_cast<std::uint64_t>(offset) + got;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        // ReadFile takes a 32-bit count, so a large read goes in steps of at most 1 GiB: 2.5 GiB
        // needs at least three.
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(count - got, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(handle, buffer + got, wanted, &read, &where)) {
            // A read with an explicit offset at or past the end can fail with this code instead of
            // returning zero bytes; both simply end the loop.
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            return lastError();
        }
        if (read == 0) {
            break;
        }
        got += read;
    }
    return {};
}

// written is kept up to date after each step, so after an error it still tells how many of the
// bytes went in.
std::error_code append(int fd, std::string_view bytes, std::size_t& written) {
    written = 0;
    const HANDLE handle = handleOf(fd);
    while (written < bytes.size()) {
        // Both halves of the offset all ones: at the end of the file, as it is at that moment.
        OVERLAPPED where{};
        where.Offset = 0xFFFFFFFF;
        where.OffsetHigh = 0xFFFFFFFF;
        const auto wanted =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data() + written, wanted, &put, &where)) {
            return lastError();
        }
        // A write that succeeds without taking a byte would otherwise repeat forever.
        if (put == 0) {
            return std::make_error_code(std::errc::no_space_on_device);
        }
        written += put;
    }
    return {};
}

// Sets the end of the file without moving the file position; a size above the present one extends
// the file.
std::error_code truncate(int fd, std::int64_t size) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handleOf(fd), FileEndOfFileInfo, &end, sizeof end)
               ? std::error_code()
               : lastError();
}

// Waits until the lock is free, as LOCKFILE_FAIL_IMMEDIATELY is not passed. The system drops the
// lock when the handle is closed.
std::error_code lock(int fd) {
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(lockOffset);
    where.OffsetHigh = static_cast<DWORD>(lockOffset >> 32);
    return LockFileEx(handleOf(fd), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &where) ? std::error_code()
                                                                              : lastError();
}

std::error_code moveReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy.
    // MOVEFILE_WRITE_THROUGH holds the return back until the move has reached the disk.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code()
               : lastError();
}

// Returns a mutex that the calling thread holds, or null when the folder cannot be identified or
// the lock not had. It waits without a time limit.
void* lockFolder(const std::filesystem::path& folder) {
    std::error_code error;
    const int fd = open(folder, Open::Read, error);
    if (fd < 0) {
        return nullptr;
    }
    FileInfo info;
    error = describe(fd, info);
    _close(fd);
    if (error || !info.directory) {
        return nullptr;
    }
    // The folder's identity, not its name, so that every name of one folder meets one lock.
    char name[64];
    // Volume 1a2b and index 5 give verbilon-folder-00001a2b-0000000000000005, 41 characters, which
    // fits the 64 with its terminator.
    std::snprintf(name, sizeof name, "verbilon-folder-%08llx-%016llx",
                  static_cast<unsigned long long>(info.stamp.device),
                  static_cast<unsigned long long>(info.stamp.inode));
    // Copies in other sessions on the machine share the global name where it may be made.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, (std::string("Global\\") + name).c_str());
    // The fallback name is seen only within this session, so it keeps apart only the copies
    // running there.
    if (mutex == nullptr) {
        mutex = CreateMutexA(nullptr, FALSE, (std::string("Local\\") + name).c_str());
    }
    if (mutex == nullptr) {
        return nullptr;
    }
    const DWORD waited = WaitForSingleObject(mutex, INFINITE);
    // WAIT_ABANDONED means that an earlier owner ended without releasing the mutex; this thread
    // owns it all the same.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return nullptr;
    }
    return mutex;
}

// Takes the null of a failed lockFolder() without doing anything. Otherwise it has to run on the
// thread that took the lock, since a mutex belongs to its thread.
void unlockFolder(void* lock) {
    if (lock != nullptr) {
        ReleaseMutex(static_cast<HANDLE>(lock));
        CloseHandle(static_cast<HANDLE>(lock));
    }
}

} // namespace verbilon::windows

#endif
