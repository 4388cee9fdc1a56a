// Sixty-four bytes told apart: the vector form against its plain twin, for any bytes, any byte
// asked for and any range, whole blocks and shorter ones; and the counts of a byte.
#include "text/Bytes64.h"

#include "FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbilon::text;
    // The first three bytes: the byte asked for and a range's ends; the rest is the text.
    if (size < 3) {
        return 0;
    }
    const auto c = static_cast<char>(data[0]);
    const auto from = std::min(data[1], data[2]);
    const auto to = std::max(data[1], data[2]);
    const ByteRange range(from, to);
    const ByteRange ranges[] = {range, ByteRange(to, to), ByteRange(0, from)};
    const char* const text = reinterpret_cast<const char*>(data) + 3;
    const std::size_t n = size - 3;

    // Blocks from every seventh byte on, an empty one too when the text is.
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(64, n - at);
        const Bytes64 fast(text + at, length);
        const ScalarBytes64 plain(text + at, length);
        check(fast.equal(c) == plain.equal(c));
        check(fast.below(data[0]) == plain.below(data[0]));
        check(fast.in(range) == plain.in(range));
        check(fast.inAny(ranges) == plain.inAny(ranges));
        check(fast.high() == plain.high());
        // Past a short block come NULs.
        check((plain.equal('\0') | firstBits(length)) == ~std::uint64_t{0});
        for (std::size_t i = 0; i < length; ++i) {
            const auto b = static_cast<unsigned char>(text[at + i]);
            const std::uint64_t bit = std::uint64_t{1} << i;
            check(((plain.equal(c) & bit) != 0) == (text[at + i] == c));
            check(((plain.below(data[0]) & bit) != 0) == (b < data[0]));
            check(((plain.in(range)&bit) != 0) == (b >= from && b <= to));
            check(((plain.high() & bit) != 0) == (b >= 0x80));
        }
        at += 7;
    } while (at < n);
    const auto counted = static_cast<std::size_t>(std::count(text, text + n, c));
    check(countEqual(text, n, c) == counted && scalarCountEqual(text, n, c) == counted);
    return 0;
}
