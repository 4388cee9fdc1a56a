#include "files/FolderEntries.h"

#include "files/FileSystemKind.h"

#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef O_PATH
#define O_PATH O_RDONLY
#endif

namespace verbilon {

namespace {

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Whether any later change of the folder must give it other times than these. A change takes the
// time of the system's coarse clock (or a finer one); once that clock has passed the folder's
// times by more than its step, a change cannot repeat them. Times without a fraction of a second
// may come from a file system that keeps whole seconds.
bool timesCannotRepeat(const FileStamp& folder) {
    timespec now{};
    timespec step{};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 ||
        ::clock_getres(CLOCK_REALTIME_COARSE, &step) != 0) {
        return false;
    }
    const std::int64_t latest = std::max(folder.modified, folder.changed);
    const bool wholeSeconds =
        folder.modified % 1'000'000'000 == 0 && folder.changed % 1'000'000'000 == 0;
    const std::int64_t margin = nanoseconds(step) + (wholeSeconds ? 1'000'000'000 : 0);
    return nanoseconds(now) > latest + margin;
}

} // namespace

FolderEntries::FolderEntries(std::filesystem::path folder) : m_folder(std::move(folder)) {}

FolderEntries::~FolderEntries() {
    closeFolder();
}

void FolderEntries::forget() {
    for (Slot& slot : m_slots) {
        if (slot.fd >= 0) {
            ::close(slot.fd);
        }
        slot = {};
    }
}

void FolderEntries::closeFolder() {
    forget();
    if (m_dirFd >= 0) {
        ::close(m_dirFd);
        m_dirFd = -1;
    }
    m_trusted = false;
}

void FolderEntries::check() {
    // One clock read a check: the looks that follow belong to the same moment.
    m_checkedAt = std::chrono::steady_clock::now();
    if (m_watch.collect() == ChangeWatch::Seen::LostWatch) {
        forget();
    }
    struct stat status {};
    if (::stat(m_folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        closeFolder();
        return;
    }
    const FileStamp now = FileStamp::of(status);
    if (m_dirFd >= 0 && now == m_stamp) {
        // Names are kept only once the folder's times are trusted, and the check that trusts
        // them comes before any name is looked at.
        m_trusted = m_trusted || (m_knownFileSystem && timesCannotRepeat(now));
        return;
    }
    forget();
    m_trusted = false;
    if (m_dirFd >= 0 && (now.device != m_stamp.device || now.inode != m_stamp.inode)) {
        ::close(m_dirFd);
        m_dirFd = -1;
    }
    if (m_dirFd < 0) {
        m_dirFd = ::open(m_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat opened {};
        if (m_dirFd >= 0 && (::fstat(m_dirFd, &opened) != 0 || opened.st_dev != status.st_dev ||
                             opened.st_ino != status.st_ino)) {
            // Replaced between the two looks: the next check opens it again.
            ::close(m_dirFd);
            m_dirFd = -1;
        }
        if (m_dirFd < 0) {
            return;
        }
        m_knownFileSystem = fileSystemOf(m_dirFd) != FileSystemKind::Other;
    }
    m_stamp = now;
    m_trusted = m_knownFileSystem && timesCannotRepeat(now);
}

FolderEntries::Entry FolderEntries::byName(const char* name) const {
    Entry entry;
    struct stat status {};
    entry.taken = ::fstatat(m_dirFd, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    entry.regular = entry.taken && S_ISREG(status.st_mode);
    if (entry.regular) {
        entry.stamp = FileStamp::of(status);
    }
    return entry;
}

FolderEntries::Entry FolderEntries::find(Slot& slot, const char* name) {
    struct stat status {};
    if (::fstatat(m_dirFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            slot.kind = Kind::Missing;
        }
        return {};
    }
    // A link is never followed: whoever may write into the folder could point it anywhere.
    if (!S_ISREG(status.st_mode)) {
        slot.kind = Kind::Other;
        return {false, true, {}, -1};
    }
    // A file that cannot be opened (no right to read it, no descriptor left) is not kept.
    const int fd = ::openat(m_dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {true, true, FileStamp::of(status), -1};
    }
    slot.kind = Kind::File;
    slot.fd = fd;
    slot.watched = m_watch.watch(fd);
    slot.lookedAt = m_checkedAt;
    const Entry entry = kept(slot);
    return entry.regular ? entry : byName(name);
}

// The status of a kept file, read after its watch began. A file no longer linked in any folder
// was removed or replaced, whatever the folder's times say.
FolderEntries::Entry FolderEntries::kept(Slot& slot) {
    struct stat status {};
    if (::fstat(slot.fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink == 0) {
        ::close(slot.fd);
        slot = {};
        return {};
    }
    slot.stamp = FileStamp::of(status);
    slot.round = m_watch.round();
    return {true, true, slot.stamp, slot.fd};
}

FolderEntries::Entry FolderEntries::look(std::size_t at, const char* name) {
    if (m_dirFd < 0) {
        return {};
    }
    if (!m_trusted) {
        return byName(name);
    }
    Slot& slot = m_slots[at];
    switch (slot.kind) {
    case Kind::Missing:
        return {};
    case Kind::Other:
        return {false, true, {}, -1};
    case Kind::File: {
        const auto now = m_checkedAt;
        if (now - slot.lookedAt < RelookAfter && slot.watched && slot.round == m_watch.round()) {
            return {true, true, slot.stamp, slot.fd};
        }
        const Entry entry = kept(slot);
        if (entry.regular && now - slot.lookedAt >= RelookAfter) {
            if (byName(name).stamp == entry.stamp) {
                slot.lookedAt = now;
                return entry;
            }
            // Another file under the name: looked for afresh.
            ::close(slot.fd);
            slot = {};
        } else if (entry.regular) {
            return entry;
        }
        break;
    }
    case Kind::Unknown:
        break;
    }
    return find(slot, name);
}

} // namespace verbilon

#else

#include "files/WindowsFiles.h"

namespace verbilon {

// Names are looked at by their paths here, each time.
FolderEntries::FolderEntries(std::filesystem::path folder) : m_folder(std::move(folder)) {}
FolderEntries::~FolderEntries() = default;
void FolderEntries::check() {}
void FolderEntries::forget() {}

FolderEntries::Entry FolderEntries::look(std::size_t,
                                         const std::filesystem::path::value_type* name) {
    const std::filesystem::path path = m_folder / name;
    Entry entry;
    entry.regular = windows::regularFileStamp(path, entry.stamp);
    std::error_code ignored;
    entry.taken =
        entry.regular || std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    return entry;
}

} // namespace verbilon

#endif
