// The QA driver: its commands, its errors (line number, exit code), the paths into the state
// and the command line. Plays a tiny scene of engine types plus DriverProbe, so it does not
// depend on the game's own code.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/qa_driver.hpp"
#include "app/script_reader.hpp"
#include "app/state_snapshot.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/services/device_clock.hpp"
#include "support/temp_game.hpp"
#include "support/not_on_web.hpp"

namespace tharvos {

namespace {

// What the driver did to the game, kept in process-wide fields so scripts can read it back.
class DriverProbe : public Behaviour {
public:
    // The fields up to `axis` are registered below, so scripts can read them under
    // statics.DriverProbe, and reset_statics() or a relaunch puts them back to their first values.
    // Loading another scene leaves them alone.
    static inline int32_t count = 0;
    static inline std::string greeting;
    static inline float speed = 0.0f;
    static inline int32_t key_frames = 0;   // frames that saw the P key held
    static inline int32_t fire_frames = 0;  // frames that saw the "Fire" input held
    static inline float axis = 0.0f;
    // Not a process-wide field of the scene's: a test that must never run long sets it, so
    // that a broken guard ends the game there instead of running on for hours.
    static inline uint64_t quit_at_frame = UINT64_MAX;

    // Both the scene's buttons and the `call` command end up here. The int32_t parameter is what
    // an argument such as "lots" is refused against.
    void Add(int32_t amount) { count += amount; }
    void Greet(const std::string& text) { greeting = text; }
    // Takes no argument, so `call DriverProbe.Quit now` is a bad command.
    void Quit() { engine().quit(); }

protected:
    void on_frame() override {
        // The bool adds 0 or 1, so the counters tell how many frames saw the input held, not how
        // often it was pressed.
        key_frames += engine().input().key("P");
        fire_frames += engine().input().held("Fire");
        // Overwritten in each frame, not summed: a script sees the value of the latest frame.
        axis = engine().input().axis("Move X");
        // With the limit at its starting value of UINT64_MAX this does not come into play; a test
        // lowers it to bound a run.
        if (engine().time().frame() >= quit_at_frame) engine().quit();
    }
};

THARVOS_BEHAVIOUR(DriverProbe) {
    // The names given here are the ones scripts and the scene's onClick entries use. A static
    // field added to this list also appears in statics.DriverProbe, so the script that compares
    // that whole object (ClickPressAndCallReachTheBoundOperations) has to list it too.
    type.op("Add", &DriverProbe::Add)
        .op("Greet", &DriverProbe::Greet)
        .op("Quit", &DriverProbe::Quit)
        .static_field("count", &DriverProbe::count)
        .static_field("greeting", &DriverProbe::greeting)
        .static_field("speed", &DriverProbe::speed)
        .static_field("key_frames", &DriverProbe::key_frames)
        .static_field("fire_frames", &DriverProbe::fire_frames)
        .static_field("axis", &DriverProbe::axis);
}

// Many tests count on this layout. It holds nine objects, the number quoted by the `objects.99`
// error, and Plus1 stands before Plus5, so a bare `click Add` picks Plus1. The buttons have no
// UiRect and are therefore reached by name, without a place on the screen. HiddenButton is not
// switched off itself; its inactive parent is what keeps it from being live.
constexpr const char* kMenu = R"({"objects": [
    {"name": "Probe", "components": [{"type": "DriverProbe"}]},
    {"name": "Canvas", "components": [{"type": "UiRect", "size": [1280, 720]}], "children": [
        {"name": "Title", "position": [1, 2, 3],
         "components": [{"type": "Text", "text": "Hello world", "color": "#00FF00"}]},
        {"name": "Bar", "components": [{"type": "Image", "color": [255, 0, 0, 128], "fill": 0.25}]},
        {"name": "Plus1", "components": [{"type": "Button",
            "onClick": [{"target": "Probe", "call": "DriverProbe.Add", "arg": 1}]}]},
        {"name": "Plus5", "components": [{"type": "Button",
            "onClick": [{"target": "Probe", "call": "DriverProbe.Add", "arg": 5}]}]},
        {"name": "Locked", "components": [{"type": "Button", "interactable": false,
            "onClick": [{"target": "Probe", "call": "DriverProbe.Greet", "arg": "locked"}]}]},
        {"name": "Hidden", "active": false, "children": [
            {"name": "HiddenButton", "components": [{"type": "Button",
                "onClick": [{"target": "Probe", "call": "DriverProbe.Add", "arg": 100}]}]}]}
    ]}
]})";

// The exit code tells the outcomes apart: 0 when the script ran to its end or the game quit, 1
// when an expect line did not hold, 2 when a command was bad or the script could not be read.
struct ScriptRun {
    int exit_code;
    std::string out;
    std::string err;
};

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        // The probe's fields belong to the process and outlive the engine of the test before, so
        // they are cleared before the scene is loaded.
        Registry::global().reset_statics();
        game.write_scene("MainMenu", kMenu);
        game.write_scene("Other", R"({"objects": [{"name": "Lonely"}]})");
        // load_now returns the error text, and an empty one means the scene is in place. Without
        // the scene the scripts would fail for the wrong reason, so the test stops here.
        ASSERT_EQ(game.engine().load_now("MainMenu"), "");
    }

    // Host, driver and both streams are new for each call, but the engine is the fixture's.
    // Frames, prefs and the probe's fields therefore carry on from one run() to the next in the
    // same test, and a test that runs several scripts has to allow for that.
    ScriptRun run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        HeadlessHost host(game.engine());
        const int code = QaDriver(host, out, err).run(in, "test.txt");
        return {code, out.str(), err.str()};
    }

    testing::TempGame game;
};

// Scripts are plain C strings, so a row cannot hold a zero byte; the escaping test further down
// uses std::string for that.
struct BadScript {
    const char* script;
    int exit_code;
    const char* error;  // the whole line on stderr
};

