#pragma once

#include <cstdint>
#include <string_view>

// The number conversions that settings files and the element model share.
namespace verbilon::text {

// An optional sign, then the leading decimal digits; no digits give 0, leading blanks are not
// skipped. Beyond 32 bits the number wraps around modulo 2^32.
std::int32_t parseInteger(std::string_view text);

// Nearest integer, halves to the even neighbour; out of range saturates, NaN gives 0.
std::int32_t roundHalfEven(double real);

} // namespace verbilon::text
