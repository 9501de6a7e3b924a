// The input mapping file: the shipped one reads and binds only names the controls ask for; a
// broken one is one line naming the file and the place, and the game plays on without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/input/input_map.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// Checks the mapping at three depths: the shipped file against the names the controls read, the
// parser on good and broken text, and an engine started on files written into a temporary game.
// The parser gives back a map, or nothing plus an error text, and the tests compare that text
// whole. The engine cases then follow one mapping from disk through the log to the Jump button,
// including the player's own file, which takes the place of the game's when it reads well.
const std::string kShippedMap = std::string(THARVOS_ASSETS_DIR) + "/config/input.json";

// Every name the player's controls read: what a mapping may bind to.
std::set<std::string> control_names() {
    // Written out by hand, so a control that reads a new name needs its entry here before the
    // shipped mapping may bind to it. Names are matched exactly, spaces and capitals included.
    std::set<std::string> names = {
        "Left", "Right", "Forward", "Back", "Joystick Move X", "Joystick Move Y", "Joystick Look X",
        "Joystick Look Y", "Mouse X", "Mouse Y", "Xbox R Trigger", "Fire", "Xbox L Trigger", "Zoom", "Xbox Dpad X",
        "Xbox Dpad Y", "Mouse Scroll Wheel", "Reload", "Fire Mode", "Jump", "Crouch", "Prone", "Sprint",
        "Lean Left", "Lean Right", "Use", "Toggle Camera", "Throw Grenade", "Melee Attack", "Toggle Flashlight",
        "Holster Weapon", "Drop Weapon", "Bullet Time", "Toggle Deadzone Aiming", "Help", "Main Menu", "Pause",
        "Select Next Weapon", "Select Previous Weapon", "Select Next Grenade"};
    // Adds "Select Weapon 0" up to "Select Weapon 9", both ends included.
    for (int n = 0; n <= 9; ++n) names.insert("Select Weapon " + std::to_string(n));
    return names;
}

TEST(InputMap, TheShippedMappingBindsOnlyNamesTheControlsRead) {
    std::string error;
    const auto map = read_input_map(kShippedMap, error);
    ASSERT_TRUE(map) << error;
    // Without this an empty mapping would pass, as the loop below would have nothing to check.
    EXPECT_FALSE(map->bindings.empty());
    const auto names = control_names();
    for (const InputBinding& b : map->bindings) EXPECT_TRUE(names.contains(b.name)) << b.physical << " -> " << b.name;
    // Smoothing is listed apart from the bindings, so a misspelt axis there would go unnoticed if
    // only the bindings were checked.
    for (const auto& [name, smoothing] : map->smoothing) EXPECT_TRUE(names.contains(name)) << name;
}

// Three physical inputs give four bindings, because "S" holds a list of two. A key's factor comes
// from "value", a stick's from "scale", and it is 1 when neither is given.
TEST(InputMap, BindingsKeepTheirKindTargetAndFactor) {
    std::string error;
    const auto map = parse_input_map(R"({
        "smoothing": {"Move": {"gravity": 4, "snap": true}},
        "bindings": {"S": [{"axis": "Move", "value": -1}, {"button": "Back"}],
                     "Pad Left Stick Y": {"axis": "Move", "scale": -0.5},
                     "Mouse Wheel": {"axis": "Wheel"}}})",
                                     "input.json", error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->bindings.size(), 4u);  // objects read in name order
    // Compares all five fields in one answer, so a failure names the binding by its line but not
    // the field that differs.
    const auto is = [](const InputBinding& b, const char* physical, PhysicalKind kind, InputBinding::Target target,
                       const char* name, float factor) {
        return b.physical == physical && b.kind == kind && b.target == target && b.name == name && b.factor == factor;
    };
    using T = InputBinding::Target;
    EXPECT_TRUE(is(map->bindings[0], "Mouse Wheel", PhysicalKind::Motion, T::Axis, "Wheel", 1.0f));
    EXPECT_TRUE(is(map->bindings[1], "Pad Left Stick Y", PhysicalKind::Axis, T::Axis, "Move", -0.5f));
    // The two bindings of "S" keep the order they have in the list: the axis first, then the
    // button.
    EXPECT_TRUE(is(map->bindings[2], "S", PhysicalKind::Switch, T::Axis, "Move", -1.0f));
    EXPECT_TRUE(is(map->bindings[3], "S", PhysicalKind::Switch, T::Button, "Back", 1.0f));
    ASSERT_EQ(map->smoothing.size(), 1u);
    const AxisSmoothing& s = map->smoothing[0].second;
    EXPECT_EQ(map->smoothing[0].first, "Move");
    EXPECT_TRUE(s.gravity == 4.0f && s.sensitivity == 3.0f && s.snap);  // sensitivity as by default
}

