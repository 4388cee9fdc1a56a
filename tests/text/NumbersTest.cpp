/*
 * Checks the choice among three Russian noun forms by count, and rounding to whole numbers with
 * ties going to the even neighbour. The plural checks run once per row of a table. The rounding
 * checks are direct calls that go past the range of the 64-bit and 32-bit results.
 */
#include "text/Numbers.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

struct PluralCase {
    std::int64_t count;
    std::string form;
    friend void PrintTo(const PluralCase& c, std::ostream* out) { *out << c.count; }
};

class RussianPlural : public ::testing::TestWithParam<PluralCase> {};

TEST_P(RussianPlural, TheNounFollowsTheLastDigitsOfTheNumber) {
    EXPECT_EQ(verbilon::text::russianPlural(GetParam().count, "слово", "слова", "слов"),
              GetParam().form);
}

// Numbers ending in 11, 12 or 14 take the third form although 1, 2 and 4 alone do not, hence 111
// and 112 beside 101 and 122. The minimum is here because its magnitude does not fit in int64, so
// plain negation would overflow.
INSTANTIATE_TEST_SUITE_P(
    Counts, RussianPlural,
    ::testing::Values(PluralCase{0, "слов"}, PluralCase{1, "слово"}, PluralCase{2, "слова"},
                      PluralCase{4, "слова"}, PluralCase{5, "слов"}, PluralCase{10, "слов"},
                      PluralCase{11, "слов"}, PluralCase{12, "слов"}, PluralCase{14, "слов"},
                      PluralCase{15, "слов"}, PluralCase{21, "слово"}, PluralCase{22, "слова"},
                      PluralCase{25, "слов"}, PluralCase{100, "слов"}, PluralCase{101, "слово"},
                      PluralCase{111, "слов"}, PluralCase{112, "слов"}, PluralCase{122, "слова"},
                      PluralCase{1001, "слово"}, PluralCase{81234, "слова"},
                      PluralCase{-3, "слова"},
                      PluralCase{std::numeric_limits<std::int64_t>::min(), "слов"},
                      PluralCase{std::numeric_limits<std::int64_t>::max(), "слов"}));

// A pick among a letter file's lines is r × (lines − 1) rounded: a file of more than 2^31 lines
// has lines past 2^31 to pick, and the element model's integers stay 32 bits.
TEST(RoundHalfEven, ReachesPastThirtyTwoBitsWhereAPickNeedsIt) {
    using namespace verbilon::text;
    EXPECT_EQ(roundHalfEven(0.75 * 4'000'000'000.0), 3'000'000'000);
    // Both ties are exact in a double. The first goes down to an even number and the second up, so
    // neither truncation nor rounding half up passes both.
    EXPECT_EQ(roundHalfEven(2'147'483'648.5), 2'147'483'648);
    EXPECT_EQ(roundHalfEven(2'147'483'649.5), 2'147'483'650);
    // Results out of range stop at the nearest limit; in C++ a plain cast of such a double is
    // undefined.
    EXPECT_EQ(roundHalfEven(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(roundHalfEven(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(roundHalfEven32(3e9), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(roundHalfEven32(-2.5), -2);
}

} // namespace
