// The player's control mapping: frames of named inputs against the fields the framework reads,
// the crosshair over what the view's centre meets, and the grenade operations.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/registry.hpp"
#include "game/controls/input_control.hpp"
#include "platform/fps/player.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

constexpr double k60 = 1.0 / 60.0;
constexpr double k30 = 1.0 / 30.0;

// A player with its view at eye height inside its body, the two crosshairs, and three things to look at: an
// enemy's body ahead, an enemy's hit box to the right, a crate to the left; above is sky.
constexpr const char* kRange = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [
     {"type": "fps::Player"},
     {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
     {"type": "InputControl", "cam": "Player/View", "whiteRectangle": "White", "RedRectangle": "Red"}],
   "children": [{"name": "View", "position": [0, 1.6, 0]}]},
  {"name": "White"},
  {"name": "Red", "active": false},
  {"name": "Zombie", "tag": "uzAIZombie", "position": [0, 1.6, 10], "components": [{"type": "Collider"}]},
  {"name": "Head", "tag": "HitBox", "position": [10, 1.6, 0], "components": [{"type": "Collider", "solid": false}]},
  {"name": "Crate", "position": [-10, 1.6, 0], "components": [{"type": "Collider"}]}
]})";

// What the devices do before one frame: buttons held (every other one up) and axis values
// (every other one 0), whether the player is restarting, and `gr` called before the frame.
struct Frame {
    // The case table fills these by position: held buttons, axes, restarting, gr. An empty `{{},
    // {}}` is a frame with every device at rest.
    std::vector<const char*> held;
    std::vector<std::pair<const char*, float>> axes;
    bool restarting = false;
    bool gr = false;
};

// A field by its public name, and the value expected after the last frame.
struct Expect {
    // Looked up by text in InputControl's field tables, so a name missing there fails the case
    // instead of passing unnoticed.
    const char* field;
    float value;  // a flag: 1 or 0
};

struct ControlsCase {
    const char* what;
    double frame_seconds;
    // Played in order on one fixture. Earlier frames matter because presses and releases depend on
    // the state before; the fields are compared after the last frame.
    std::vector<Frame> frames;
    std::vector<Expect> expect;
};

