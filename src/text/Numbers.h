#pragma once

#include <cstdint>
#include <string_view>

// The number conversions that settings files and the element model share, and the words that
// follow a number.
namespace verbilon::text {

// An optional sign, then the leading decimal digits; no digits give 0, leading blanks are not
// skipped. Beyond 32 bits the number wraps around modulo 2^32.
std::int32_t parseInteger(std::string_view text);

// Nearest integer, halves to the even neighbour, in 64 bits (a pick among more than 2^31 lines
// needs them); out of range saturates, NaN gives 0.
std::int64_t roundHalfEven(double real);
// The same, saturating at 32 bits, as the element model's integers do.
std::int32_t roundHalfEven32(double real);

// Of a Russian noun's three forms, the one that follows the number: 1, 21, 101 слово; 2, 3, 4,
// 22 слова; 0, 5–20, 25, 111 слов.
const char* russianPlural(std::int64_t count, const char* one, const char* few, const char* many);

} // namespace verbilon::text
