// config/ads.json: what it sets, what it leaves at the defaults, and one clear line for every
// fault, after which the game plays on the defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// The partner section sets all four of its keys and the video section only its placements. Between
// them they show the three levels at which a default can survive: a network the file leaves out, a
// key left out of a named network, and nothing at all where the key is given.
TEST(AdSettingsFile, SetsWhatItNamesAndKeepsTheRest) {
    std::string error;
    const auto settings = parse_ad_settings(R"({
        "partner": {"fill_rate": 0.25, "latency_seconds": 4, "reachable": false, "seed": 9},
        "video": {"placements": {"clip": "video", "bonus": "rewarded"}, "default_placement": "bonus"}})",
                                            "ads.json", error);
    // Must stop the test on failure: the result is empty after a fault, and the lines below
    // dereference it.
    ASSERT_TRUE(settings) << error;
    const AdNetworkSettings& partner = (*settings)[AdNetwork::Partner];
    EXPECT_EQ(partner.fill_rate, 0.25);
    // The file writes a whole number, 4, so an integer has to be accepted where a fraction is
    // allowed.
    EXPECT_EQ(partner.latency_seconds, 4.0);
    EXPECT_FALSE(partner.reachable);
    EXPECT_EQ(partner.seed, 9u);
    // Primary is absent from the file and is compared with a freshly made AdNetworkSettings, so
    // this holds even if the default fill rate changes. Video is present but without "reachable",
    // which must then stay true.
    EXPECT_EQ((*settings)[AdNetwork::Primary].fill_rate, AdNetworkSettings{}.fill_rate);
    EXPECT_TRUE((*settings)[AdNetwork::Video].reachable);
    // The list in the file replaces the default one instead of adding to it. The defaults hold a
    // placement called "Banner", as the last bad file below relies on, so merging would give more
    // than two.
    ASSERT_EQ(settings->video_placements.size(), 2u);
    EXPECT_EQ(settings->video_placements[1].name, "clip");  // the file's object keeps its keys sorted
    EXPECT_EQ(settings->video_placements[0].kind, AdKind::Rewarded);
    EXPECT_EQ(settings->video_default_placement, "bonus");
}

// Checks only that the file parses, not what it says. Its partner seed is pinned elsewhere, by
// AdsOffMakesEveryNetworkUnreachable, which expects 2.
TEST(AdSettingsFile, TheShippedFileReads) {
    std::string error;
    EXPECT_TRUE(read_ad_settings(std::string(THARVOS_ASSETS_DIR) + "/config/ads.json", error)) << error;
}

struct BadFile {
    const char* what;
    const char* text;
    // The complete expected message, compared character for character, so rewording an error in
    // the parser means editing its row here.
    const char* error;
};

// Columns count from 1: in the first row two spaces, the nine characters of "primary" with its
// quotes, the colon, a space and the brace fill columns 1 to 14, so the stray comma is at 15. The
// two default_placement rows give no placements of their own and are therefore checked against the
// default list, where "intro" is missing and "Banner" is of the wrong kind.
const BadFile kBadFiles[] = {
    {"not JSON", "{\n  \"primary\": {,\n}",
     "ads.json: line 2, column 15: malformed JSON (syntax error while parsing object key - unexpected ','; expected "
     "string literal)"},
    {"not an object", "[]", "ads.json: the file must hold one JSON object"},
    {"an unknown network", R"({"tertiary": {}})", "ads.json: unknown ad network \"tertiary\""},
    {"an unknown key", R"({"primary": {"fill": 1}})", "ads.json: primary: unknown key \"fill\""},
    {"placements outside the video network", R"({"partner": {"placements": {}}})",
     "ads.json: partner: unknown key \"placements\""},
    {"a network that is no object", R"({"video": 3})", "ads.json: video: must be an object"},
    {"a fill rate above 1", R"({"primary": {"fill_rate": 1.5}})",
     "ads.json: primary: \"fill_rate\" must be a number from 0 to 1"},
    {"a fill rate as text", R"({"primary": {"fill_rate": "all"}})",
     "ads.json: primary: \"fill_rate\" must be a number from 0 to 1"},
    {"a negative latency", R"({"partner": {"latency_seconds": -1}})",
     "ads.json: partner: \"latency_seconds\" must be a number from 0 to 86400"},
    {"reachable as text", R"({"video": {"reachable": "yes"}})",
     "ads.json: video: \"reachable\" must be true or false"},
    {"a negative seed", R"({"partner": {"seed": -3}})", "ads.json: partner: \"seed\" must be a whole number >= 0"},
    {"a fractional seed", R"({"partner": {"seed": 1.5}})", "ads.json: partner: \"seed\" must be a whole number >= 0"},
    {"no placements", R"({"video": {"placements": {}}})",
     "ads.json: video: \"placements\" must be an object naming each placement's kind"},
    {"a placement of no kind", R"({"video": {"placements": {"video": "movie"}}})",
     "ads.json: video: placement \"video\": must be \"video\", \"rewarded\", \"banner\" or \"interstitial\""},
    {"a default that is no placement", R"({"video": {"default_placement": "intro"}})",
     "ads.json: video: the default placement \"intro\" is not among the placements"},
    {"a banner as the default", R"({"video": {"default_placement": "Banner"}})",
     "ads.json: video: the default placement \"Banner\" is a banner, which cannot be shown by itself"},
};

