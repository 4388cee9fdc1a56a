// Windows-1251 <-> Unicode and the capital/small pairs, on any bytes.
#include "text/Cp1251.h"

#include "FuzzCheck.h"
#include "text/Utf8Stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isValidUtf8(std::string_view bytes) {
    using verbilon::text::readUtf8Step;
    using verbilon::text::Utf8Step;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Step step = readUtf8Step(bytes, i);
        if (step.kind != Utf8Step::Kind::Complete) {
            return false;
        }
        i += step.length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbilon::text;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Every byte has a code point, and comes back from it.
    const std::string utf8 = toUtf8(bytes);
    check(fromUtf8(utf8) == bytes);
    check(isValidUtf8(utf8));

    // The input read as UTF-8: never longer than the input, and what it gives comes back whole.
    const std::string converted = fromUtf8(bytes);
    check(converted.size() <= bytes.size());
    check(fromUtf8(toUtf8(converted)) == converted);
    if (isValidUtf8(bytes) && converted.find('?') == std::string::npos) {
        check(toUtf8(converted) == bytes);
    }

    // Case: a pair maps both ways, conversions keep the length and are idempotent.
    const std::string upper = toUpper(bytes);
    const std::string lower = toLower(bytes);
    check(upper.size() == bytes.size() && lower.size() == bytes.size());
    check(toUpper(upper) == upper && toLower(lower) == lower);
    check(toUpper(lower) == upper && toLower(upper) == lower);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        check(upper[i] == toUpper(c) && lower[i] == toLower(c));
        if (toUpper(c) != c) {
            check(toLower(toUpper(c)) == c && toLower(c) == c);
        }
        if (toLower(c) != c) {
            check(toUpper(toLower(c)) == c && toUpper(c) == c);
        }
        check(fromUnicode(toUnicode(static_cast<unsigned char>(c))) == c);
    }
    std::string inPlace(bytes);
    toLowerInPlace(inPlace);
    check(inPlace == lower);
    return 0;
}
