// The driver's view of the ad networks: the journal as `ads`, their settings as `ad_networks`,
// `ads set` to change one for the rest of a run, and `--ads off` on the command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/command_line.hpp"
#include "app/qa_driver.hpp"
#include "engine/engine.hpp"
#include "engine/host/headless_host.hpp"
#include "platform/adnet/partner.hpp"
#include "platform/adnet/video.hpp"
#include "support/temp_game.hpp"
#include "support/not_on_web.hpp"

namespace tharvos {
namespace {

// Runs QA driver scripts against a headless game in a temporary folder and checks how the ad
// networks show up in the driver's state and on the command line. The fixture loads a nearly empty
// menu, and its run() feeds a script to a fresh driver over the same engine, so settings, journal
// rows and the frame count carry over from one script to the next within a test. The option tests
// do without the fixture: one parses argument lists directly, the other starts the real binary
// through the shell and judges it by exit status and stderr.
struct ScriptRun {
    int exit_code;
    std::string out;
    std::string err;
};

class AdsDriver : public ::testing::Test {
protected:
    void SetUp() override {
        game.write_scene("MainMenu", R"({"objects": [{"name": "Nothing"}]})");
        ASSERT_EQ(game.load("MainMenu"), "");
    }

    // The engine belongs to the fixture and outlives the call, while host, driver and line count
    // start anew. That is why a one-line script is reported as test.txt:1 even after a longer
    // script has run.
    ScriptRun run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        HeadlessHost host(game.engine());
        const int code = QaDriver(host, out, err).run(in, "test.txt");
        return {code, out.str(), err.str()};
    }

    testing::TempGame game;
};

TEST_F(AdsDriver, StateShowsTheJournalOldestFirst) {
    Engine& engine = game.engine();
    // The latency is set ahead of the load it governs. Half a second is 30 frames at 60 a second,
    // and the two frames move the count off zero so the journal's frame numbers mean something.
    ASSERT_EQ(run("ads set partner latency_seconds 0.5\nframes 2\n").exit_code, 0);
    adnet::partner::initialize(engine);
    adnet::partner::Interstitial ad(engine, "111111111111111_222222222222222");
    ad.load();
    // The answer is dropped on purpose: asking is enough to put the "ready?" row into the journal,
    // between the load and its result.
    adnet::video::is_ready(engine, "video");
    // Thirty more frames take the count from 2 to 32, just far enough for the "loaded" row to be
    // there.
    const ScriptRun r = run("frames 30\nstate ads\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Both sides are parsed, so spacing and the order of members in a row do not matter. The order
    // of the rows does, and that is what proves oldest first.
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::parse(R"([
        {"frame": 2, "network": "partner", "op": "load", "what": "interstitial", "id": "111111111111111_222222222222222"},
        {"frame": 2, "network": "video", "op": "ready?", "what": "video", "id": "video"},
        {"frame": 32, "network": "partner", "op": "loaded", "what": "interstitial", "id": "111111111111111_222222222222222"}
    ])"));
}

TEST_F(AdsDriver, AdsSetChangesOneSettingWithTheChecksOfTheFile) {
    // "clip" joins the placements before it becomes the default, because a default has to be one
    // of them. The last line compares the whole object, so it also shows that fill rate, latency
    // and seed were left alone.
    const ScriptRun r = run(
        "expect ad_networks.partner.fill_rate == 1\n"
        "ads set partner fill_rate 0.25\n"
        "ads set video reachable false\n"
        "ads set video placements {\"video\": \"video\", \"clip\": \"rewarded\"}\n"
        "ads set video default_placement clip\n"
        "expect ad_networks.partner.fill_rate == 0.25\n"
        "expect ad_networks.video == {\"fill_rate\": 1, \"latency_seconds\": 1, \"reachable\": false, \"seed\": 0,"
        " \"placements\": {\"clip\": \"rewarded\", \"video\": \"video\"}, \"default_placement\": \"clip\"}\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;

    struct Bad {
        const char* line;
        const char* error;
    };
    // These run after the good script and lean on it: the list with just "video" is refused
    // because the default is "clip" by now.
    for (const Bad& bad : {
             Bad{"ads set partner fill_rate 2", "test.txt:1: ads set: partner: \"fill_rate\" must be a number from 0 to 1"},
             Bad{"ads set tertiary seed 1", "test.txt:1: ads set: unknown ad network \"tertiary\""},
             Bad{"ads set primary fill 1", "test.txt:1: ads set: primary: unknown key \"fill\""},
             Bad{"ads set video placements {\"video\": \"video\"}",
                 "test.txt:1: ads set: video: the default placement \"clip\" is not among the placements"},
             Bad{"ads set primary seed", "test.txt:1: ads set: usage: ads set NETWORK KEY VALUE"},
         }) {
        const ScriptRun b = run(bad.line);
        EXPECT_EQ(b.exit_code, 2) << bad.line;
        EXPECT_EQ(b.err, std::string(bad.error) + "\n");
    }
    // Read from the engine itself, not through the driver: the refused 2 was neither stored nor
    // cut down to 1.
    EXPECT_EQ(game.engine().ads().settings()[AdNetwork::Partner].fill_rate, 0.25) << "bad lines change nothing";
}

TEST(AdsOption, ReadsOnOrOff) {
    // Without the option, ads stay on.
    EXPECT_FALSE(parse_command_line({}).options.ads_off);
    EXPECT_TRUE(parse_command_line({"--ads", "off"}).options.ads_off);
    EXPECT_FALSE(parse_command_line({"--ads=on"}).options.ads_off);
    EXPECT_EQ(parse_command_line({"--ads", "maybe"}).error, "--ads: expected on or off, got \"maybe\"");
    EXPECT_NE(command_line_help().find("--ads on|off"), std::string::npos);
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// search for text.
std::string read_all(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

TEST(AdsOption, OffLeavesNoNetworkReachableForTheRunAndSaysSo) {
    THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
    testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the script is whole on disk
    // before the game starts. Its last check comes after a relaunch, since the option must hold
    // for the run and not just for the first start.
    std::ofstream(dir.path() / "play.txt") << "expect ad_networks.primary.reachable == false\n"
                                               "expect ad_networks.partner.reachable == false\n"
                                               "expect ad_networks.video.reachable == false\n"
                                               "relaunch\n"
                                               "expect ad_networks.video.reachable == false\n";
    // The single quotes keep a path with spaces in one argument, and the empty stdin keeps the
    // game from waiting on a terminal.
    const std::string command = std::string("'") + THARVOS_BINARY + "' --headless --ads off --data-dir '" +
                                (dir.path() / "data").string() + "' --script '" + (dir.path() / "play.txt").string() +
                                "' 2>'" + (dir.path() / "err").string() + "' </dev/null";
    const int status = std::system(command.c_str());
    const std::string err = read_all(dir.path() / "err");
    // system() returns a wait status, so WIFEXITED has to hold before WEXITSTATUS means anything.
    // The script's expect lines count through this code alone.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_NE(err.find("No ad network can be reached this run (--ads off)\n"), std::string::npos) << err;
}

}  // namespace
}  // namespace tharvos
