#pragma once

#include <string_view>

namespace verbilon {

// The word characters before the user changes them, as Windows-1251 bytes: the small Russian
// letters in the order of the keyboard's rows (ё first), the same as capitals, then the small and
// capital Latin letters in QWERTY order. No digits, hyphen or apostrophe.
inline constexpr std::string_view defaultWordChars =
    "\xB8\xE9\xF6\xF3\xEA\xE5\xED\xE3\xF8\xF9\xE7\xF5\xFA\xF4\xFB\xE2\xE0"
    "\xEF\xF0\xEE\xEB\xE4\xE6\xFD\xFF\xF7\xF1\xEC\xE8\xF2\xFC\xE1\xFE"
    "\xA8\xC9\xD6\xD3\xCA\xC5\xCD\xC3\xD8\xD9\xC7\xD5\xDA\xD4\xDB\xC2\xC0"
    "\xCF\xD0\xCE\xCB\xC4\xC6\xDD\xDF\xD7\xD1\xCC\xC8\xD2\xDC\xC1\xDE"
    "qwertyuiopasdfghjklzxcvbnm"
    "QWERTYUIOPASDFGHJKLZXCVBNM";

} // namespace verbilon
