/*
 * Converts test texts and paths between UTF-8 and the forms the program uses.
 */
#pragma once

#include "text/Cp1251.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace verbilon::test {

// Windows-1251 bytes of a text written here in UTF-8.
inline std::string cp(std::string_view utf8) {
    return text::fromUtf8(utf8);
}

inline std::filesystem::path utf8Path(std::string_view utf8) {
    // As char8_t the bytes are read as UTF-8; plain char would mean the platform's own narrow
    // encoding.
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

} // namespace verbilon::test
