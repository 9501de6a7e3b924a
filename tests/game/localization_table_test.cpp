// Reading the localization resources: the header, trimming, quoted spans with commas and line
// breaks, "[Newline]", several resources in order, and the errors that stop the reading while
// keeping what was read before them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/controls/localization_table.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// Feeds in-memory resources to `read_localization` and compares the filled table, its languages
// and the returned error with what each case expects. A case lists texts that must be there and,
// with an empty optional, keys that must be absent, which is how the error cases show where the
// reading stopped. Each case starts from an empty table, so nothing carries over between them. The
// marker replacement that the reading relies on for "[Newline]" is also checked by itself at the
// end.
struct Entry {
    const char* language;
    const char* key;
    std::optional<std::string> text;  // none: the language has no such key
};

// The resources are read in the order given, and the first part of each is the name that errors
// quote. `languages` follows the table's own order, by name and not by header column, so a header
// "Key,English,Arabic" gives Arabic first. An empty `error` means that everything was read.
struct TableCase {
    const char* what;
    std::vector<TextResource> resources;
    std::vector<Entry> entries;
    std::vector<std::string> languages;
    std::string error;
};

const TableCase kCases[] = {
    {"spaces trimmed and a quoted comma kept",
     {{"Localization/a.csv", "Key,English,Arabic\ngreeting, Hello ,\"Hi, you\"\n"}},
     {{"English", "greeting", "Hello"}, {"Arabic", "greeting", "Hi, you"}},
     {"Arabic", "English"},
     ""},
    {"the header's cells trimmed too",
     {{"Localization/a.csv", " Key , English ,Arabic \ngo,Go,Yalla\n"}},
     {{"English", "go", "Go"}, {"Arabic", "go", "Yalla"}},
     {"Arabic", "English"},
     ""},
    {"[Newline] inside quotes is a line break in the text",
     {{"Localization/a.csv", "Key,English\nover,\"Game[Newline]Over\"\n"}},
     {{"English", "over", "Game\nOver"}},
     {"English"},
     ""},
    {"[Newline] outside quotes ends the line",
     {{"Localization/a.csv", "Key,English[Newline]yes,Yes[Newline]no,No"}},
     {{"English", "yes", "Yes"}, {"English", "no", "No"}},
     {"English"},
     ""},
    {"a line break inside quotes stays in the text",
     {{"Localization/a.csv", "Key,English\nbody,\"first line\nsecond line\"\nnext,Next\n"}},
     {{"English", "body", "first line\nsecond line"}, {"English", "next", "Next"}},
     {"English"},
     ""},
    {"a quoted line break at a text's end is kept, not trimmed",
     {{"Localization/a.csv", "Key,English\nbody,\"  two \n\"\n"}},
     {{"English", "body", "two \n"}},
     {"English"},
     ""},
    {"carriage returns and empty lines",
     {{"Localization/a.csv", "Key,English,Arabic\r\n\r\ngo,Go,Yalla\r\n\n\nok,OK,Tamam\r\n"}},
     {{"Arabic", "go", "Yalla"}, {"Arabic", "ok", "Tamam"}, {"English", "ok", "OK"}},
     {"Arabic", "English"},
     ""},
    {"every quote in a span is dropped: no escapes",
     {{"Localization/a.csv", "Key,English\nsay,\"\"\"hi\"\"\"\n"}},
     {{"English", "say", "hi"}},
     {"English"},
     ""},
    {"a quote with no partner stays as it is",
     {{"Localization/a.csv", "Key,English\ninch,12\"\n"}},
     {{"English", "inch", "12\""}},
     {"English"},
     ""},
    {"more cells than columns: the extra ones are not read",
     {{"Localization/a.csv", "Key,English\ngo,Go,Vamos\n"}},
     {{"English", "go", "Go"}},
     {"English"},
     ""},
    {"a second resource adds a language",
     {{"Localization/a.csv", "Key,English,Arabic\nplay,Play,Ilab\n"},
      {"Localization/b.csv", "Key,English,Persian\nquit,Quit,Khorooj\n"}},
     {{"English", "play", "Play"}, {"English", "quit", "Quit"}, {"Persian", "quit", "Khorooj"},
      {"Persian", "play", std::nullopt}, {"Arabic", "quit", std::nullopt}},
     {"Arabic", "English", "Persian"},
     ""},
    {"a short line stops the reading and keeps what came before",
     {{"Localization/a.csv", "Key,English,Arabic\nplay,Play,Ilab\nquit,Quit\nback,Back,Rujoo\n"},
      {"Localization/b.csv", "Key,English,Persian\nnext,Next,Badi\n"}},
     {{"English", "play", "Play"}, {"English", "quit", std::nullopt}, {"Arabic", "quit", std::nullopt},
      {"English", "back", std::nullopt}, {"English", "next", std::nullopt}},
     {"Arabic", "English"},
     "Localization/a.csv: line 3: 2 cells, but the header has 3 columns"},
    {"the error names the file's line, past quoted line breaks",
     {{"Localization/a.csv", "Key,English\n\nbody,\"one\ntwo\"\n\nshort\n"}},
     {{"English", "body", "one\ntwo"}},
     {"English"},
     "Localization/a.csv: line 6: 1 cells, but the header has 2 columns"},
    {"a key twice in one resource",
     {{"Localization/a.csv", "Key,English\nplay,Play\nplay,Again\nquit,Quit\n"}},
     {{"English", "play", "Play"}, {"English", "quit", std::nullopt}},
     {"English"},
     "Localization/a.csv: line 3: the key \"play\" is already in English"},
    {"a key twice across resources, for one language",
     {{"Localization/a.csv", "Key,English\nplay,Play\n"}, {"Localization/b.csv", "Key,Arabic,English\nplay,Ilab,Go\n"}},
     {{"English", "play", "Play"}, {"Arabic", "play", std::nullopt}},
     {"Arabic", "English"},
     "Localization/b.csv: line 2: the key \"play\" is already in English"},
    {"a language the header names twice",
     {{"Localization/a.csv", "Key,English,English\nplay,Play,Go\n"}},
     {{"English", "play", std::nullopt}},
     {"English"},
     "Localization/a.csv: line 2: the key \"play\" is already in English"},
    {"a line break in a repeated key is shown as \\n, keeping the error one line",
     {{"Localization/a.csv", "Key,English\n\"two\nlines\",A\n\"two\nlines\",B\n"}},
     {{"English", "two\nlines", "A"}},
     {"English"},
     "Localization/a.csv: line 4: the key \"two\\nlines\" is already in English"},
    {"an empty resource adds nothing", {{"Localization/a.csv", ""}}, {}, {}, ""},
    {"no resources at all", {}, {}, {}, ""},
};

