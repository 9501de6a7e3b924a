// Printing never fails on the data: texts that are not valid UTF-8 (another program can write
// them into the store; a script can hand them in) print with U+FFFD in place of what cannot be shown,
// and the log says so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/qa_driver.hpp"
#include "engine/engine.hpp"
#include "engine/host/headless_host.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::case_name;
using testing::PrintTo;

// Runs short scripts through a QaDriver on a HeadlessHost and compares the exit code and both
// output streams exactly. The table's cases put bad bytes in preferences, while the last test puts
// them in the engine's log. Host and driver are made anew for each run, but the engine and its log
// stay for the whole test, which is how a repeated note would show.
constexpr const char* kReplaced = "\xEF\xBF\xBD";  // U+FFFD as UTF-8

struct PrintCase {
    const char* what;
    std::string script;
    int exit_code;
    std::string out;
    // Empty means that nothing at all may be written to the error stream.
    std::string err;  // after "test.txt:"
};
// The number of marks matters: \xFF\xFE gives two, one for each byte, but the unfinished \xE2\x82
// gives a single one.
const PrintCase kPrintCases[] = {
    {"value that is not UTF-8", "pref set k text caf\xE9\npref get k\nstate prefs\n", 0,
     std::string("\"caf") + kReplaced + "\"\n{\"k\":\"caf" + kReplaced + "\"}\n", ""},
    {"key that is not UTF-8", "pref set \xFF\xFEk int 5\nstate prefs\n", 0,
     std::string("{\"") + kReplaced + kReplaced + "k\":5}\n", ""},
    {"cut-off sequence", "pref set k text \xE2\x82\nstate prefs.k\n", 0, std::string("\"") + kReplaced + "\"\n", ""},
    {"failed expectation on such a text", "pref set k text \xFF\nexpect prefs.k == 1\n", 1, "",
     std::string("2: expect prefs.k == 1: got \"") + kReplaced + "\"\n"},
};

class Printing : public ::testing::TestWithParam<PrintCase> {};

TEST_P(Printing, ReplacesBadBytesAndSaysSoOnce) {
    testing::TempGame game;
    game.write_scene("Empty", R"({"objects": []})");
    ASSERT_EQ(game.load("Empty"), "");
    // The second run has a new driver on the same engine, so a note logged once per driver would
    // be counted twice below.
    for (int run = 0; run < 2; ++run) {
        std::istringstream script(GetParam().script);
        std::ostringstream out, err;
        HeadlessHost host(game.engine());
        EXPECT_EQ(QaDriver(host, out, err).run(script, "test.txt"), GetParam().exit_code);
        EXPECT_EQ(out.str(), GetParam().out);
        EXPECT_EQ(err.str(), GetParam().err.empty() ? "" : "test.txt:" + GetParam().err);
    }
    const auto lines = game.engine().log().tail(Log::kKeptLines);
    const std::string note =
        "QA driver: a text that is not valid UTF-8 is printed with U+FFFD in place of what cannot be shown";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), note), 1);
}

INSTANTIATE_TEST_SUITE_P(Driver, Printing, ::testing::ValuesIn(kPrintCases),
                         case_name<PrintCase>);

TEST(Printing, ALogLineThatIsNotUtf8PrintsInTheState) {
    testing::TempGame game;
    game.write_scene("Empty", R"({"objects": []})");
    ASSERT_EQ(game.load("Empty"), "");
    game.engine().log().write("Scene \"caf\xE9\" not loaded");
    // The one write leaves two log lines: -2 is the text, -1 the note about it. The log already
    // holds \xE9 as four plain characters, so printing only doubles the backslash and no U+FFFD
    // appears.
    std::istringstream script("state log.-2\nstate log.-1\n");
    std::ostringstream out, err;
    HeadlessHost host(game.engine());
    EXPECT_EQ(QaDriver(host, out, err).run(script, "test.txt"), 0) << err.str();
    EXPECT_EQ(out.str(),
              "\"Scene \\\"caf\\\\xE9\\\" not loaded\"\n"
              "\"log: the line above held bytes that are not printable UTF-8; each is written as \\\\xNN\"\n");
}

}  // namespace
}  // namespace tharvos
