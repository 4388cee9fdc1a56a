/*
 * Pins down how a Value turns into an integer or a text when it holds text, a real, an integer or
 * nothing. Input that cannot be converted gives 0 and no error.
 */
#include "ui/elements/Value.h"

#include <gtest/gtest.h>

using verbilon::Value;

struct TextToInteger {
    const char* text;
    std::int32_t expected;
};

class ValueTextToInteger : public ::testing::TestWithParam<TextToInteger> {};

TEST_P(ValueTextToInteger, ReadsSignAndLeadingDigits) {
    EXPECT_EQ(Value(GetParam().text).toInteger(), GetParam().expected);
}

// Reading stops at the first character that is no digit, and leading spaces are not skipped, so "
// 5" gives 0. Too large a number wraps around: 4294967297 is 2^32 + 1 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueTextToInteger,
    ::testing::Values(TextToInteger{"42", 42}, TextToInteger{"-4", -4}, TextToInteger{"+7", 7},
                      TextToInteger{"12abc", 12}, TextToInteger{"abc", 0}, TextToInteger{"", 0},
                      TextToInteger{" 5", 0}, TextToInteger{"-", 0}, TextToInteger{"--3", 0},
                      TextToInteger{"007", 7}, TextToInteger{"2147483647", 2147483647},
                      TextToInteger{"-2147483648", INT32_MIN}, TextToInteger{"4294967297", 1}));

// A half goes to the even neighbour: 1.5 and 2.5 both give 2.
TEST(Value, RealsRoundHalfToEven) {
    EXPECT_EQ(Value(0.5).toInteger(), 0);
    EXPECT_EQ(Value(1.5).toInteger(), 2);
    EXPECT_EQ(Value(2.5).toInteger(), 2);
    EXPECT_EQ(Value(-2.5).toInteger(), -2);
    EXPECT_EQ(Value(2.4999).toInteger(), 2);
    EXPECT_EQ(Value(98.6).toInteger(), 99);
    // A real beyond the range stops at the largest integer, where text wraps around.
    EXPECT_EQ(Value(1e12).toInteger(), INT32_MAX);
}

TEST(Value, NullReadsAsZeroAndEmptyText) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value().toInteger(), 0);
    EXPECT_EQ(Value().toText(), "");
}

TEST(Value, IntegersBecomeDecimalText) {
    EXPECT_EQ(Value(-15).toText(), "-15");
    EXPECT_EQ(Value(0).toText(), "0");
}