const BadScript kBadScripts[] = {
    {"frames 1\nbogus 3\n", 2, "test.txt:2: unknown command \"bogus\""},
    {"frames x", 2, "test.txt:1: frames: N must be a whole number from 0 to 5184000, not \"x\""},
    {"frames", 2, "test.txt:1: frames: usage: frames N"},
    {"frames 1 2", 2, "test.txt:1: frames: usage: frames N"},
    {"seconds -1", 2, "test.txt:1: seconds: S must be a number from 0 to 86400, not \"-1\""},
    {"\n# a comment\n   \nclick Nope", 2, "test.txt:4: click: no live button is bound to Nope"},
    {"click Add 7", 2, "test.txt:1: click: no live button is bound to Add with 7"},
    {"click Greet locked", 2, "test.txt:1: click: button \"Canvas/Locked\" is not interactable"},
    {"press Canvas/Hidden/HiddenButton", 2, "test.txt:1: press: \"Canvas/Hidden/HiddenButton\" is not live"},
    {"press HiddenButton", 2, "test.txt:1: press: no live object is named \"HiddenButton\""},
    {"press Title", 2, "test.txt:1: press: \"Canvas/Title\" has no Button"},
    {"call DriverProbe.Add", 2, "test.txt:1: call: DriverProbe.Add needs an argument"},
    {"call DriverProbe.Quit now", 2, "test.txt:1: call: DriverProbe.Quit takes no argument"},
    {"call DriverProbe.Add lots", 2, "test.txt:1: call: \"lots\" does not fit the argument of DriverProbe.Add"},
    {"call DriverProbe.Nope", 2, "test.txt:1: call: DriverProbe has no operation \"Nope\""},
    {"call Nope.Add 1", 2, "test.txt:1: call: \"Nope\" is not a registered type"},
    {"call Add 1", 2, "test.txt:1: call: expected TYPE.NAME, not \"Add\""},
    {"key down", 2, "test.txt:1: key down: usage: key down NAME"},
    {"input axis Move", 2, "test.txt:1: input axis: usage: input axis NAME VALUE"},
    {"input axis Move X fast", 2, "test.txt:1: input axis: VALUE must be a number, not \"fast\""},
    {"input source nobody", 2,
     "test.txt:1: input source: NAME must be one of keyboard, mouse, controller, touch, driver, bot, not \"nobody\""},
    {"pointer down 1 x 2", 2, "test.txt:1: pointer down: X must be a number, not \"x\""},
    {"pointer move 1 2", 2, "test.txt:1: pointer move: usage: pointer move ID X Y"},
    {"pointer up", 2, "test.txt:1: pointer up: usage: pointer up ID"},
    {"damage player 10", 2, "test.txt:1: damage player: no live fps::Player"},
    {"damage enemies 1 10", 2, "test.txt:1: damage enemies: 1 enemies asked for, 0 living"},
    {"damage enemies all -5", 2,
     "test.txt:1: damage enemies: AMOUNT must be a number from 0 to 3.40282e+38, not \"-5\""},
    {"damage enemies some 5", 2, "test.txt:1: damage enemies: N (or all) must be a whole number >= 0, not \"some\""},
    {"pref set k int 1.5", 2, "test.txt:1: pref set: VALUE must be a 32-bit whole number, not \"1.5\""},
    {"pref set k float 1", 2, "test.txt:1: pref set: the kind must be int or text, not \"float\""},
    {"pref frob", 2, "test.txt:1: pref: expected one of: pref set KEY int|text VALUE, pref get KEY, pref clear"},
    {"clock 30h", 2, "test.txt:1: clock: expected +N or -N with s, m, h or d (+30h), or set TIME"},
    {"clock +30w", 2, "test.txt:1: clock: expected +N or -N with s, m, h or d (+30h), or set TIME"},
    {"clock +xh", 2, "test.txt:1: clock: the amount must be a whole number >= 0, not \"x\""},
    {"clock set 2026-13-01T10:00:00Z", 2,
     "test.txt:1: clock set: expected a UTC time like 2026-01-01T10:00:00Z, not \"2026-13-01T10:00:00Z\""},
    {"set DriverProbe.nothing 1", 2, "test.txt:1: set: DriverProbe has no process-wide field \"nothing\""},
    {"set DriverProbe.count many", 2, "test.txt:1: set: DriverProbe.count must be a whole number"},
    {"state prefs.nope", 2, "test.txt:1: state: prefs: no member \"nope\""},
    {"state objects.99", 2, "test.txt:1: state: objects: index 99 is outside the 9 entries"},
    {"expect scene", 2, "test.txt:1: expect: usage: expect PATH == VALUE"},
    {"expect scene is MainMenu", 2, "test.txt:1: expect: usage: expect PATH == VALUE (or PATH != VALUE)"},
    {"expect scene == Other", 1, "test.txt:1: expect scene == Other: got \"MainMenu\""},
    {"expect scene != MainMenu", 1, "test.txt:1: expect scene != MainMenu: got \"MainMenu\""},
    {"frames 2\nexpect objects.Title.text == Bye", 1, "test.txt:2: expect objects.Title.text == Bye: got \"Hello world\""},
    {"expect prefs.cash == 0", 1, "test.txt:1: expect prefs.cash == 0: got nothing (prefs: no member \"cash\")"},
};

// The rows share one engine, and rows such as `frames 1` and `frames 2` do step it before they
// fail. A new row must therefore not rely on a particular frame number.
TEST_F(Driver, BadLinesStopTheScriptWithTheirLineAndExitCode) {
    for (const BadScript& c : kBadScripts) {
        SCOPED_TRACE(c.script);
        const ScriptRun r = run(c.script);
        EXPECT_EQ(r.exit_code, c.exit_code);
        // The whole of stderr is compared, so a second message beside the expected line would fail
        // the row.
        EXPECT_EQ(r.err, std::string(c.error) + "\n");
    }
}

// Numbers beyond what they set, or beyond 24 hours of play for one command, are bad commands
// that leave the game as it was.
const BadScript kOutOfRange[] = {
    {"frames 5184001", 2, "test.txt:1: frames: N must be a whole number from 0 to 5184000, not \"5184001\""},
    {"frames 1000000000000", 2,
     "test.txt:1: frames: N must be a whole number from 0 to 5184000, not \"1000000000000\""},
    {"frames 99999999999999999999999", 2,
     "test.txt:1: frames: N must be a whole number from 0 to 5184000, not \"99999999999999999999999\""},
    {"seconds 86400.01", 2, "test.txt:1: seconds: S must be a number from 0 to 86400, not \"86400.01\""},
    {"seconds 1e17", 2, "test.txt:1: seconds: S must be a number from 0 to 86400, not \"1e17\""},
    {"seconds 1e20", 2, "test.txt:1: seconds: S must be a number from 0 to 86400, not \"1e20\""},
    {"seconds 1e400", 2, "test.txt:1: seconds: S must be a number from 0 to 86400, not \"1e400\""},
    {"seconds inf", 2, "test.txt:1: seconds: S must be a number from 0 to 86400, not \"inf\""},
    {"seconds nan", 2, "test.txt:1: seconds: S must be a number from 0 to 86400, not \"nan\""},
    {"set DriverProbe.count 99999999999", 2,
     "test.txt:1: set: DriverProbe.count must be a whole number from -2147483648 to 2147483647, not 99999999999"},
    {"set DriverProbe.count -2147483649", 2,
     "test.txt:1: set: DriverProbe.count must be a whole number from -2147483648 to 2147483647, not -2147483649"},
    {"set DriverProbe.count 18446744073709551615", 2,
     "test.txt:1: set: DriverProbe.count must be a whole number from -2147483648 to 2147483647, "
     "not 18446744073709551615"},
    {"set DriverProbe.speed 1e39", 2,
     "test.txt:1: set: DriverProbe.speed must be a number from -3.40282e+38 to 3.40282e+38, not 1e+39"},
    {"pref set k int 2147483648", 2, "test.txt:1: pref set: VALUE must be a 32-bit whole number, not \"2147483648\""},
    {"input axis Move X -1e39", 2,
     "test.txt:1: input axis: VALUE must be a number from -3.40282e+38 to 3.40282e+38, not \"-1e39\""},
    {"damage player 1e39", 2,
     "test.txt:1: damage player: AMOUNT must be a number from 0 to 3.40282e+38, not \"1e39\""},
};

