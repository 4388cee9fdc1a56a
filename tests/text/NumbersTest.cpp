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

} // namespace
