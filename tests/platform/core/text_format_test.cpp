/*
 * Checks how numbers become text, both through format_number with a pattern and through the
 * pattern-free functions for floats, doubles and integers. Most tests are tables handed to
 * expect_double_cases, which goes through the double overload and also requires that nothing was
 * logged as an error. Floats and integers get tests of their own because each kind rounds on
 * different digits: seven for a float, fifteen for a double, and all of them for an integer. A
 * pattern that is not supported falls back to the plain text and logs an error.
 */
#include "platform/core/text_format.h"

#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace fps {
namespace {

struct DoubleCase {
    // Whole literals in the tables, such as 7, are converted to double here, so they do not reach
    // the integer overloads.
    double value;
    const char* pattern;
    const char* expected;
};

void expect_double_cases(std::initializer_list<DoubleCase> cases) {
    // Created before the loop so that an error logged by any row is caught.
    LogCapture log;
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(c.expected, format_number(c.value, c.pattern))
            << "value " << c.value << " pattern \"" << c.pattern << "\"";
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors().empty()) << "first error: " << log.errors().front();
}

TEST(TextFormatTest, ZeroPlaceholdersPadAndNeverTruncate) {
    // The zeros set a least number of digits, and the sign is not counted among them: -7 becomes
    // -0007. The value 1e21 is above the 64-bit range, so its digits cannot come from a cast to an
    // integer.
    expect_double_cases({
        {7, "0000", "0007"},
        {12345, "0000", "12345"},
        {0, "0000", "0000"},
        {-7, "0000", "-0007"},
        {5, "00", "05"},
        {59, "00", "59"},
        {100, "00", "100"},
        {0, "0", "0"},
        {42, "0", "42"},
        {1e21, "0", "1000000000000000000000"},
    });
}

TEST(TextFormatTest, RoundsHalfAwayFromZero) {
    // Rounding can carry into a new digit: 9.96 becomes 10.0, and 99.5 grows to 100, past the two
    // zeros of its pattern. 1.005 is stored slightly low, but at fifteen digits it is 1.005 again
    // and rounds up to 1.01.
    expect_double_cases({
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},  // not banker's rounding
        {-2.5, "0", "-3"},
        {0.49, "0", "0"},
        {2.25, "0.0", "2.3"},
        {2.35, "0.0", "2.4"},
        {9.96, "0.0", "10.0"},
        {-1.25, "0.0", "-1.3"},
        {5.999, "0.00", "6.00"},
        // Cut to 15 significant digits first: 2.675 is stored
        // as 2.67499999999999982236431605997495353221893310546875.
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {99.5, "00", "100"},
    });
}

TEST(TextFormatTest, NegativeValuesThatRoundToZeroHaveNoSign) {
    // The sign is decided after rounding. At one decimal -0.04 becomes zero and loses its sign,
    // while -0.05 rounds away from zero to -0.1 and keeps it. The F and D formats follow the same
    // rule.
    expect_double_cases({
        {-0.04, "0.0", "0.0"},
        {-0.05, "0.0", "-0.1"},
        {-0.4, "0", "0"},
        {-0.0, "0.00", "0.00"},
        {-0.001, "F2", "0.00"},
        {-0.4, "D2", "00"},
    });
}

TEST(TextFormatTest, DigitPlaceholdersAreOptional) {
    // A # writes a digit only where the value has one, so 0.5 gets no leading zero, and 5 loses
    // its decimal point along with its decimals. A 0 always writes its digit, and so do the places
    // between it and the point: "#00" turns 5 into 05.
    expect_double_cases({
        {3.14159, "#.##", "3.14"},
        {5, "#.##", "5"},
        {5.1, "#.##", "5.1"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},  // "#" writes no digit for zero, not even one
        {0, "#.##", ""},
        {0.004, "#.##", ""},
        {12, "#", "12"},
        {5, "0.##", "5"},
        {5.007, "0.0#", "5.01"},
        {5.5, "0.0#", "5.5"},
        {5, "#0.0#", "5.0"},
        {5, "#00", "05"},
        {0.25, ".00", ".25"},
        {1.5, ".00", "1.50"},
        {1234.5, "0.0", "1234.5"},
    });
}

