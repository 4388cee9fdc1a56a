#pragma once

#include <string>
#include <string_view>

// Windows-1251 text. Inside the core every text is a std::string of Windows-1251 bytes;
// these functions are the only way across to Unicode.
namespace verbilon::text {

// Code point of one byte by the WHATWG windows-1251 index: every byte has one (0x98 -> U+0098).
char32_t toUnicode(unsigned char byte);

// Windows-1251 byte of a code point, or '?' when it has none.
char fromUnicode(char32_t codePoint);

std::string toUtf8(std::string_view cp1251);

// Characters without a Windows-1251 form, and bytes that are not valid UTF-8, become '?'.
std::string fromUtf8(std::string_view utf8);

// Contents of a file the user hands us (to harvest or to load): a text that InputEncodingDetector
// judges to be UTF-8 or UTF-16 (wholly, or UTF-8 line by line) is converted to Windows-1251
// without its byte-order mark; anything else is taken as Windows-1251 already.
std::string fromInputFile(std::string bytes);

// Capital and small forms by exactly the 73 pairs of Windows-1251 (Latin, Russian, Ё, and the
// other Cyrillic letters); every other byte is unchanged.
char toUpper(char c);
char toLower(char c);
std::string toUpper(std::string_view cp1251);
std::string toLower(std::string_view cp1251);
// The same conversion on a text in place, for callers that reuse one buffer.
void toLowerInPlace(std::string& cp1251);

} // namespace verbilon::text