const ControlsCase kControlsCases[] = {
    {"Left and Right together", k60, {{{"Left", "Right"}, {}}}, {{"moveXButton", 0}, {"moveX", 0}, {"leftHold", 1}}},
    {"Forward and Back together", k60, {{{"Forward", "Back"}, {}}}, {{"moveYButton", 0}, {"moveY", 0}}},
    {"Left alone", k60, {{{"Left"}, {}}}, {{"moveXButton", -1}, {"moveX", -1}}},
    {"Back alone", k60, {{{"Back"}, {}}}, {{"moveYButton", -1}, {"moveY", -1}}},
    {"a move stick inside the dead zone", k60, {{{}, {{"Joystick Move X", 0.19f}}}}, {{"moveX", 0}}},
    {"a move stick on the dead zone's edge", k60, {{{}, {{"Joystick Move X", 0.2f}}}}, {{"moveX", 0}}},
    {"a move stick at full deflection", k60, {{{}, {{"Joystick Move X", 1.0f}}}}, {{"moveX", 1}, {"moveY", 0}}},
    {"a move stick half out", k60, {{{}, {{"Joystick Move Y", 0.6f}}}}, {{"moveY", 0.5f}}},
    {"a stick fully right and the Right button", k60, {{{"Right"}, {{"Joystick Move X", 1.0f}}}},
     {{"moveX", 1}, {"moveXButton", 1}}},
    {"a look stick accelerated into the dead zone", k60, {{{}, {{"Joystick Look X", 0.4f}}}}, {{"lookX", 0}}},
    {"a look stick accelerated past the dead zone", k60, {{{}, {{"Joystick Look X", 0.5f}}}}, {{"lookX", 0.0625f}}},
    {"a look stick at 30 frames a second", k30, {{{}, {{"Joystick Look X", 0.5f}}}}, {{"lookX", 0.375f}}},
    {"a look stick to the left keeps its sign", k60, {{{}, {{"Joystick Look X", -0.5f}}}}, {{"lookX", -0.0625f}}},
    {"mouse motion beside the look stick, unclamped", k60,
     {{{}, {{"Mouse X", 3.0f}, {"Mouse Y", -0.25f}, {"Joystick Look X", 1.0f}}}}, {{"lookX", 4.0f}, {"lookY", -0.25f}}},
    {"a trigger at exactly 0.1", k60, {{{}, {{"Xbox R Trigger", 0.1f}, {"Xbox L Trigger", 0.1f}}}},
     {{"fireHold", 0}, {"zoomHold", 0}}},
    {"a trigger at 0.11 with Fire up", k60, {{{}, {{"Xbox R Trigger", 0.11f}, {"Xbox L Trigger", 0.11f}}}},
     {{"fireHold", 1}, {"zoomHold", 1}, {"firePress", 0}}},
    {"the Fire button without the trigger", k60, {{{"Fire", "Zoom"}, {}}},
     {{"fireHold", 1}, {"firePress", 1}, {"zoomHold", 1}, {"zoomPress", 1}}},
    {"a button held for a second frame is no new press", k60, {{{"Fire", "Use"}, {}}, {{"Fire", "Use"}, {}}},
     {{"fireHold", 1}, {"firePress", 0}, {"useHold", 1}, {"usePress", 0}, {"usePressUp", 0}}},
    {"Use let go", k60, {{{"Use"}, {}}, {{}, {}}}, {{"useHold", 0}, {"usePressUp", 1}}},
    {"the pad held right, first frame", k60, {{{}, {{"Xbox Dpad X", 1.0f}}}},
     {{"xboxDpadRightHold", 1}, {"xboxDpadRightPress", 1}, {"xboxDpadLeftHold", 0}}},
    {"the pad held right for three frames", k60,
     {{{}, {{"Xbox Dpad X", 1.0f}}}, {{}, {{"Xbox Dpad X", 1.0f}}}, {{}, {{"Xbox Dpad X", 1.0f}}}},
     {{"xboxDpadRightHold", 1}, {"xboxDpadRightPress", 0}}},
    {"the pad from left to right with no neutral frame", k60,
     {{{}, {{"Xbox Dpad X", -1.0f}}}, {{}, {{"Xbox Dpad X", 1.0f}}}},
     {{"xboxDpadLeftHold", 0}, {"xboxDpadRightHold", 1}, {"xboxDpadRightPress", 1}, {"xboxDpadLeftPress", 1}}},
    {"the pad back to neutral clears the presses", k60, {{{}, {{"Xbox Dpad X", -1.0f}}}, {{}, {}}},
     {{"xboxDpadLeftHold", 0}, {"xboxDpadLeftPress", 0}, {"xboxDpadRightPress", 0}}},
    {"the pad left again after neutral is a new press", k60,
     {{{}, {{"Xbox Dpad X", -1.0f}}}, {{}, {}}, {{}, {{"Xbox Dpad X", -1.0f}}}},
     {{"xboxDpadLeftHold", 1}, {"xboxDpadLeftPress", 1}}},
    {"the pad up then down, vertically", k60, {{{}, {{"Xbox Dpad Y", 1.0f}}}, {{}, {{"Xbox Dpad Y", -1.0f}}}},
     {{"xboxDpadUpHold", 0}, {"xboxDpadDownHold", 1}, {"xboxDpadDownPress", 1}, {"xboxDpadUpPress", 1}}},
    {"the pad held up for two frames", k60, {{{}, {{"Xbox Dpad Y", 1.0f}}}, {{}, {{"Xbox Dpad Y", 1.0f}}}},
     {{"xboxDpadUpHold", 1}, {"xboxDpadUpPress", 0}}},
    {"gr, then an evaluation with Throw Grenade up", k60, {{{}, {}, false, true}}, {{"grenadeHold", 0}}},
    {"Throw Grenade held", k60, {{{"Throw Grenade"}, {}}}, {{"grenadeHold", 1}}},
    {"restarting while Fire goes down", k60, {{{}, {}}, {{"Fire"}, {}, true}}, {{"fireHold", 0}, {"firePress", 0}}},
    {"restarting keeps a press of the last full evaluation", k60, {{{"Fire", "Jump"}, {}}, {{"Fire"}, {}, true}},
     {{"fireHold", 0}, {"firePress", 1}, {"jumpPress", 1}, {"jumpHold", 1}}},
    {"restarting freezes movement", k60, {{{"Right"}, {}}, {{}, {}, true}}, {{"moveX", 1}, {"rightHold", 1}}},
    {"the wheel and the numbered slots", k60, {{{"Select Weapon 0", "Select Weapon 9"}, {{"Mouse Scroll Wheel", -1}}}},
     {{"mouseWheel", -1}, {"selectWeap0Press", 1}, {"selectWeap9Press", 1}, {"selectWeap1Press", 0}}},
    {"names never written stay false", k60, {{{"Fire"}, {}}}, {{"moveHold", 0}, {"movePress", 0}, {"throwHold", 0}}},
};

