#pragma once

#include "files/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace verbilon {

// A note, beside a file, of the append under way on it, so that an append cut short by the end of
// its process (a kill in the middle of a large write leaves the file's last line torn) can be told
// from a file that simply ends without a line end. The note is kept open from one append to the
// next: each append sets it before and clears it after, with one write of a few bytes that ending
// the process cannot tear. Its user holds the file's lock while it reads, sets, clears or removes
// it, so copies of the program can share one note. Best effort: where no note can be made (a
// folder that cannot be written), appends go on without one. On Windows a process ends only
// between writes, and no note is made.
class WriteJournal {
public:
    // The note of the file: a hidden name of its folder that no letter file can have.
    explicit WriteJournal(const std::filesystem::path& file);

    struct Append {
        std::uint64_t file = 0; // the identity of the file written
        std::int64_t start = 0; // its size when the append began
        std::int64_t end = 0;   // and its size when the append was to end
    };
    // The append that a process ended in the middle of, if the note tells of one. The note keeps
    // telling of it until cleared, so that a write cut short before its torn line is cut leaves
    // the note for the next. An error when a note is there that cannot be read (another user's):
    // it may tell of a torn line, so nothing may be appended.
    std::error_code leftOver(std::optional<Append>& append);
    void begin(const Append& append);
    void end();
    // Clears the note, or removes it when it cannot be written: it must not tell of an append
    // once its torn line is cut and others are appended.
    std::error_code clear();
    // Closes the note between appends, so that a harvest of many letters holds few descriptors; it
    // stays on disk until removed.
    void close();
    // The folder's descriptor (POSIX) that the note is opened and removed in, wherever the folder
    // is now; -1: by its path.
    void setFolder(int folderFd) { m_folderFd = folderFd; }
    // Whether a note was opened since it was last removed.
    bool used() const { return m_used; }
    const std::filesystem::path& path() const { return m_path; }
    // Removes the note unless it tells of an append (left by a process that ended), and closes it.
    void remove();

private:
    // Opens the note, making it when it is missing, unless it is open.
    void open();
    bool write(const void* bytes);

    std::filesystem::path m_path;
    int m_folderFd = -1;
    FileDescriptor m_fd;
    bool m_used = false;
    bool m_readOnly = false;      // the note is another user's, who left it readable
    std::error_code m_unreadable; // why a note that is there cannot be read
};

} // namespace verbilon
