#pragma once

#include "engine/LetterFile.h"
#include "engine/LetterNames.h"
#include "files/FolderEntries.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace verbilon {

// Finds a letter's file in the dictionary folder: its capital form's file when that is a regular
// file, else its small form's; else a name of the letter that something other than a file holds
// (no letter file can be made then); else the letter as given. Within a run of look-ups the
// folder and each letter's file are looked at only at the first look-up (and again once told
// that the folder changed); outside one, at every look-up. It only looks: it writes nothing.
class LetterLookUp {
public:
    explicit LetterLookUp(std::filesystem::path folder);
    LetterLookUp(const LetterLookUp&) = delete;
    LetterLookUp& operator=(const LetterLookUp&) = delete;

    // The letter is one byte, or none for the file named ".txt" alone. A letter the file system
    // cannot name gives an empty path. What is returned is valid until the next look-up.
    const LetterFile& find(std::string_view letter);
    // The names of the letter's file, kept from the first time they are asked for.
    const LetterNames& namesOf(std::string_view letter);

    // Runs of look-ups nest; the outermost one's start looks at the folder afresh.
    void beginRun();
    void endRun();
    // The folder or a letter file changed: the next look-up looks again.
    void lookAgain() { m_folderLooked = false; }

private:
    static std::size_t slotOf(std::string_view letter) {
        return letter.empty() ? 256 : static_cast<unsigned char>(letter.front());
    }
    const LetterFile& lookAt(const LetterNames& names);

    std::filesystem::path m_folder;
    std::array<std::unique_ptr<LetterNames>, 257> m_names;    // by byte, and the empty letter
    std::array<LetterFile, FolderEntries::SlotCount> m_files; // by the ids of LetterNames
    FolderEntries m_entries;
    int m_runs = 0;
    bool m_folderLooked = false;
    // What each letter's look-up found in the current run of look-ups (by the round of it, one
    // for every look at the folder), by byte and the empty letter.
    struct Found {
        std::uint32_t round = 0;
        std::uint16_t id = 0;
    };
    std::uint32_t m_round = 0;
    std::array<Found, 257> m_found{};
};

} // namespace verbilon