// The limits in the table are one day of play: 24 hours are 86400 seconds, and 86400 times 60
// frames is 5184000. The nan row matters because nan is neither below 0 nor above 86400, so a
// check that rejects just those two cases would let it through.
TEST_F(Driver, NumbersOutOfRangeAreBadCommandsThatChangeNothing) {
    // None of the rows should step even one frame. If a huge count slipped through, the probe
    // would end the game at frame 100 and the frame check below would fail soon.
    DriverProbe::quit_at_frame = 100;
    for (const BadScript& c : kOutOfRange) {
        SCOPED_TRACE(c.script);
        const ScriptRun r = run(c.script);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.err, std::string(c.error) + "\n");
        // Loading a scene steps no frame, so the count is still 0 here. The check sits inside the
        // loop so that the trace names the row that let something through.
        EXPECT_EQ(game.engine().time().frame(), 0u);
        EXPECT_EQ(DriverProbe::count, 0);
        EXPECT_EQ(DriverProbe::speed, 0.0f);
    }
    // The edges themselves are fine.
    const ScriptRun r = run(
        "set DriverProbe.count 2147483647\nexpect statics.DriverProbe.count == 2147483647\n"
        "set DriverProbe.count -2147483648\nexpect statics.DriverProbe.count == -2147483648\n"
        "set DriverProbe.speed -3.4e38\nexpect statics.DriverProbe.speed == -3.4e38\n"
        "input axis Move X 3.4e38\nseconds 0\nframes 0\nexpect frame == 0\n");
    // The int32_t limits are hit exactly, while 3.4e38 lies just inside the float limit of about
    // 3.40282e38. Zero seconds and zero frames are valid and must step nothing, which the closing
    // `frame == 0` confirms. The upper limit of a full day is not played here.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // This field is not registered, so reset_statics() does not touch it. Left at 100, it would
    // end games of later tests in the same process.
    DriverProbe::quit_at_frame = UINT64_MAX;
}