class AdSettingsFaults : public ::testing::TestWithParam<BadFile> {};

TEST_P(AdSettingsFaults, AreOneLineNamingTheFileAndThePlace) {
    std::string error;
    // One fault is enough to get no settings back at all, not even the parts that were read
    // correctly.
    EXPECT_FALSE(parse_ad_settings(GetParam().text, "ads.json", error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdSettingsFaults, ::testing::ValuesIn(kBadFiles), testing::case_name<BadFile>);

// change_ad_settings edits the settings in place and returns the error text, empty on success. A
// change is all or nothing, and a successful one merges into what is there.
TEST(AdSettingsChange, AFaultLeavesTheSettingsAsTheyWere) {
    AdSettings settings;
    settings[AdNetwork::Video].seed = 4;
    // The fill rate is valid and comes before the bad seed. Applying keys one at a time would
    // already have stored 0.5 when the seed failed, so finding 1.0 afterwards proves nothing was
    // written.
    EXPECT_NE(change_ad_settings(settings, {{"video", {{"fill_rate", 0.5}, {"seed", "x"}}}}), "");
    EXPECT_EQ(settings[AdNetwork::Video].fill_rate, 1.0);
    EXPECT_EQ(change_ad_settings(settings, {{"video", {{"fill_rate", 0.5}}}}), "");
    EXPECT_EQ(settings[AdNetwork::Video].fill_rate, 0.5);
    EXPECT_EQ(settings[AdNetwork::Video].seed, 4u) << "what the change leaves out stays";
}

// The engine reads the file at its start.
struct EngineStartCase {
    const char* what;
    const char* file;  // null: no file
    const char* log_line_end;  // after the file's path; null: no line
    // The partner fill rate expected once the engine is up; 1.0 is the default, 0.5 can only come
    // from the file.
    double partner_fill;
};

// A missing file is not a fault: it gives the defaults without a log line, while a broken one
// gives the same defaults and exactly one line.
const EngineStartCase kStarts[] = {
    {"a good file", R"({"partner": {"fill_rate": 0.5}})", nullptr, 0.5},
    {"a broken file", R"({"partner": {"fill_rate": 5}})",
     ": partner: \"fill_rate\" must be a number from 0 to 1; default ad network settings this run", 1.0},
    {"no file", nullptr, nullptr, 1.0},
};

class AdSettingsAtStart : public ::testing::TestWithParam<EngineStartCase> {};

// The files have to be on disk before game.engine() is called, because the engine reads them at
// its start and not again here.
TEST_P(AdSettingsAtStart, ReadsTheFileOrSaysWhyNotAndPlaysOnTheDefaults) {
    const EngineStartCase& c = GetParam();
    testing::TempGame game;
    const auto file = game.dir() / "assets" / "config" / "ads.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(game.dir() / "assets" / "config" / "input.json") << "{}";
    // The stream is a temporary, so it is closed and its text flushed at the end of this
    // statement, before the engine opens the file.
    if (c.file) std::ofstream(file) << c.file;
    Engine& engine = game.engine();
    const auto log = engine.log().tail(10);
    // Up to ten lines are fetched though one at most is expected, so an extra line fails the case
    // too. In the other branch log.front() is evaluated only when the check fails, which means the
    // log has a line to show.
    if (c.log_line_end)
        EXPECT_EQ(log, std::vector<std::string>{file.string() + c.log_line_end});
    else
        EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(engine.ads().settings()[AdNetwork::Partner].fill_rate, c.partner_fill);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdSettingsAtStart, ::testing::ValuesIn(kStarts),
                         testing::case_name<EngineStartCase>);

// Sharing a name with the fixture above is no clash: the parameterised tests are registered under
// Cases/AdSettingsAtStart, this one under the bare name.
TEST(AdSettingsAtStart, AdsOffMakesEveryNetworkUnreachable) {
    testing::TempDir dir;
    EngineOptions options;
    options.assets_dir = std::string(THARVOS_ASSETS_DIR);
    options.data_dir = dir.path().string();
    options.echo_log = false;
    options.ads_off = true;
    Engine engine(options);
    for (AdNetwork network : kAdNetworks) EXPECT_FALSE(engine.ads().settings()[network].reachable);
    // Turning ads off overrides reachable alone; the seed still comes from the shipped ads.json.
    EXPECT_EQ(engine.ads().settings()[AdNetwork::Partner].seed, 2u) << "the rest as the file has it";
}

}  // namespace
}  // namespace tharvos
