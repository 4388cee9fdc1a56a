#pragma once

#include <string_view>

namespace verbilon {

// Whether a Windows-1251 character can stand in a file name here and on Windows: a dictionary
// moves between them, so a letter Windows refuses is refused on every system.
inline bool canStandInFileName(unsigned char byte) {
    return byte >= 0x20 &&
           std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) == std::string_view::npos;
}

} // namespace verbilon
