#include "files/WriteJournal.h"

#include <array>
#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace verbilon {

WriteJournal::WriteJournal(const std::filesystem::path& file) {
    std::filesystem::path name(".");
    name += file.filename();
    name += ".append";
    m_path = file.parent_path() / name;
}

#ifdef _WIN32

std::error_code WriteJournal::leftOver(std::optional<Append>& append) {
    append.reset();
    return {};
}

std::error_code WriteJournal::clear() {
    return {};
}

void WriteJournal::begin(const Append&) {}

void WriteJournal::end() {}

void WriteJournal::close() {}

void WriteJournal::remove() {}

void WriteJournal::open() {}

bool WriteJournal::write(const void*) {
    return true;
}

#else

namespace {

// The three numbers of an append and a check of them, so that a note cut short, or bytes that
// were never a note, are not taken for one; all zero when no append is under way.
using Note = std::array<std::uint64_t, 4>;

std::uint64_t checkOf(const Note& note) {
    return (note[0] * 0x9e37'79b9'7f4a'7c15ULL) ^ (note[1] + 0x2545'f491'4f6c'dd1dULL) ^
           (note[2] * 0xbf58'476d'1ce4'e5b9ULL) ^ 0x5652'424c'4e4a'524eULL;
}

// Whether the descriptor is the note its name holds: a regular file with no other name.
bool isNamedNote(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// The note's name and where to look it up: in the folder's descriptor, or by its path.
struct NoteName {
    NoteName(const std::filesystem::path& path, int folderFd)
        : at(folderFd >= 0 ? folderFd : AT_FDCWD), name(folderFd >= 0 ? path.filename() : path) {}
    int at;
    std::filesystem::path name;
};

int openNote(const NoteName& note, int flags) {
    int fd = -1;
    do {
        fd =
            ::openat(note.at, note.name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int unlinkNote(const NoteName& note) {
    return ::unlinkat(note.at, note.name.c_str(), 0);
}

} // namespace

// A note another user left (their kill, or one of sudo) may be one this user can only read, or
// not even that. One that can be read is taken as it stands, and made anew once cleared; one
// that cannot be read may tell of a torn line, and no write passes over it.
void WriteJournal::open() {
    // Another copy of the program may have removed the note since it was opened, and made a new
    // one.
    if (m_fd.valid() && isNamedNote(m_fd.get())) {
        return;
    }
    m_readOnly = false;
    m_unreadable.clear();
    // Each error is taken before the descriptor held until then is closed.
    int fd = openNote(NoteName(m_path, m_folderFd), O_RDWR | O_CREAT);
    const int openError = errno;
    m_fd.reset(fd);
    if (!m_fd.valid() && (openError == EACCES || openError == EPERM || openError == EROFS)) {
        fd = openNote(NoteName(m_path, m_folderFd), O_RDONLY);
        const int readError = errno;
        m_fd.reset(fd);
        m_readOnly = m_fd.valid();
        // Where no note is there, none can be made: appends go on without one.
        if (!m_fd.valid() && readError != ENOENT) {
            m_unreadable = std::error_code(readError, std::generic_category());
        }
    }
    if (m_fd.valid() && !isNamedNote(m_fd.get())) {
        m_fd.reset();
    }
    m_used = m_used || m_fd.valid();
}

std::error_code WriteJournal::leftOver(std::optional<Append>& append) {
    append.reset();
    open();
    if (m_unreadable) {
        return m_unreadable;
    }
    Note note{};
    if (!m_fd.valid()) {
        return {};
    }
    const ssize_t got = ::pread(m_fd.get(), note.data(), sizeof note, 0);
    if (got < 0) {
        return std::error_code(errno, std::generic_category());
    }
    if (got == sizeof note && note != Note{} && note[3] == checkOf(note)) {
        append =
            Append{note[0], static_cast<std::int64_t>(note[1]), static_cast<std::int64_t>(note[2])};
    }
    return {};
}

std::error_code WriteJournal::clear() {
    const Note note{};
    if ((!m_readOnly && write(note.data())) || unlinkNote(NoteName(m_path, m_folderFd)) == 0 ||
        errno == ENOENT) {
        if (m_readOnly) {
            m_fd.reset();
        }
        return {};
    }
    return std::error_code(errno, std::generic_category());
}

void WriteJournal::begin(const Append& append) {
    Note note{append.file, static_cast<std::uint64_t>(append.start),
              static_cast<std::uint64_t>(append.end), 0};
    note[3] = checkOf(note);
    // A note that can only be read tells of nothing by now (the torn line it told of is cut):
    // it makes way for one of this user's.
    if (m_readOnly && unlinkNote(NoteName(m_path, m_folderFd)) == 0) {
        m_fd.reset();
    }
    if (!m_fd.valid() || m_readOnly) {
        open();
    }
    if (m_fd.valid() && !write(note.data())) {
        // Such as a new note on a full disk: it tells of nothing, and goes.
        unlinkNote(NoteName(m_path, m_folderFd));
    }
}

void WriteJournal::end() {
    const Note note{};
    write(note.data());
}

bool WriteJournal::write(const void* bytes) {
    if (m_fd.valid() &&
        (m_readOnly || ::pwrite(m_fd.get(), bytes, sizeof(Note), 0) != sizeof(Note))) {
        // Without its note an append goes on as it always did.
        m_fd.reset();
        return false;
    }
    return true;
}

void WriteJournal::close() {
    m_fd.reset();
}

void WriteJournal::remove() {
    if (!m_fd.valid() && m_used) {
        m_fd.reset(openNote(NoteName(m_path, m_folderFd), O_RDWR));
    }
    Note note{};
    if (m_fd.valid() && isNamedNote(m_fd.get()) &&
        ::pread(m_fd.get(), note.data(), sizeof note, 0) >= 0 && note == Note{}) {
        unlinkNote(NoteName(m_path, m_folderFd));
    }
    m_fd.reset();
    m_used = false;
}

#endif

} // namespace verbilon