TEST_F(Driver, ALineTooLongIsABadCommandWithItsNumber) {
    // "echo " takes five bytes, so the line is exactly kMaxLineBytes long, its newline not
    // counted.
    const std::string longest = "echo " + std::string(ScriptReader::kMaxLineBytes - 5, 'x');
    ScriptRun r = run("echo first\n" + longest + "\necho last\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // echo drops its own five bytes and adds a newline, a net loss of four. The output is thus 6
    // bytes for "first", 1048576 - 4 = 1048572 for the long line and 5 for "last", 1048583 in all.
    EXPECT_EQ(r.out.size(), std::string("first\n").size() + longest.size() - 4 + std::string("last\n").size());

    // One byte more is too many. The first line's output is still there because lines run as they
    // are read, and the line after the long one does not run.
    r = run("echo first\n" + longest + "x\necho never\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "first\n");
    EXPECT_EQ(r.err, "test.txt:2: the line is longer than 1048576 bytes\n");

    // This is 64 MiB, or 64 times the limit. With no newline to wait for, the length itself has to
    // raise the error.
    r = run("echo first\n" + std::string(64 << 20, 'y'));  // far too long, and no newline at all
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "test.txt:2: the line is longer than 1048576 bytes\n");
}

// A script whose reading fails after its first line, as a device error would.
class FailingScript : public std::streambuf {
public:
    // The readable range leaves out the terminating zero: 10 - 1 = 9 characters, the text "frames
    // 1\n". The array already has its content here, since member initialisers run before the
    // constructor's body.
    FailingScript() { setg(text_, text_, text_ + sizeof text_ - 1); }

protected:
    // Called once the nine characters are used up. An istream's read functions catch the throw and
    // set badbit, so the reader meets a failed stream and not an ordinary end of file.
    int_type underflow() override { throw std::ios_base::failure("device error"); }

private:
    // Ten is nine characters plus the zero. The array is not const because setg takes plain char
    // pointers.
    char text_[10] = "frames 1\n";
};

TEST_F(Driver, AScriptThatFailsPartWayIsABadScriptAfterWhatWasRead) {
    FailingScript failing;
    std::istream in(&failing);
    std::ostringstream out, err;
    HeadlessHost host(game.engine());
    EXPECT_EQ(QaDriver(host, out, err).run(in, "test.txt"), 2);
    // There is no line number in this message, as the fault lies with the script as a whole and
    // not with one of its lines.
    EXPECT_EQ(err.str(), "test.txt: cannot be read to its end\n");
    // The line that arrived before the failure has been run, hence one frame.
    EXPECT_EQ(game.engine().time().frame(), 1u);

    std::istringstream broken("frames 1\n");  // already failed before the driver reads it
    // With badbit set beforehand nothing can be read, so the frame count further down is still the
    // 1 from the first half.
    broken.setstate(std::ios::badbit);
    // The same stream is used again; without clearing it the first message would stand in front of
    // the second.
    err.str("");
    EXPECT_EQ(QaDriver(host, out, err).run(broken, "test.txt"), 2);
    EXPECT_EQ(err.str(), "test.txt: cannot be read to its end\n");
    EXPECT_EQ(game.engine().time().frame(), 1u);
}

TEST_F(Driver, ControlBytesInMessagesAreEscaped) {
    using namespace std::string_literals;
    // The script is a std::string because one row holds a zero byte, which the s suffix keeps:
    // "frames 1\0x"s passes on the x after the zero, where a plain C string would end at it. The
    // press row ends in \r\n, and its \r must be dropped as part of the line ending, not shown as
    // an escaped byte. In the last row the tab separates words, and \x02 is the argument.
    const struct {
        std::string script;
        const char* error;
    } cases[] = {
        {"bo\x01gus\x1b[31m", "test.txt:1: unknown command \"bo\\x01gus\\x1b[31m\""},
        {"frames 1\0x"s, "test.txt:1: frames: N must be a whole number from 0 to 5184000, not \"1\\x00x\""},
        {"press Ti\x7ftle\r\n", "test.txt:1: press: no live object is named \"Ti\\x7ftle\""},
        {"click Add\t\x02", "test.txt:1: click: no live button is bound to Add with \\x02"},
    };
    for (const auto& c : cases) {
        // The trace is escaped as well, so a failing row does not send raw control bytes to the
        // terminal.
        SCOPED_TRACE(escape_control_bytes(c.script));
        EXPECT_EQ(run(c.script).err, std::string(c.error) + "\n");
    }
}

TEST_F(Driver, LoadingAMissingSceneIsABadCommandAndKeepsTheScene) {
    const ScriptRun r = run("load Missing\n");
    EXPECT_EQ(r.exit_code, 2);
    // The command and the scene's name are all that is checked here; the exact wording between
    // them is left open.
    EXPECT_NE(r.err.find("test.txt:1: load: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Missing"), std::string::npos) << r.err;
    // The running scene is given up only once the new one can be loaded, so a failed load leaves
    // the game playable.
    EXPECT_EQ(game.engine().scene_name(), "MainMenu");
    // Shown once: the script error, not a log line of the same fault besides.
    for (const auto& line : game.engine().log().tail(Log::kKeptLines))
        EXPECT_EQ(line.find("Missing"), std::string::npos) << line;
}

TEST_F(Driver, AScriptThatCannotBeReadIsABadScript) {
    THARVOS_NOT_ON_WEB("node's file layer reads a folder as an empty file");
    std::ifstream folder(game.dir());  // opens, but reading a folder fails
    std::ostringstream out, err;
    HeadlessHost host(game.engine());
    // The name is shown as it was passed in, and the exit code is the one for a bad script.
    EXPECT_EQ(QaDriver(host, out, err).run(folder, "scripts/"), 2);
    EXPECT_EQ(err.str(), "scripts/: cannot be read to its end\n");
}

TEST_F(Driver, NothingAfterAFailingLineRuns) {
    // The frame count is 0 at this point, so the second line fails with exit code 1, the output of
    // the first stays and the third is not reached.
    const ScriptRun r = run("echo before\nexpect frame == 5\necho after\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "before\n");
}

TEST_F(Driver, QuitEndsTheScriptSuccessfully) {
    EXPECT_EQ(run("echo a\nquit\necho b\n").out, "a\n");
    // The game ending itself counts as success too: the driver notices it before the next line and
    // returns 0, so "never" is not printed.
    const ScriptRun r = run("call DriverProbe.Quit\necho never\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(Driver, FramesAndSecondsStepWholeFixedFrames) {
    // 0.1 s is six frames even though 0.1 * 60 is a hair over 6 in binary; 0.01 s rounds up.
    const ScriptRun r = run(
        "frames 3\nexpect frame == 3\nseconds 0.1\nexpect frame == 9\nseconds 0.01\nexpect frame == 10\n"
        "frames 0\nseconds 0\nexpect frame == 10\n");
    // The count goes 3, then 3 + 6 = 9, then 9 + 1 = 10. 0.01 s is 0.6 of a frame and still costs
    // a whole one, while zero seconds must cost none.
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(Driver, ClickPressAndCallReachTheBoundOperations) {
    // The count runs 1, 1 + 5 = 6, then 6 + 1 + 5 = 12 after the two presses, and 12 - 2 = 10
    // after the call. Greet's argument is the rest of the line with its inner spaces kept, so
    // "hello   there" arrives with all three. A press accepts the bare name as well as the full
    // path.
    const ScriptRun r = run(
        "click Add\n"                 // the first button in creation order: Plus1
        "expect statics.DriverProbe.count == 1\n"
        "click DriverProbe.Add 5\n"   // qualified, and picked by its argument
        "expect statics.DriverProbe.count == 6\n"
        "press Plus1\n"
        "press Canvas/Plus5\n"
        "expect statics.DriverProbe.count == 12\n"
        "call DriverProbe.Add -2\n"
        "call DriverProbe.Greet hello   there\n"
        "expect statics.DriverProbe == {\"count\": 10, \"greeting\": \"hello   there\", \"speed\": 0,"
        " \"key_frames\": 0, \"fire_frames\": 0, \"axis\": 0}\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// Buttons with a box are clicked through the UI's dispatch, at their centre; a tap is a click
// at a point of the screen, in pixels.
constexpr const char* kTouch = R"({"objects": [
    {"name": "Probe", "components": [{"type": "DriverProbe"}]},
    {"name": "Canvas", "components": [{"type": "UiRect", "stretch": true}], "children": [
        {"name": "Left", "components": [{"type": "UiRect", "anchor": [0, 0.5], "offset": [100, 0], "size": [100, 100]},
            {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Probe", "call": "DriverProbe.Add", "arg": 1}]}],
         "children": [{"name": "Label", "components": [{"type": "UiRect", "stretch": true}, {"type": "Text", "text": "L"}]}]},
        {"name": "Right", "components": [{"type": "UiRect", "anchor": [1, 0.5], "offset": [-100, 0], "size": [100, 100]},
            {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Probe", "call": "DriverProbe.Add", "arg": 10}]}]},
        {"name": "Under", "components": [{"type": "UiRect", "size": [100, 100]},
            {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Probe", "call": "DriverProbe.Add", "arg": 100}]}]},
        {"name": "Cover", "components": [{"type": "UiRect", "size": [300, 300]}, {"type": "Image"}]},
        {"name": "Offside", "components": [{"type": "UiRect", "anchor": [1, 0.5], "offset": [120, 0], "size": [100, 100]},
            {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Probe", "call": "DriverProbe.Add", "arg": 1000}]}]},
        {"name": "Bare", "components": [
            {"type": "Button", "onClick": [{"target": "Probe", "call": "DriverProbe.Add", "arg": 5}]}]}
    ]}
]})";

TEST_F(Driver, PressClickAndTapReachButtonsAsAFingerWould) {
    // Places follow from the anchors on the 1280x720 screen. Left sits 100 from the left edge at
    // half height, so its centre is (100, 360), and Right is at (1280 - 100, 360) = (1180, 360).
    // Under and Cover share the centre (640, 360), and Cover comes later among the children, so it
    // lies on top and takes the tap.
    game.write_scene("Touch", kTouch);
    const ScriptRun r = run(
        "load Touch\n"
        "press Left\n"              // through its label, which takes no touches
        "click Add 10\n"            // Right
        "press Bare\n"              // no box: by name only
        "expect statics.DriverProbe.count == 16\n"
        "tap 100 360\n"             // Left
        "tap 640 360\n"             // the cover over Under: nothing
        "tap 1180 360\n"            // Right
        "tap 5 5\n"                 // nothing there
        "expect statics.DriverProbe.count == 27\n"
        "screen 2340 1080\n"        // 19.5:9: the canvas is 1560x720 at 1.5 pixels a unit
        "tap 150 540\n"             // Left
        "tap 2190 540\n"            // Right, still 100 units from the right edge
        "press Right\n"
        "expect statics.DriverProbe.count == 48\n");
    // The first three lines add 1 + 10 + 5 = 16, and the taps add 1 for Left and 10 for Right,
    // making 27. On 2340x1080 the scale is 1080 / 720 = 1.5, so Left moves to (150, 540) and Right
    // to ((1560 - 100) * 1.5, 540) = (2190, 540). Those two taps and the last press add 1 + 10 +
    // 10, which gives 48.
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// Offside is anchored to the right edge and shifted 120 further, so its centre is at 1280 + 120 =
// 1400. Its box begins at 1350, entirely off the screen. The same covered button is tried through
// both `press` and `click`, as both go by its centre.
const BadScript kBadTouches[] = {
    {"press Under", 2, "test.txt:1: press: button \"Canvas/Under\" is covered by \"Canvas/Cover\" at (640, 360)"},
    {"click Add 100", 2, "test.txt:1: click: button \"Canvas/Under\" is covered by \"Canvas/Cover\" at (640, 360)"},
    {"press Offside", 2, "test.txt:1: press: button \"Canvas/Offside\" is off the screen at (1400, 360)"},
    {"tap 1281 10", 2, "test.txt:1: tap: (1281, 10) is off the 1280x720 screen"},
    {"tap 10 -0.5", 2, "test.txt:1: tap: (10, -0.5) is off the 1280x720 screen"},
    {"tap x 10", 2, "test.txt:1: tap: X must be a number, not \"x\""},
    {"tap 5", 2, "test.txt:1: tap: usage: tap X Y"},
    {"screen 0 720", 2, "test.txt:1: screen: WIDTH and HEIGHT must be 1 to 16384 pixels, not 0 and 720"},
    {"screen wide 720", 2, "test.txt:1: screen: WIDTH must be a 32-bit whole number, not \"wide\""},
};

TEST_F(Driver, CoveredButtonsAndTapsOffTheScreenAreBadCommands) {
    game.write_scene("Touch", kTouch);
    for (const BadScript& c : kBadTouches) {
        SCOPED_TRACE(c.script);
        // The fixture starts in MainMenu, so the touch scene has to be loaded first; loading it
        // again for each row gives every row the same start.
        ASSERT_EQ(game.engine().load_now("Touch"), "");
        const ScriptRun r = run(c.script);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.err, std::string(c.error) + "\n");
    }
    // Loading a scene does not reset process-wide fields, so one check after the loop catches a
    // click that slipped through in any row.
    EXPECT_EQ(DriverProbe::count, 0);
}

TEST_F(Driver, KeyTapHoldsTheKeyForExactlyOneFrame) {
    // The tap is seen in one frame, and holding P for three more makes 4; the two frames after
    // `key up` add nothing. An axis name may hold spaces, so the last word is the value and "Move
    // X" the name. Before the relaunch P is held again: the relaunch clears key_frames, and had
    // the key survived, the two frames after it would have made it 2.
    const ScriptRun r = run(
        "key tap P\nframes 2\nexpect statics.DriverProbe.key_frames == 1\n"
        "key down P\nframes 3\nkey up P\nframes 2\nexpect statics.DriverProbe.key_frames == 4\n"
        "input hold Fire\nframes 2\ninput release Fire\nframes 1\nexpect statics.DriverProbe.fire_frames == 2\n"
        "input axis Move X -0.5\nframes 1\nexpect statics.DriverProbe.axis == -0.5\n"
        // What was held before a relaunch does not reach the new process.
        "key down P\nrelaunch\nframes 2\nexpect statics.DriverProbe.key_frames == 0\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(Driver, InputSourceChoosesWhoTheDriverWritesAs) {
    // Two sources hold Fire: one letting go keeps it held.
    const ScriptRun r = run(
        "input source keyboard\ninput hold Fire\ninput source controller\ninput hold Fire\ninput release Fire\n"
        "frames 2\nexpect statics.DriverProbe.fire_frames == 2\n"
        "input source keyboard\ninput release Fire\nframes 1\nexpect statics.DriverProbe.fire_frames == 2\n");
    // Had the controller's release let go for both, the first two frames would have counted 0
    // instead of 2. Once the keyboard lets go as well, the third frame adds nothing.
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(Driver, PointersGoDownMoveAndUpByIdInScreenPixels) {
    // Both pointers have the id 4 and are still separate, because a pointer is known by its source
    // and id together. The first belongs to the driver, which is the source before any `input
    // source` line. The second belongs to touch, and switching the source back lets the driver
    // move and lift its own pointer without touching the other.
    const ScriptRun r = run(
        "pointer down 4 100 200\ninput source touch\npointer down 4 1 2\nframes 1\n"
        "pointer move 4 110.5 210\ninput source driver\npointer move 4 120 220\npointer up 4\nframes 1\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto& pointers = game.engine().input().pointers();
    // The lifted pointer is still listed: the frame that sees the release has to be able to find
    // it.
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].source, InputSource::Driver);
    EXPECT_EQ(pointers[0].position, Vec2(120.0f, 220.0f));
    EXPECT_TRUE(pointers[0].released && !pointers[0].down);
    EXPECT_EQ(pointers[1].source, InputSource::Touch);
    EXPECT_EQ(pointers[1].id, 4);
    EXPECT_EQ(pointers[1].position, Vec2(110.5f, 210.0f));
    // `pressed` holds in the frame a pointer goes down. This one went down a frame earlier, so it
    // is down but no longer pressed.
    EXPECT_TRUE(pointers[1].down && !pointers[1].pressed);
}

TEST_F(Driver, PrefsAreSetReadAndCleared) {
    // A text value is the rest of the line, so the two spaces in "two  words" stay. `pref set
    // empty text` without a value stores an empty text, which is not the same as a missing key.
    const ScriptRun r = run(
        "pref set cash int 500\npref set name text two  words\npref set empty text\n"
        "pref get cash\npref get name\npref get empty\npref get absent\n"
        "expect prefs == {\"cash\": 500, \"name\": \"two  words\", \"empty\": \"\"}\n"
        "pref clear\npref get cash\nexpect prefs == {}\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Values print as JSON, so texts carry quotes. The first null is the key that was never set,
    // the second is cash after the clear.
    EXPECT_EQ(r.out, "500\n\"two  words\"\n\"\"\nnull\nnull\n");
}

TEST_F(Driver, SetValuesAreJsonWhenTheyReadAsJsonElseText) {
    // "good morning" does not read as JSON and is taken as plain text, while "7" in quotes is a
    // JSON text and fits the greeting. The speed is a float: 0.3 stored as one and widened to
    // double is about 0.300000012, so without the short spelling the comparison with 0.3 would
    // fail.
    const ScriptRun r = run(
        "set DriverProbe.count 42\nset DriverProbe.greeting good morning\nset DriverProbe.speed 0.3\n"
        "set DriverProbe.greeting \"7\"\n"
        // Float fields show their own shortest spelling, and numbers compare by value.
        "expect statics.DriverProbe.speed == 0.3\nexpect statics.DriverProbe.count == 42.0\n"
        "expect statics.DriverProbe.greeting == \"7\"\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(run("set DriverProbe.greeting 7").exit_code, 2);  // 7 is a number, the field a text
}

TEST_F(Driver, StatePrintsOneLineWithEveryTopLevelMember) {
    const ScriptRun r = run("state\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The first newline must be the last character, which means exactly one line, and a finished
    // one.
    ASSERT_EQ(r.out.find('\n'), r.out.size() - 1);
    const auto state = nlohmann::json::parse(r.out);
    // The members must be there, but others may be too: one added to the state does not fail this
    // test until it is listed here.
    for (const char* member : {"scene", "frame", "time_scale", "clock", "statics", "prefs", "objects", "enemies",
                               "buttons", "log", "opened", "render", "ads", "ad_networks", "notifications"})
        EXPECT_TRUE(state.contains(member)) << member;
}

TEST_F(Driver, StateShowsObjectsAndButtonsAsTheSceneHasThem) {
    // An object can be named by index (objects.0), by its own name (objects.Title) or by its full
    // path (objects.Canvas/Bar). Colours come out as four numbers whichever way the scene wrote
    // them, so "#00FF00" shows as [0, 255, 0, 255] with full alpha. `active` is the object's own
    // switch, while `live` also depends on its parents: HiddenButton is not live because Hidden is
    // inactive.
    const ScriptRun r = run(
        "expect objects.0.path == Probe\n"
        "expect objects.Title == {\"path\": \"Canvas/Title\", \"active\": true, \"live\": true, \"tag\": \"\","
        " \"text\": \"Hello world\", \"color\": [0, 255, 0, 255], \"position\": [1, 2, 3]}\n"
        "expect objects.Canvas/Bar.fill == 0.25\n"
        "expect objects.Bar.color == [255, 0, 0, 128]\n"
        "expect objects.Title.text == Hello world\n"
        "expect objects.HiddenButton.live == false\n"
        "expect objects.Hidden.active == false\n"
        "expect buttons.Plus5.bindings == [{\"op\": \"DriverProbe.Add\", \"arg\": 5}]\n"
        "expect buttons.HiddenButton.live == false\n"
        "expect render == {\"fog\": false, \"sky\": null}\n"
        "expect scene == MainMenu\n"
        "expect time_scale == 1\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

TEST_F(Driver, LoadAndRelaunch) {
    // This shows what survives what. Changing the scene keeps the process-wide count of 9. A
    // relaunch stands for a new process on the same device: it goes back to the menu and resets
    // the count to 0, while the stored pref is still 3.
    const ScriptRun r = run(
        "set DriverProbe.count 9\npref set kept int 3\nload Other\nexpect scene == Other\n"
        "expect statics.DriverProbe.count == 9\nexpect objects.0.path == Lonely\n"
        "relaunch\nexpect scene == MainMenu\nexpect statics.DriverProbe.count == 0\nexpect prefs.kept == 3\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// A relaunch whose menu does not load is one fault, shown once: the script's error line, with
// no log line of its own beside it (the log goes to stderr too).
TEST(DriverRelaunch, AMenuThatDoesNotLoadIsOneErrorLine) {
    // The fixture is not used because its SetUp writes a MainMenu scene, and this game must have
    // none. The statics it would have reset are therefore reset by hand.
    Registry::global().reset_statics();
    testing::TempGame game;
    game.write_scene("Other", R"({"objects": [{"name": "Lonely"}]})");
    ASSERT_EQ(game.load("Other"), "");
    std::istringstream in("relaunch\n");
    std::ostringstream out, err;
    HeadlessHost host(game.engine());
    EXPECT_EQ(QaDriver(host, out, err).run(in, "test.txt"), 2);
    const std::string shown = err.str();
    // The start of the line must be the script's own error; the wording after it is left open,
    // apart from naming the scene that is missing.
    EXPECT_TRUE(shown.starts_with("test.txt:1: relaunch: ")) << shown;
    EXPECT_NE(shown.find("MainMenu"), std::string::npos) << shown;
    // One newline means one line, so the fault is not reported a second time on stderr.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
    for (const auto& line : game.engine().log().tail(Log::kKeptLines))
        EXPECT_EQ(line.find("MainMenu"), std::string::npos) << line;
}

TEST_F(Driver, ClockMovesTheDeviceClockFromItsFixedStart) {
    // From noon on 1 January, 30 hours lead to 18:00 on the 2nd. Then -2h gives 16:00, +15m gives
    // 16:15, +90s gives 16:16:30, and a day more makes it the 3rd. The two `clock set` lines are
    // the exact ends of the range and must be accepted. Twice 40000 days from 1970 stays below the
    // upper end.
    const ScriptRun r = run(
        "expect clock == 2026-01-01T12:00:00Z\n"
        "seconds 5\nexpect clock == 2026-01-01T12:00:00Z\n"  // a replayable run's clock stands still
        "clock +30h\nexpect clock == 2026-01-02T18:00:00Z\n"
        "clock -2h\nclock +15m\nclock +90s\nclock +1d\nexpect clock == 2026-01-03T16:16:30Z\n"
        "clock set 2199-12-31T23:59:59Z\nexpect clock == 2199-12-31T23:59:59Z\n"
        "clock set 1970-01-01T00:00:00Z\nexpect clock == 1970-01-01T00:00:00Z\n"
        "clock +40000d\nclock +40000d\nexpect clock == 2189-01-12T00:00:00Z\n"
        "relaunch\nexpect clock == 2189-01-12T00:00:00Z\n");  // the device keeps its time
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

// clock_after is where the clock must stand once the script has stopped, including any moves made
// before the failing line.
struct ClockCase {
    const char* script;
    const char* error;  // before the range, which every such error names
    const char* clock_after;
};

// In the three-step row the first two moves count, 60000 days from 2026 reaching April 2190, and
// just the third is refused. The -20455d row misses narrowly: the start is noon on day 20454 after
// 1970-01-01, so it would land half a day before the range. The amount 18446744073709551615 is the
// largest unsigned 64-bit number; read as a signed one it would be -1, so it must be refused and
// not turned into a small step the other way.
const ClockCase kClockOutOfRange[] = {
    {"clock set 9999-12-31T23:59:59Z",
     "test.txt:1: clock set: 9999-12-31T23:59:59Z is outside the device clock's range", "2026-01-01T12:00:00Z"},
    {"clock set 0000-01-01T00:00:00Z",
     "test.txt:1: clock set: 0000-01-01T00:00:00Z is outside the device clock's range", "2026-01-01T12:00:00Z"},
    {"clock set 2200-01-01T00:00:00Z",
     "test.txt:1: clock set: 2200-01-01T00:00:00Z is outside the device clock's range", "2026-01-01T12:00:00Z"},
    {"clock +106751d\nclock +106751d", "test.txt:1: clock: +106751d would take the device clock outside its range",
     "2026-01-01T12:00:00Z"},
    {"clock +30000d\nclock +30000d\nclock +30000d",
     "test.txt:3: clock: +30000d would take the device clock outside its range", "2190-04-11T12:00:00Z"},
    {"clock -20455d", "test.txt:1: clock: -20455d would take the device clock outside its range",
     "2026-01-01T12:00:00Z"},
    {"clock +18446744073709551615s",
     "test.txt:1: clock: +18446744073709551615s would take the device clock outside its range", "2026-01-01T12:00:00Z"},
    {"clock -18446744073709551615d",
     "test.txt:1: clock: -18446744073709551615d would take the device clock outside its range", "2026-01-01T12:00:00Z"},
};

TEST_F(Driver, ClockMovesOutOfItsRangeAreBadCommandsThatLeaveItAsItWas) {
    for (const ClockCase& c : kClockOutOfRange) {
        SCOPED_TRACE(c.script);
        // The rows share one engine, and one of them leaves the clock in 2190, so it goes back to
        // the start each time.
        ASSERT_TRUE(game.engine().clock().set(kReplayClockStart));
        const ScriptRun r = run(c.script);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_EQ(r.err, std::string(c.error) + ", 1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z\n");
        // A second script reads the clock, since the first stopped at its error. dump() adds the
        // JSON quotes that `state` prints around a text.
        EXPECT_EQ(run("state clock").out, nlohmann::json(c.clock_after).dump() + "\n");
    }
}

// A host of another kind (as the desktop one will be): the driver needs nothing else.
class CountingHost final : public Host {
public:
    explicit CountingHost(Engine& engine) : engine_(engine) {}
    Engine& engine() override { return engine_; }
    // This host runs 30 frames to the second where the headless one runs 60. `seconds 1` giving 30
    // frames shows that the driver leaves the conversion to its host. The cast drops a fraction of
    // a frame.
    void run_seconds(double seconds) override { run_frames(static_cast<uint64_t>(seconds * 30.0)); }
    int pumped = 0, drawn = 0, presented = 0;

protected:
    // pump_events, draw and present do nothing but count, so a test can see that each happens once
    // per frame.
    void pump_events() override { ++pumped; }
    double frame_seconds() override { return 1.0 / 30.0; }
    void draw() override { ++drawn; }
    void present() override { ++presented; }

private:
    // A reference only: the engine must outlive the host, as the fixture's does.
    Engine& engine_;
};

TEST_F(Driver, RunsOnAnyHost) {
    CountingHost host(game.engine());
    std::istringstream in("frames 2\nseconds 1\nkey tap P\nframes 1\nexpect statics.DriverProbe.key_frames == 1\n");
    std::ostringstream out, err;
    EXPECT_EQ(QaDriver(host, out, err).run(in, "test.txt"), 0) << err.str();
    // Two frames, 30 for the second at this host's rate, one that `key tap` steps by itself and
    // one more. The tap's own frame is the one that saw the key, so key_frames stays 1 after the
    // last.
    EXPECT_EQ(host.pumped, 2 + 30 + 1 + 1);
    EXPECT_EQ(host.drawn, host.pumped);
    EXPECT_EQ(host.presented, host.pumped);
}

TEST(StatePath, WalksMembersIndexesAndObjectPaths) {
    // A small document made by hand, so the path rules are tested without an engine or a scene.
    const auto state = nlohmann::json::parse(R"({
        "prefs": {"cash": 500},
        "objects": [{"path": "Canvas/Completepanel", "live": false}, {"path": "Player", "live": true}],
        "log": ["a", "b"]})");
    // The two pointers encode three outcomes: a value means the path is found, no value with an
    // error text means it fails with that text, and no value with an empty error means the path
    // leads to the document itself.
    struct Case {
        const char* path;
        const char* value;  // JSON, or null when the path leads nowhere
        const char* error;
    };
    // Negative indexes count from the end: with two entries, -1 is "b", -2 is "a" and -3 is
    // outside. An object is found by its full path or its last part as a whole, so "Completepanel"
    // matches and "Panel" does not. An error names the part already walked: stepping on from the
    // number at prefs.cash is reported there, and a failure at the very start says "the state".
    const Case cases[] = {
        {"prefs.cash", "500", ""},
        {"log.1", "\"b\"", ""},
        {"log.-1", "\"b\"", ""},
        {"log.-2", "\"a\"", ""},
        {"objects.1.live", "true", ""},
        {"objects.Completepanel.live", "false", ""},
        {"objects.Canvas/Completepanel.path", "\"Canvas/Completepanel\"", ""},
        {"", nullptr, ""},  // the whole document
        {"prefs.gems", nullptr, "prefs: no member \"gems\""},
        {"log.2", nullptr, "log: index 2 is outside the 2 entries"},
        {"log.-3", nullptr, "log: index -3 is outside the 2 entries"},
        {"objects.Panel", nullptr, "objects: no entry with the path \"Panel\""},
        {"prefs.cash.more", nullptr, "prefs.cash: cannot step into number with \"more\""},
        {"prefs..cash", nullptr, "prefs: empty step in the path"},
        {"prefs.", nullptr, "prefs: empty step in the path"},
        {"nope", nullptr, "the state: no member \"nope\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const nlohmann::json* got = walk_state_path(state, c.path, error);
        if (c.value) {
            // An ASSERT, because the next line follows the pointer.
            ASSERT_NE(got, nullptr) << error;
            EXPECT_EQ(*got, nlohmann::json::parse(c.value));
        } else if (*c.error) {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(error, c.error);
        } else {
            // The address is compared, not the content: the walk returns a pointer into the
            // document and no copy, so the document must outlive the result.
            EXPECT_EQ(got, &state);
        }
    }
}

TEST(CommandLineOptions, ReadsEveryOptionInBothSpellings) {
    // The two spellings are mixed on purpose, `--seed=42` beside `--data-dir /tmp/d`, so both are
    // read within one command line.
    const auto r = parse_command_line({"--headless", "--script", "play.txt", "--seed=42", "--data-dir", "/tmp/d",
                                       "--assets=/tmp/a", "--quiet"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.script, "play.txt");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.data_dir, "/tmp/d");
    EXPECT_EQ(r.options.assets_dir, "/tmp/a");
    EXPECT_TRUE(r.options.quiet);
    // The field is an optional, so "not given" stays different from `--frames 0`.
    EXPECT_FALSE(r.options.frames);
    // Parsed on its own because --frames and --script exclude each other.
    EXPECT_EQ(parse_command_line({"--frames", "10"}).options.frames, 10u);
    // Also a line of its own: --autoplay, --map and --stage cannot stand beside --script, and
    // --map and --stage need each other.
    const auto autoplay = parse_command_line({"--autoplay", "--map", "3", "--stage=11"});
    ASSERT_EQ(autoplay.error, "");
    EXPECT_TRUE(autoplay.options.autoplay);
    EXPECT_EQ(autoplay.options.map, 3);
    EXPECT_EQ(autoplay.options.stage, 11);
    const auto window = parse_command_line({"--window=960x720", "--screenshot", "a.png", "--after", "2.5", "--touch"});
    EXPECT_EQ(window.error, "");
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(window.options.window, (std::pair{960, 720}));
    EXPECT_EQ(window.options.after, 2.5);
    EXPECT_TRUE(window.options.touch);
}

TEST(CommandLineOptions, BadValuesGetOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Some rows look alike but fail for different reasons. `--data-dir` has no value at all,
    // `--assets=` has an empty one, and "10x10" is well formed but below the smallest size of 64,
    // though it gets the same message as "800". The later rows hold valid values that do not go
    // together, such as --after without --screenshot or a window option beside --headless.
    const Case cases[] = {
        {{"--seed", "-1"}, "--seed: expected a whole number >= 0, got \"-1\""},
        {{"--seed=12abc"}, "--seed: expected a whole number >= 0, got \"12abc\""},
        {{"--frames", ""}, "--frames: expected a whole number >= 0, got \"\""},
        {{"--data-dir"}, "--data-dir: needs a value (DIR)"},
        {{"--assets="}, "--assets: expected a value, got an empty one"},
        {{"--quiet=yes"}, "--quiet: takes no value"},
        {{"--windowed"}, "--windowed: unknown option (see --help)"},
        {{"--window", "800"}, "--window: expected WIDTHxHEIGHT, each 64 to 16384, got \"800\""},
        {{"--window", "10x10"}, "--window: expected WIDTHxHEIGHT, each 64 to 16384, got \"10x10\""},
        {{"--window=800x600x2"}, "--window: expected WIDTHxHEIGHT, each 64 to 16384, got \"800x600x2\""},
        {{"--measure", "-1"}, "--measure: expected seconds from 0 to 86400, got \"-1\""},
        {{"--measure", "nan"}, "--measure: expected seconds from 0 to 86400, got \"nan\""},
        {{"--screenshot", "a.png", "--after", "1s"}, "--after: expected seconds from 0 to 86400, got \"1s\""},
        {{"--after", "1"}, "--after: only with --screenshot"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot: needs the window, not --headless"},
        {{"--headless", "--measure", "2"}, "--measure: needs the window, not --headless"},
        {{"--measure", "2", "--screenshot", "a.png"}, "--measure: cannot be combined with --screenshot"},
        {{"play.txt"}, "\"play.txt\": unexpected argument (see --help)"},
        {{"--script", "-", "--frames", "5"}, "--frames: cannot be combined with --script (the script says how long to run)"},
        {{"--map", "4", "--stage", "1"}, "--map: expected a whole number from 1 to 3, got \"4\""},
        {{"--map", "1", "--stage", "0"}, "--stage: expected a whole number from 1 to 100, got \"0\""},
        {{"--stage", "x"}, "--stage: expected a whole number from 1 to 100, got \"x\""},
        {{"--map", "2"}, "--map: needs --stage S too"},
        {{"--stage", "2"}, "--stage: needs --map M too"},
        {{"--autoplay", "--script", "-"},
         "--autoplay: cannot be combined with --script (the script's `autoplay on` hands over)"},
        {{"--map", "1", "--stage", "1", "--script", "-"},
         "--map: cannot be combined with --script (the script's `autoplay on` hands over)"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_command_line(c.args).error, c.error);
}

TEST(CommandLineOptions, HelpListsEveryOption) {
    const std::string help = command_line_help();
    // Each entry includes the name of the option's value, so renaming FILE or DIR in the help
    // shows up here as well. The list is kept by hand: a new option must be added to be checked.
    for (const char* option : {"--headless", "--script FILE", "--seed N", "--data-dir DIR", "--assets DIR", "--quiet",
                               "--frames N", "--autoplay", "--map M", "--stage S", "--screenshot FILE",
                               "--after SECONDS", "--measure SECONDS", "--window WxH", "--touch", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The help also has to explain exit codes; this one stands for the code without a display.
    EXPECT_NE(help.find("3 no display"), std::string::npos) << help;
}

}  // namespace

}  // namespace tharvos
