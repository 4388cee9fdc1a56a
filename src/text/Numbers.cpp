/*
 * Conversions with a defined result for every input: integers wrap around, rounded reals saturate,
 * and the plural form is chosen from the last digits.
 */
#include "text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace verbilon::text {

std::int32_t parseInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned, so that overflow wraps instead of being undefined: 4294967297 gives 1.
    std::uint32_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10u + static_cast<std::uint32_t>(text[i] - '0');
    }
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

// NaN goes first, since it would pass both range checks and reach a cast that is undefined for it.
// 2.5 gives 2, 3.5 gives 4.
std::int64_t roundHalfEven(double real) {
    if (std::isnan(real)) {
        return 0;
    }
    const double rounded = std::nearbyint(real); // the default rounding mode: halves to even
    // 2^63 is the first double past the largest 64-bit integer.
    if (rounded >= 0x1p63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (rounded <= -0x1p63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}

// Clamped while still 64 bits wide: 3e9 gives 2147483647.
std::int32_t roundHalfEven32(double real) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(roundHalfEven(real), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

const char* russianPlural(std::int64_t count, const char* one, const char* few, const char* many) {
    // Negated as unsigned, as the smallest 64-bit integer has no positive counterpart.
    const std::uint64_t magnitude =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    const std::uint64_t lastTwo = magnitude % 100;
    const std::uint64_t last = magnitude % 10;
    // Tested before the last digit: 112 takes many, though 22 takes few.
    if (lastTwo >= 11 && lastTwo <= 14) {
        return many;
    }
    if (last == 1) {
        return one;
    }
    return last >= 2 && last <= 4 ? few : many;
}

} // namespace verbilon::text
