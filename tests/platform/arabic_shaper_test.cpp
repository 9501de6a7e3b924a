// The Arabic text shaper on real words: joined letter forms, visual order for a left-to-right
// renderer, diacritics kept or dropped, Eastern Arabic digits, Latin text beside Arabic, and
// lines shaped one by one. Every case compares the whole sequence of code points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shaper/arabic_shaper.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

std::string utf8(const std::u32string& code_points) {
    std::string out;
    for (char32_t c : code_points) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct ShapeCase {
    const char* what;
    std::u32string text;
    bool keep_diacritics;
    bool eastern_digits;
    std::u32string shown;  // left to right, as drawn
};

const ShapeCase kCases[] = {
    // seen initial, lam-alef as one final ligature, meem alone after the alef
    {"salam joins lam and alef", U"\u0633\u0644\u0627\u0645", true, true, U"\uFEE1\uFEFC\uFEB3"},
    // shukran: the damma, sukun and tanwin stay after the letter they sit on
    {"shukran with its diacritics", U"\u0634\u064F\u0643\u0652\u0631\u064B\u0627", true, false,
     U"\uFE8D\uFEAE\u064B\uFEDC\u0652\uFEB7\u064F"},
    {"shukran without them", U"\u0634\u064F\u0643\u0652\u0631\u064B\u0627", false, false, U"\uFE8D\uFEAE\uFEDC\uFEB7"},
    // Urdu's superscript alef is a diacritic too; the Farsi yeh takes its final form
    {"Urdu aala keeps its superscript alef", U"\u0627\u0639\u0644\u06CC\u0670", true, false,
     U"\uFBFD\u0670\uFEE0\uFECB\uFE8D"},
    {"Urdu aala without it", U"\u0627\u0639\u0644\u06CC\u0670", false, false, U"\uFBFD\uFEE0\uFECB\uFE8D"},
    // Persian letters: gaf and keheh have forms of their own
    {"Persian graphic", U"\u06AF\u0631\u0627\u0641\u06A9\u0633", true, true, U"\uFEB2\uFB91\uFED3\uFE8D\uFEAE\uFB94"},
    // the stage number stays in reading order at the line's end, which is its left
    {"stage 10 in Eastern Arabic digits", U"\u0627\u0644\u0645\u0631\u062D\u0644\u0629 10", true, true,
     U"\u0661\u0660 \uFE94\uFEE0\uFEA3\uFEAE\uFEE4\uFEDF\uFE8D"},
    {"stage 10 with its digits as written", U"\u0627\u0644\u0645\u0631\u062D\u0644\u0629 10", true, false,
     U"10 \uFE94\uFEE0\uFEA3\uFEAE\uFEE4\uFEDF\uFE8D"},
    {"a Latin gun name after an Arabic word", U"\u0628\u0646\u062F\u0642\u064A\u0629 AK47", true, false,
     U"AK47 \uFE94\uFEF4\uFED7\uFEAA\uFEE8\uFE91"},
    {"a Latin line stays as it is", U"Hello, world", true, false, U"Hello, world"},
    {"Latin digits in a Latin line become Eastern", U"+ 500", true, true, U"+ \u0665\u0660\u0660"},
    // each line on its own: the first line's letters never move to the second
    {"two lines shaped one by one", U"\u0644\u0627\n\u0628\u0627", true, true, U"\uFEFB\n\uFE8E\uFE91"},
    {"an empty line between two", U"\u0628\u0627\n\n\u0644\u0627", true, true, U"\uFE8E\uFE91\n\n\uFEFB"},
    {"nothing", U"", true, true, U""},
};

class Shaper : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shaper, GivesTheDisplayForm) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(shaper::shape(utf8(c.text), c.keep_diacritics, c.eastern_digits), utf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Words, Shaper, ::testing::ValuesIn(kCases),
                         testing::case_name<ShapeCase>);

TEST(ShaperBytes, ShowsBytesThatAreNotUtf8AsReplacementCharacters) {
    EXPECT_EQ(shaper::shape("a\xFF" "b", true, true), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace tharvos
