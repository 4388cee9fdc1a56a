#pragma once

#include "engine/StoreResult.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace verbilon {

class AppendFile;
class LetterLines;

// The dictionary folder: one letter file per initial byte, Windows-1251 lines ending in CR LF.
// Nothing is cached; every call works on the disk.
class DictionaryStore {
public:
    explicit DictionaryStore(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return m_folder; }

    // The file of a letter: its capital form's file when that is a regular file, else its small
    // form's; else a name of the letter that something other than a file holds (no letter file
    // can be made then); else the letter as given. A letter the file system cannot name gives an
    // empty path.
    std::filesystem::path letterFilePath(char letter) const;
    bool letterFileExists(char letter) const;
    // Creates the letter file empty (and the folder when it is missing); failures are silent.
    void createLetterFile(char letter) const;
    // Writes the text and CR LF at the end of the existing letter file, with one write.
    StoreResult appendLetterLine(char letter, std::string_view text) const;

    struct LetterFile {
        std::filesystem::path path; // empty when the letter cannot stand in a file name
        bool exists = false;        // a regular file
    };
    // letterFilePath and letterFileExists in one look-up. The letter is one byte, or none for the
    // file named ".txt" alone (the file of an empty word).
    LetterFile findLetterFile(std::string_view letter) const;

    // Files the lines into the letter's file, creating it (and the folder) when it is missing:
    // one open and one write that leave the file with exactly the bytes one appendLetterLine per
    // line would. The letter is as for findLetterFile.
    StoreResult addLines(std::string_view letter, const LetterLines& lines) const;

private:
    StoreResult openLetterFile(std::string_view letter, bool create, AppendFile& out,
                               std::filesystem::path& path) const;
    StoreResult appendTo(std::string_view letter, const LetterLines& lines, bool create) const;

    std::filesystem::path m_folder;
};

} // namespace verbilon
