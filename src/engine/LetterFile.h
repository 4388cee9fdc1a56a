#pragma once

#include "files/FileStamp.h"

#include <cstdint>
#include <filesystem>

namespace verbilon {

// A letter file as just looked up.
struct LetterFile {
    std::filesystem::path path; // empty when the letter cannot stand in a file name
    bool exists = false;        // a regular file
    FileStamp stamp;            // of the regular file
    // Tells the file's name from the other names of its folder.
    std::uint32_t id = 0;
    // Open on the file the stamp is of, owned by whoever looked it up and valid until the next
    // look-up; -1 when there is none.
    int fd = -1;
};

} // namespace verbilon