TEST(TextFormatTest, StandardFixedNumberAndDecimalFormats) {
    // F and N use two decimals when no count is given, N adds thousands separators, and D pads a
    // whole number without counting the sign. Grouping comes after rounding: 999.5 rounds to 1000
    // and then gets its comma. D rounds a fraction too, so 2.5 gives 3.
    expect_double_cases({
        {1234.5, "F0", "1235"},
        {1234.5, "F1", "1234.5"},
        {1234.5, "F2", "1234.50"},
        {1234.5, "F", "1234.50"},
        {0.05, "F1", "0.1"},
        {-3.14159, "f3", "-3.142"},
        {0.001, "F2", "0.00"},
        {1234567, "N0", "1,234,567"},
        {-1234.5, "N0", "-1,235"},
        {1234.5, "N", "1,234.50"},
        {999.5, "N0", "1,000"},
        {12, "N0", "12"},
        {0.5, "N1", "0.5"},
        {5, "D2", "05"},
        {-5, "D3", "-005"},
        {123, "D2", "123"},
        {123, "D", "123"},
        {2.5, "D", "3"},
    });
}

TEST(TextFormatTest, CustomGroupingScalingPercentAndLiterals) {
    // A comma between digit places groups thousands, while one at the end of the whole part
    // divides by 1000. "#,##0," does both: 1234567 becomes 1234.567 and is written 1,235. A
    // percent sign multiplies by 100 before rounding, so 0.256 gives 26%. Text between
    // placeholders does not split the number: 75 in "00:00" is 0075 with a colon inside.
    expect_double_cases({
        {1234567, "#,##0", "1,234,567"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {12, "#,##0", "12"},
        {0, "#,##0", "0"},
        {-1234, "#,#", "-1,234"},
        {1234567, "0,,", "1"},
        {1534567, "0,,.0", "1.5"},
        {1534567, "0.0,,", "1534567.0"},  // commas after the point do not scale
        {1234567, "#,##0,", "1,235"},
        {0.256, "0%", "26%"},
        {0.5, "0.0 %", "50.0 %"},
        {5, "0' pts'", "5 pts"},
        {5, "\"x\"0", "x5"},
        {5, "\\#0", "#5"},
        {5, "'0'0", "05"},
        {75, "00:00", "00:75"},
        {3, "Wave 0", "Wave 3"},
        {5, "$0.00", "$5.00"},
        {5, "abc", "abc"},  // no placeholders: no digits
    });
}

TEST(TextFormatTest, SectionsPickPositiveNegativeAndZero) {
    // Sections are separated by ';' in the order positive, negative, zero. A negative section
    // replaces the minus sign, so -5 in "(0)" gives (5). When the negative section is empty or
    // absent, the first one is used and the sign is written in front, even before quoted text.
    expect_double_cases({
        {5, "0;(0);zero", "5"},
        {-5, "0;(0);zero", "(5)"},
        {0, "0;(0);zero", "zero"},
        {-0.2, "0;(0);zero", "zero"},  // rounds to zero in its own section
        {0.2, "0;(0);zero", "zero"},
        {-5, "0;", "-5"},  // empty negative section: first one, with its sign
        {-5, "0;;zero", "-5"},
        {0, "0;(0)", "0"},  // no zero section
        {-5, "+0;-0", "-5"},
        {5, "+0;-0", "+5"},
        {-5, "'a;b'0", "-a;b5"},  // quoted ';' is text, not a separator
    });
}

TEST(TextFormatTest, NonFiniteValuesIgnoreThePattern) {
    const double inf = std::numeric_limits<double>::infinity();
    expect_double_cases({
        {inf, "0000", "Infinity"},
        {-inf, "0.0", "-Infinity"},
        {std::nan(""), "F2", "NaN"},
    });
    // The table above covers only doubles, so the float overload is checked separately.
    EXPECT_EQ("Infinity", format_number(std::numeric_limits<float>::infinity(), "00"));
}

TEST(TextFormatTest, FloatsRoundOnTheirOwnSevenDigits) {
    // 0.35f is stored as 0.3499999940395355; the float overload sees "0.35" and rounds up,
    // the double overload sees the stored value.
    EXPECT_EQ("0.4", format_number(0.35f, "0.0"));
    EXPECT_EQ("0.3", format_number(static_cast<double>(0.35f), "0.0"));
    // The stored float is just under 2.675, but its seven digits read 2.675, which rounds up. The
    // sum on the next line is 0.9 for the same reason.
    EXPECT_EQ("2.68", format_number(2.675f, "0.00"));
    EXPECT_EQ("0.9", format_number(0.3f + 0.6f, "0.0#"));
    EXPECT_EQ("0007", format_number(7.0f, "0000"));
    EXPECT_EQ("1.5", format_number(1.5f, "F1"));
}

TEST(TextFormatTest, IntegersFormatExactly) {
    EXPECT_EQ("0007", format_number(7, "0000"));
    EXPECT_EQ("-0007", format_number(-7, "0000"));
    EXPECT_EQ("12", format_number(12, "00"));
    EXPECT_EQ("03", format_number(3, "D2"));
    EXPECT_EQ("1,234", format_number(1234, "N0"));
    EXPECT_EQ("5.00", format_number(5, "0.00"));
    EXPECT_EQ("", format_number(0, "#"));
    // Beyond double precision: must not go through a double.
    EXPECT_EQ("9007199254740993", format_number(9007199254740993LL, "0"));
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so negating it as a signed value
    // would overflow.
    EXPECT_EQ("-9223372036854775808", format_number(LLONG_MIN, "0"));
    // Passed through a signed type, this value would print as -1.
    EXPECT_EQ("18446744073709551615", format_number(UINT64_MAX, "0"));
    EXPECT_EQ("-9223372036854775808", format_number(LLONG_MIN, "G"));
    EXPECT_EQ("4294967295", format_number(static_cast<uint32_t>(UINT32_MAX), ""));
    // The cast makes the argument a short, so types narrower than int are covered as well.
    EXPECT_EQ("-12", format_number(static_cast<short>(-12), "D"));
}

TEST(TextFormatTest, DefaultAndUnsupportedPatterns) {
    {
        // Limited to this block, so the errors expected from the patterns further down cannot
        // reach it.
        LogCapture log;
        EXPECT_EQ("2.5", format_number(2.5, ""));
        EXPECT_EQ("2.5", format_number(2.5f, "G"));
        EXPECT_EQ("0.1", format_number(0.1, "g"));
        EXPECT_EQ("42", format_number(42, ""));
        EXPECT_TRUE(log.errors().empty());
    }
    // G is accepted on its own but not with a digit count.
    for (const char* pattern : {"X2", "E3", "G5", "C"}) {
        // A new capture for each pattern keeps an error logged for one from satisfying the check
        // for the next.
        LogCapture log;
        EXPECT_EQ("2.5", format_number(2.5, pattern)) << pattern;
        EXPECT_TRUE(log.contains(LogLevel::Error, pattern)) << pattern;
    }
}

TEST(TextFormatTest, FloatToTextPrintsWholeValuesAsIntegers) {
    struct Case {
        float value;
        const char* expected;
    };
    // Whole values print every digit of the stored integer: floats near 123456789 are 8 apart, so
    // the closest is 123456792. Values with a fraction are cut to seven digits, so 1234567.8f
    // gives 1234568. Small values stay in plain notation down to 0.0001 and switch to an exponent
    // below that, as with 1E-05.
    const Case cases[] = {
        {3.0f, "3"},
        {-2.0f, "-2"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {100.0f, "100"},
        {16777216.0f, "16777216"},
        {123456789.0f, "123456792"},  // the stored integer, not a rounded-looking one
        {1e10f, "10000000000"},
        {0.1f, "0.1"},
        {2.5f, "2.5"},
        {-0.5f, "-0.5"},
        {10.0f / 3.0f, "3.333333"},
        {1.0f / 3.0f, "0.3333333"},
        {0.3f + 0.6f, "0.9"},  // 0.90000004 in storage; seven digits hide that
        {123456.7f, "123456.7"},
        {1234567.8f, "1234568"},
        {0.0001f, "0.0001"},
        {0.00012345f, "0.00012345"},
        {1e-5f, "1E-05"},
        {-1.5e-6f, "-1.5E-06"},
        {1.2345678e-20f, "1.234568E-20"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, float_to_text(c.value)) << c.expected;
}

TEST(TextFormatTest, DoubleToTextKeepsFifteenDigits) {
    EXPECT_EQ("0.1", double_to_text(0.1));
    EXPECT_EQ("0.3", double_to_text(0.1 + 0.2));  // 0.30000000000000004
    // Fifteen significant digits are one before the point and fourteen after it.
    EXPECT_EQ("3.33333333333333", double_to_text(10.0 / 3.0));
    EXPECT_EQ("42", double_to_text(42.0));
    EXPECT_EQ("0.35", double_to_text(0.35));
    // Widening a float to double keeps its storage error, which fifteen digits are enough to show;
    // the double 0.35 above prints clean.
    EXPECT_EQ("0.349999994039536", double_to_text(static_cast<double>(0.35f)));
}

TEST(TextFormatTest, IntToText) {
    EXPECT_EQ("0", int_to_text(0));
    EXPECT_EQ("-42", int_to_text(-42));
    EXPECT_EQ("9223372036854775807", int_to_text(LLONG_MAX));
    // The negative limit has no positive counterpart in the same type, so the sign cannot be
    // handled by simply negating the value.
    EXPECT_EQ("-9223372036854775808", int_to_text(LLONG_MIN));
}

}  // namespace
}  // namespace fps
