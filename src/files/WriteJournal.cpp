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

std::optional<WriteJournal::Append> WriteJournal::takeLeftOver() {
    return std::nullopt;
}

void WriteJournal::begin(const Append&) {}

void WriteJournal::end() {}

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

} // namespace

void WriteJournal::open() {
    // Another copy of the program may have removed the note since it was opened, and made a new
    // one.
    if (m_fd.valid() && isNamedNote(m_fd.get())) {
        return;
    }
    int fd = -1;
    do {
        fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    m_fd.reset(fd);
    if (m_fd.valid() && !isNamedNote(m_fd.get())) {
        m_fd.reset();
    }
}

std::optional<WriteJournal::Append> WriteJournal::takeLeftOver() {
    open();
    Note note{};
    if (!m_fd.valid() || ::pread(m_fd.get(), note.data(), sizeof note, 0) != sizeof note ||
        note == Note{}) {
        return std::nullopt;
    }
    end();
    if (note[3] != checkOf(note)) {
        return std::nullopt;
    }
    return Append{note[0], static_cast<std::int64_t>(note[1]), static_cast<std::int64_t>(note[2])};
}

void WriteJournal::begin(const Append& append) {
    Note note{append.file, static_cast<std::uint64_t>(append.start),
              static_cast<std::uint64_t>(append.end), 0};
    note[3] = checkOf(note);
    if (!m_fd.valid()) {
        open();
    }
    if (m_fd.valid() && !write(note.data())) {
        // Such as a new note on a full disk: it tells of nothing, and goes.
        ::unlink(m_path.c_str());
    }
}

void WriteJournal::end() {
    const Note note{};
    write(note.data());
}

bool WriteJournal::write(const void* bytes) {
    if (m_fd.valid() && ::pwrite(m_fd.get(), bytes, sizeof(Note), 0) != sizeof(Note)) {
        // Without its note an append goes on as it always did.
        m_fd.reset();
        return false;
    }
    return true;
}

void WriteJournal::remove() {
    Note note{};
    if (m_fd.valid() && isNamedNote(m_fd.get()) &&
        ::pread(m_fd.get(), note.data(), sizeof note, 0) >= 0 && note == Note{}) {
        ::unlink(m_path.c_str());
    }
    m_fd.reset();
}

#endif

} // namespace verbilon
