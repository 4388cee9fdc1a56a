#pragma once

#include <string_view>

namespace verbilon {

// Whether a Windows-1251 character can stand in a file name on this system.
inline bool canStandInFileName(unsigned char byte) {
#ifdef _WIN32
    return byte >= 0x20 &&
           std::string_view("\\/:*?\"<>|").find(static_cast<char>(byte)) == std::string_view::npos;
#else
    return byte != '/' && byte != '\0';
#endif
}

} // namespace verbilon