struct BrokenMap {
    const char* what;
    const char* text;
    const char* error;  // the whole line
};

// Each text has one fault, and the expected line names the file, then the place, then the reason.
// The place is a line and column where the text is not JSON, and a section or binding name where
// it is. Which factor key is allowed depends on the input's kind: "scale" is unknown on the key W,
// "value" on a stick. Entries of a list count from 0, so "entry 1" is the second. The malformed
// JSON lines quote the JSON parser's own wording and change if that does.
const BrokenMap kBrokenMaps[] = {
    {"malformed JSON", "{\"bindings\": {\n  \"W\": {\"button\": \"Jump\"},\n}}",
     "input.json: line 3, column 1: malformed JSON (syntax error while parsing object key - unexpected '}'; "
     "expected string literal)"},
    {"empty", "", "input.json: line 1, column 1: malformed JSON (syntax error while parsing value - unexpected end "
                  "of input; expected '[', '{', or a literal)"},
    {"not an object", "[]", "input.json: the file must hold one JSON object"},
    {"unknown section", R"({"bind": {}})", "input.json: the file: unknown key \"bind\""},
    {"bindings not an object", R"({"bindings": []})", "input.json: \"bindings\" must be an object"},
    {"unknown key name", R"({"bindings": {"Spcae": {"button": "Jump"}}})",
     "input.json: binding \"Spcae\": no such key, button or axis"},
    {"neither button nor axis", R"({"bindings": {"W": {"value": 1}}})",
     "input.json: binding \"W\": needs one of \"button\" or \"axis\""},
    {"both button and axis", R"({"bindings": {"W": {"button": "Jump", "axis": "Move"}}})",
     "input.json: binding \"W\": needs one of \"button\" or \"axis\""},
    {"an axis holding a button", R"({"bindings": {"Pad Left Stick X": {"button": "Jump"}}})",
     "input.json: binding \"Pad Left Stick X\": an axis cannot hold a button"},
    {"a scale on a key", R"({"bindings": {"W": {"axis": "Move", "scale": 2}}})",
     "input.json: binding \"W\": unknown key \"scale\""},
    {"a value on a stick", R"({"bindings": {"Pad Left Stick X": {"axis": "Move", "value": 1}}})",
     "input.json: binding \"Pad Left Stick X\": unknown key \"value\""},
    {"a value that is not a number", R"({"bindings": {"W": {"axis": "Move", "value": "up"}}})",
     "input.json: binding \"W\": \"value\" must be a number"},
    {"a bad entry in a list", R"({"bindings": {"W": [{"button": "Jump"}, {"axis": 3}]}})",
     "input.json: binding \"W\", entry 1: \"axis\" must be a name"},
    {"an empty name", R"({"bindings": {"W": {"button": ""}}})", "input.json: binding \"W\": \"button\" must be a name"},
    {"an empty list", R"({"bindings": {"W": []}})", "input.json: binding \"W\": the list is empty"},
    {"a target that is not an object", R"({"bindings": {"W": "Jump"}})",
     "input.json: binding \"W\": must be an object with \"button\" or \"axis\""},
    {"smoothing not an object", R"({"smoothing": {"Move": 3}})", "input.json: smoothing \"Move\": must be an object"},
    {"a gravity of 0", R"({"smoothing": {"Move": {"gravity": 0}}})",
     "input.json: smoothing \"Move\": \"gravity\" must be above 0"},
    {"a negative sensitivity", R"({"smoothing": {"Move": {"sensitivity": -3}}})",
     "input.json: smoothing \"Move\": \"sensitivity\" must be above 0"},
    {"snap not true or false", R"({"smoothing": {"Move": {"snap": "yes"}}})",
     "input.json: smoothing \"Move\": \"snap\" must be true or false"},
    {"an unknown smoothing key", R"({"smoothing": {"Move": {"speed": 3}}})",
     "input.json: smoothing \"Move\": unknown key \"speed\""},
};

class BrokenMaps : public ::testing::TestWithParam<BrokenMap> {};