// A plain class and not a gtest fixture, so parameterised and plain tests alike can create one as
// a local, with a newly loaded world each time.
class ControlsFixture {
public:
    ControlsFixture() {
        // Statics outlive a game, so they are reset before the scene loads and again in the
        // destructor, which keeps one test's values from reaching the next.
        Registry::global().reset_statics();
        game_.write_scene("Range", kRange);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and can't
        // be used in a constructor.
        EXPECT_EQ(game_.load("Range"), "");
    }
    ~ControlsFixture() { Registry::global().reset_statics(); }

    Engine& engine() { return game_.engine(); }
    InputControl& controls() { return *engine().world().find("Player")->get<InputControl>(); }
    Object& view() { return *engine().world().find("Player/View"); }
    bool shown(const char* name) { return engine().world().find(name)->active(); }

    // Turns a frame's full description into changes on the input, then steps the engine once.
    // Whatever an earlier frame held or moved and this one doesn't mention goes back to rest.
    void play(const Frame& frame, double seconds) {
        Input& input = engine().input();
        const std::set<std::string> held(frame.held.begin(), frame.held.end());
        // Releases just the buttons that this frame no longer holds. Letting go of the others and
        // pressing them again could make a button held for two frames look like a new press.
        for (const std::string& name : held_)
            if (!held.contains(name)) input.set_button(InputSource::Bot, name, false);
        // Zeroing has to come before the new values are set, or it would wipe them out. No engine
        // step falls in between, so an axis that stays deflected isn't evaluated at 0.
        for (const std::string& name : moved_) input.set_axis(InputSource::Bot, name, 0.0f);
        for (const char* name : frame.held) input.set_button(InputSource::Bot, name, true);
        for (const auto& [name, value] : frame.axes) input.set_axis(InputSource::Bot, name, value);
        // These sets only grow during a fixture's life, so a later frame can still reset any name
        // used before it.
        held_.insert(frame.held.begin(), frame.held.end());
        for (const auto& axis : frame.axes) moved_.insert(axis.first);
        // Written for each frame, so restarting ends by itself with the next frame that doesn't
        // ask for it.
        engine().world().find("Player")->get<fps::Player>()->restarting = frame.restarting;
        // Called ahead of the step, so the frame's own evaluation has the last word: with Throw
        // Grenade up, grenadeHold ends at 0 despite this call.
        if (frame.gr) controls().gr();
        engine().step(seconds);
    }

private:
    testing::TempGame game_;
    std::set<std::string> held_, moved_;
};

// Searches the flag table, then the float table, and reads the field through its member pointer.
// Flags become 1 or 0 so that one float comparison serves both kinds, and an unknown name gives
// nullopt.
std::optional<float> field_value(const InputControl& controls, std::string_view name) {
    for (const auto& f : InputControl::kBoolFields)
        if (f.name == name) return controls.*f.member ? 1.0f : 0.0f;
    for (const auto& f : InputControl::kFloatFields)
        if (f.name == name) return controls.*f.member;
    return std::nullopt;
}

