#pragma once

#include "engine/StoreResult.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace verbilon {

// The dictionary folder: one letter file per initial byte, Windows-1251 lines ending in CR LF.
// Nothing is cached; every call works on the disk.
class DictionaryStore {
public:
    explicit DictionaryStore(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return m_folder; }

    // The file of a letter: its capital form's file when that exists, else its small form's, else
    // the letter as given. A letter the file system cannot name gives an empty path.
    std::filesystem::path letterFilePath(char letter) const;
    bool letterFileExists(char letter) const;
    // Creates the letter file empty (and the folder when it is missing); failures are silent.
    void createLetterFile(char letter) const;
    // Writes the text and CR LF at the end of the existing letter file, with one write.
    StoreResult appendLetterLine(char letter, std::string_view text) const;

private:
    std::filesystem::path m_folder;
};

} // namespace verbilon