class Reading : public ::testing::TestWithParam<TableCase> {};

TEST_P(Reading, FillsTheTable) {
    const TableCase& c = GetParam();
    LocalizationTable table;
    // The error is compared before the contents, but with EXPECT, so a wrong message does not hide
    // what the table holds.
    EXPECT_EQ(read_localization(c.resources, table), c.error);
    std::vector<std::string> languages;
    for (const auto& [name, texts] : table) languages.push_back(name);
    EXPECT_EQ(languages, c.languages);
    for (const Entry& e : c.entries) {
        const auto language = table.find(e.language);
        // The language itself must exist even for a key expected to be absent. It has to be an
        // ASSERT, because the next line goes through the iterator.
        ASSERT_NE(language, table.end()) << e.language;
        const auto text = language->second.find(e.key);
        if (e.text) {
            ASSERT_NE(text, language->second.end()) << e.language << " " << e.key;
            EXPECT_EQ(text->second, *e.text) << e.language << " " << e.key;
        } else {
            // Absent means no entry at all; a key stored with an empty text would fail here.
            EXPECT_EQ(text, language->second.end()) << e.language << " " << e.key << " is there";
        }
    }
}

// Makes a test of its own from each case, so one failing case does not keep the others from
// running.
INSTANTIATE_TEST_SUITE_P(Resources, Reading, ::testing::ValuesIn(kCases), testing::case_name<TableCase>);

TEST(ReplaceMarkers, TurnsEveryNewlineMarkerIntoALineBreak) {
    // The marker is matched with its exact case, so "[newline]" stays, and two markers give two
    // line breaks.
    EXPECT_EQ(replace_markers("a[Newline]b[Newline][newline]"), "a\nb\n[newline]");
}

}  // namespace
}  // namespace tharvos