class ControlFrames : public ::testing::TestWithParam<ControlsCase> {};

TEST_P(ControlFrames, GiveTheFields) {
    const ControlsCase& c = GetParam();
    ControlsFixture fixture;
    for (const Frame& frame : c.frames) fixture.play(frame, c.frame_seconds);
    for (const Expect& e : c.expect) {
        const auto value = field_value(fixture.controls(), e.field);
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(value) << "no public field " << e.field;
        // The tolerance absorbs float rounding in the rescaled sticks, where (0.6 - 0.2) / 0.8
        // need not come out as exactly 0.5.
        EXPECT_NEAR(*value, e.value, 1e-5f) << e.field;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlFrames, ::testing::ValuesIn(kControlsCases));

// The crosshair over what the centre of the view meets, after a frame looking each way in turn.
struct CrosshairCase {
    const char* what;
    // Several looks in a row test what the crosshair keeps from the frame before.
    std::vector<Vec3> looks;  // Euler angles of the view, one frame each
    bool red;
    bool white;
};

// A positive y angle turns towards +x, where the hit box stands, and a negative x angle looks up.
// The 3 degrees of kAheadLow drop the line of sight by about 0.52 over the 10 units to the enemy,
// from 1.6 to about 1.08.
constexpr Vec3 kAhead{0, 0, 0}, kRight{0, 90, 0}, kLeft{0, -90, 0}, kUp{-90, 0, 0}, kAheadLow{3, 0, 0};

// Empty sky changes nothing: the crosshair of the last thing met stays, red after an enemy and
// white after a crate. With sky from the start, the scene's own setting remains, White active and
// Red not.
const CrosshairCase kCrosshairCases[] = {
    {"an enemy's body", {kAhead}, true, false},
    {"an enemy's body a little below the eyes", {kAheadLow}, true, false},
    {"an enemy's hit box", {kRight}, true, false},
    {"a crate", {kLeft}, false, true},
    {"from an enemy to a crate", {kAhead, kLeft}, false, true},
    {"an enemy, then empty sky", {kAhead, kUp}, true, false},
    {"a crate, then empty sky", {kLeft, kUp}, false, true},
    {"empty sky from the start", {kUp}, false, true},
};

class Crosshair : public ::testing::TestWithParam<CrosshairCase> {};

TEST_P(Crosshair, ShowsRedOverAnEnemy) {
    ControlsFixture fixture;
    for (const Vec3& look : GetParam().looks) {
        // Turned before the frame is played, so that the step already sees the new direction.
        fixture.view().set_local_rotation(euler_degrees(look));
        fixture.play({}, k60);
    }
    // Both are checked because the two are separate objects: showing both at once, or neither, has
    // to fail as well.
    EXPECT_EQ(fixture.shown("Red"), GetParam().red);
    EXPECT_EQ(fixture.shown("White"), GetParam().white);
}

INSTANTIATE_TEST_SUITE_P(Cases, Crosshair, ::testing::ValuesIn(kCrosshairCases));

TEST(InputControl, GrenadeOperationsSetAndClearTheHoldForScenes) {
    const TypeInfo* type = Registry::global().find("InputControl");
    ASSERT_TRUE(type);
    ControlsFixture fixture;
    // Called through the registry by name, the way scene data refers to operations. No frame is
    // played between call and check, since an evaluation with Throw Grenade up would clear the
    // hold by itself.
    type->op("gr")->call(fixture.controls(), {});
    EXPECT_TRUE(fixture.controls().grenadeHold);
    type->op("gr1")->call(fixture.controls(), {});
    EXPECT_FALSE(fixture.controls().grenadeHold);
}

// No frame is played here, so these are the values the component has straight after loading,
// before any input is evaluated.
TEST(InputControl, StartsWithTheDeadZoneAndEveryFlagDown) {
    ControlsFixture fixture;
    EXPECT_FLOAT_EQ(fixture.controls().deadzone, 0.2f);
    for (const auto& f : InputControl::kBoolFields) EXPECT_FALSE(fixture.controls().*f.member) << f.name;
}

}  // namespace
}  // namespace tharvos