TEST_P(BrokenMaps, AreOneLineNamingTheFileAndThePlace) {
    std::string error;
    // No map may come back at all, not even one holding the entries that were read before the
    // fault.
    EXPECT_FALSE(parse_input_map(GetParam().text, "input.json", error));
    // An exact match, so a second reported problem or a trailing newline would fail too.
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenMaps, ::testing::ValuesIn(kBrokenMaps));

// A game whose assets hold `map` as their mapping file (none when null).
void write_map(const testing::TempGame& game, const char* map) {
    const auto folder = game.dir() / "assets" / "config";
    // Made even when there is no map to write, so the "no mapping file" case is about a missing
    // file and not a missing folder.
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the engine looks for it.
    if (map) std::ofstream(folder / "input.json") << map;
}

// One start of the engine: the files it finds, the single line it may log, and whether Space and
// Enter then hold Jump.
struct StartCase {
    const char* what;
    const char* map;
    const char* own_map;       // the player's input.json in the data folder; null: none
    const char* log_line_end;  // after the path of the file it names; null: nothing logged
    bool own_file_logged;      // the line names the player's file, not the game's
    bool space_jumps;
    bool enter_jumps;
};

constexpr const char* kSpaceJumps = R"({"bindings": {"Space": {"button": "Jump"}}})";
constexpr const char* kEnterJumps = R"({"bindings": {"Enter": {"button": "Jump"}}})";

// A mapping counts as a whole: in the broken one the good Space binding is dropped along with the
// misspelt key, so Space doesn't jump. The player's file replaces the game's bindings and doesn't
// add to them, so with it Enter jumps and Space no longer does. When the player's file is broken
// the game's own bindings return, and the log line names the player's file.
const StartCase kStartCases[] = {
    {"a good mapping", kSpaceJumps, nullptr, nullptr, false, true, false},
    {"a broken mapping", R"({"bindings": {"Space": {"button": "Jump"}, "Spcae": {"button": "Jump"}}})", nullptr,
     ": binding \"Spcae\": no such key, button or axis; no input mapping this run", false, false, false},
    {"no mapping file", nullptr, nullptr, ": not found; no input mapping this run", false, false, false},
    {"the player's own bindings", kSpaceJumps, kEnterJumps, nullptr, false, false, true},
    {"the player's own bindings broken", kSpaceJumps, R"({"bindings": {"Enter": {"button": 3}}})",
     ": binding \"Enter\": \"button\" must be a name; the game's own bindings this run", true, true, false},
    {"the player's own file not JSON", kSpaceJumps, "{",
     ": line 1, column 2: malformed JSON (syntax error while parsing object key - unexpected end of input; "
     "expected string literal); the game's own bindings this run",
     true, true, false},
};

class EngineStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(EngineStart, ReadsTheMappingOrSaysWhyNotAndPlaysOn) {
    testing::TempGame game;
    write_map(game, GetParam().map);
    // Has to be written before the engine is first asked for below, since the mapping is read when
    // the engine starts.
    if (GetParam().own_map) std::ofstream(game.dir() / "input.json") << GetParam().own_map;
    game.write_scene("Start", R"({"objects": [{"name": "Thing"}]})");
    Engine& engine = game.engine();
    // Taken before the scene is loaded, so the lines hold only what starting the engine logged.
    const auto log = engine.log().tail(10);
    const std::string file = GetParam().own_file_logged ? (game.dir() / "input.json").string()
                                                        : (game.dir() / "assets" / "config" / "input.json").string();
    // Comparing with a list of one also proves that nothing else was logged. In the other branch
    // the front line is read only when the check fails, and then the log isn't empty.
    if (GetParam().log_line_end) EXPECT_EQ(log, std::vector<std::string>{file + GetParam().log_line_end});
    else EXPECT_TRUE(log.empty()) << log.front();

    ASSERT_EQ(game.load("Start"), "");
    engine.input().press_key(InputSource::Keyboard, "Space");
    game.frames(1);
    EXPECT_EQ(engine.input().held("Jump"), GetParam().space_jumps);
    EXPECT_TRUE(engine.input().key_pressed("Space"));
    // Space goes up in the same frame in which Enter goes down, so a Jump still held after it can
    // only come from Enter.
    engine.input().release_key(InputSource::Keyboard, "Space");
    engine.input().press_key(InputSource::Keyboard, "Enter");
    game.frames(1);
    EXPECT_EQ(engine.input().held("Jump"), GetParam().enter_jumps);
    EXPECT_TRUE(engine.input().key_pressed("Enter"));  // keys read as keys either way
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineStart, ::testing::ValuesIn(kStartCases));

}  // namespace
}  // namespace tharvos
