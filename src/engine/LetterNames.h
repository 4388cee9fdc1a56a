#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace verbilon {

// The names a letter's file may have in the dictionary folder, in the order they are looked up:
// the capital form's first. A letter with one form, and the empty letter of the file ".txt",
// have one name; a letter no file name can hold has none.
struct LetterNames {
    std::array<std::filesystem::path, 2> paths;
    std::array<std::uint16_t, 2> ids{}; // of each name's slot, by its byte (256: no byte)
    std::array<std::filesystem::path::string_type, 2> fileNames; // as the folder holds them
    std::size_t count = 0;
    std::size_t given = 0; // the name a new file takes

    static LetterNames of(const std::filesystem::path& folder, std::string_view letter);
};

} // namespace verbilon
