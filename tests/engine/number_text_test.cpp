// Numbers read from and printed to text (scene files, driver commands, the state snapshot) come
// out the same on every toolchain the game builds with: the desktop's library and the web
// build's (whose floating-point forms are the game's own, cmake/web/include).
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    std::string_view text;
    // A value-initialised errc means success.
    std::errc ec;
    // On invalid_argument nothing is taken. On result_out_of_range the whole number is still
    // taken: 5 characters for "1e999".
    std::size_t used;  // characters taken
    double value;      // when read; the untouched starting value otherwise
};

// from_chars leaves its target alone on failure. No successful row expects 42, so a stray write or
// a missing one shows up.
constexpr double kUntouched = 42.0;

// Reading stops at the first character that cannot continue the number: "0x10" yields 0 and stops
// at the x, while "7." takes the dot too. Leading spaces and a plus sign are refused, not skipped.
TEST(NumberText, DoublesAreReadAsTheGameExpects) {
    const ReadCase cases[] = {
        {"1.5", std::errc{}, 3, 1.5},
        {"-0.25", std::errc{}, 5, -0.25},
        {"1e3", std::errc{}, 3, 1000.0},
        {"12abc", std::errc{}, 2, 12.0},
        {"7.", std::errc{}, 2, 7.0},
        {"0x10", std::errc{}, 1, 0.0},  // no hexadecimal without asking for it
        {"-0x10", std::errc{}, 2, -0.0},
        {"+1", std::errc::invalid_argument, 0, kUntouched},
        {" 1", std::errc::invalid_argument, 0, kUntouched},
        {"\t1", std::errc::invalid_argument, 0, kUntouched},
        {"", std::errc::invalid_argument, 0, kUntouched},
        {"-", std::errc::invalid_argument, 0, kUntouched},
        {"abc", std::errc::invalid_argument, 0, kUntouched},
        {"1e999", std::errc::result_out_of_range, 5, kUntouched},
        {"-1e999", std::errc::result_out_of_range, 6, kUntouched},
    };
    for (const ReadCase& c : cases) {
        double value = kUntouched;
        const auto result = std::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
        EXPECT_EQ(result.ec, c.ec) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<std::size_t>(result.ptr - c.text.data()), c.used) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        // -0.0 compares equal to 0.0, so the check above cannot tell "0x10" from "-0x10"; the sign
        // bit can.
        if (c.value == 0.0) {
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << c.text << '"';
        }
    }
}

// The largest float is about 3.403e38, so 3.5e38 must be reported as out of range and leave the 42
// in place, not turn into infinity. Infinity spelled out as "inf" is an ordinary successful read.
TEST(NumberText, FloatsStopAtTheirOwnRange) {
    const struct {
        std::string_view text;
        std::errc ec;
        float value;
    } cases[] = {
        {"0.1", std::errc{}, 0.1f},
        {"3.4e38", std::errc{}, 3.4e38f},
        {"3.5e38", std::errc::result_out_of_range, 42.0f},  // a double, but no float
        {"inf", std::errc{}, std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        float value = 42.0f;
        const auto result = std::from_chars(c.text.data(), c.text.data() + c.text.size(), value);
        EXPECT_EQ(result.ec, c.ec) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

// The shorter of fixed and scientific form wins: 100000 takes six characters but 1e+05 takes five.
// 123456 stays fixed because 1.23456e+05 is longer.
TEST(NumberText, FloatsPrintAsTheShortestTextThatReadsBack) {
    const struct {
        float value;
        std::string_view text;
    } cases[] = {
        {0.1f, "0.1"},  {2.5f, "2.5"},       {-2.5f, "-2.5"},      {1.0f / 3.0f, "0.33333334"},
        {0.0f, "0"},    {123456.0f, "123456"}, {100000.0f, "1e+05"}, {1e-7f, "1e-07"},
    };
    for (const auto& c : cases) {
        char text[32];
        const auto printed = std::to_chars(text, text + sizeof text, c.value);
        ASSERT_EQ(printed.ec, std::errc{}) << c.text;
        // to_chars writes no terminating NUL, so the text ends at the returned pointer and must
        // not be read as a C string.
        EXPECT_EQ(std::string_view(text, static_cast<std::size_t>(printed.ptr - text)), c.text);
        float back = 0.0f;
        std::from_chars(text, printed.ptr, back);
        // Exact equality is intended: the shortest form must still identify this one float.
        EXPECT_EQ(back, c.value) << c.text;
    }
}

// A third needs the ten characters of "0.33333334" and has room for four. On failure the pointer
// is the end of the buffer, and what the buffer holds is unspecified, so it is not looked at.
TEST(NumberText, PrintingIntoTooSmallARoomSaysSo) {
    char text[4];
    const auto printed = std::to_chars(text, text + sizeof text, 1.0f / 3.0f);
    EXPECT_EQ(printed.ec, std::errc::value_too_large);
    EXPECT_EQ(printed.ptr, text + sizeof text);
}

}  // namespace
