#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace verbilon {

// Whether a word reached its letter file (or a letter file could be made), and if not, why: what
// went wrong, the system's error where there is one, and the file or folder it concerns. Each front
// end words it in its own language.
struct StoreResult {
    enum class Failure : std::uint8_t {
        None,
        NameRefused,       // the letter cannot stand in a file name (letter)
        FileNotWritable,   // no right to write the letter file (path)
        FolderNotWritable, // no right to write in the folder (path: the folder)
        NoRoomForFile,     // the disk is full or the file at its size limit (path)
        NoRoomForFolder,   // no room to make the dictionary folder (path)
        FolderMissing,     // the folder the file was to be made in is not there (path: the folder)
        FolderNotMade,     // the dictionary folder could not be made (path)
        IsAFolder,         // the letter file's name is a folder's (path)
        NotARegularFile,   // the letter file's name is something else's, not a file's (path)
        NotWritten,        // the file could not be written for another reason (path)
        WordTooLong,       // a harvested word of more than 16 MiB
        NoteNotUsable,     // the note of a write cut short cannot be read or cleared (path)
    };

    Failure failure = Failure::None;
    std::error_code error;
    std::filesystem::path path;
    char letter = 0;

    bool ok() const { return failure == Failure::None; }
};

} // namespace verbilon
