// Every log line is printable UTF-8 on one line, whatever bytes it was given: a saved key
// written by another program, a scene name typed into a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::case_name;
using testing::PrintTo;

struct Line {
    const char* what;
    // Held as a std::string because a case may contain a NUL. The NUL row passes its length, 3,
    // since a bare literal would end at the zero byte and leave just "a".
    std::string given;
    std::string shown;
};
// An ill-formed sequence is escaped byte by byte, and reading resumes at the next good character:
// E2 82 followed by A shows both bytes as \xNN and keeps the A. That literal is split in two
// because a hex escape would otherwise swallow the A as another digit.
const Line kLines[] = {
    {"plain text", "cash 500", "cash 500"},
    {"Arabic and an emoji", "العربية \xF0\x9F\x98\x80", "العربية \xF0\x9F\x98\x80"},
    {"tab kept", "a\tb", "a\tb"},
    {"newline", "first\nsecond", "first\\x0Asecond"},
    {"NUL", std::string("a\0b", 3), "a\\x00b"},
    {"escape and delete", "\x1B[31m\x7F", "\\x1B[31m\\x7F"},
    {"stray continuation byte", "\x80", "\\x80"},
    {"byte that never starts UTF-8", "\xFF\xFE", "\\xFF\\xFE"},
    {"overlong two-byte form", "\xC0\xAF", "\\xC0\\xAF"},
    {"overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
    {"overlong four-byte form", "\xF0\x80\x80\xAF", "\\xF0\\x80\\x80\\xAF"},
    {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"cut short at the end", "caf\xC3", "caf\\xC3"},
    {"cut short before text", "\xE2\x82" "A", "\\xE2\\x82A"},
};

class LogLine : public ::testing::TestWithParam<Line> {};

// The same text is written twice, so the note must follow the first altered line and not the
// second. An altered text leaves three lines (shown, note, shown), an unaltered one leaves two.
// Asking for ten lines lets an unexpected extra one fail the comparison.
TEST_P(LogLine, IsWrittenPrintableWithANoteOnce) {
    Log log;
    log.set_echo(false);
    log.write(GetParam().given);
    log.write(GetParam().given);
    const bool changed = GetParam().shown != GetParam().given;
    std::vector<std::string> expected = {GetParam().shown};
    if (changed)
        expected.push_back("log: the line above held bytes that are not printable UTF-8; each is written as \\xNN");
    expected.push_back(GetParam().shown);
    EXPECT_EQ(log.tail(10), expected);
    // dump() throws on text that is not valid UTF-8, so this covers the note as well as the lines
    // themselves.
    for (const std::string& line : log.tail(10)) EXPECT_NO_THROW(nlohmann::json(line).dump()) << line;
}

INSTANTIATE_TEST_SUITE_P(Log, LogLine, ::testing::ValuesIn(kLines),
                         case_name<Line>);

// The printer of the driver's JSON is strict about UTF-8; the log's rules must not let through
// anything it rejects, nor escape anything it accepts.
TEST(Log, AcceptsExactlyTheUtf8TheJsonPrinterAccepts) {
    std::mt19937 random(7);
    // The count runs down to 1 and odd counts draw a high byte, so a non-empty text ends in one
    // and sequences cut short come up often. Starting at 0x20 leaves out control characters, which
    // JSON accepts but the log escapes.
    std::uniform_int_distribution<int> length(0, 6), high_byte(0x80, 0xFF), any_byte(0x20, 0xFF);
    for (int round = 0; round < 30000; ++round) {
        std::string text;
        for (int at = length(random); at > 0; --at)
            text += static_cast<char>(at % 2 ? high_byte(random) : any_byte(random));
        if (text.find('\x7F') != std::string::npos) continue;  // printable to JSON, escaped in a log line
        bool json_accepts = true;
        try {
            (void)nlohmann::json(text).dump();
        } catch (const nlohmann::json::type_error&) {
            json_accepts = false;
        }
        ASSERT_EQ(is_printable(text), json_accepts) << ::testing::PrintToString(text);
        ASSERT_NO_THROW(nlohmann::json(escape_unprintable(text)).dump()) << ::testing::PrintToString(text);
    }
}

// The notes alternate, so comparing with just the previous line would not be enough to pass: "note
// b" stands between two writes of "note a". Plain write() keeps its repeats.
TEST(Log, WriteOnceWritesEachLineOnce) {
    Log log;
    log.set_echo(false);
    for (int frame = 0; frame < 3; ++frame) {
        log.write_once("note a");
        log.write_once("note b");
        log.write("every frame");
    }
    EXPECT_EQ(log.tail(10),
              (std::vector<std::string>{"note a", "note b", "every frame", "every frame", "every frame"}));
}

}  // namespace
}  // namespace tharvos
