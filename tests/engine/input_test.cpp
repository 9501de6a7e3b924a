// Input sources combined each frame: the pressed and released edges of buttons and keys, axes
// from several sources, raw against smoothed values, and fingers tracked by id.
// Sections: edges · keys of one source · axis combination · smoothing · pointers.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// Each test writes to an Input, calls begin_frame and then reads: writes gather between frames,
// and begin_frame turns them into the held state, the edges, the axis values and the pointer list
// that the reads return. Tables of cases drive the edges, the combining of axes and the smoothing,
// and small helpers build the mappings they need. Each test uses an Input of its own, so no state
// passes from one to the next. The last test goes through the engine, to check the shipped mapping
// and the clock that smoothing runs on.
constexpr double kFrame = 1.0 / 60.0;
constexpr auto kKeyboard = InputSource::Keyboard;
constexpr auto kPad = InputSource::Controller;
constexpr auto kTouch = InputSource::Touch;

InputMap map_of(std::vector<InputBinding> bindings, std::vector<std::pair<std::string, AxisSmoothing>> smoothing = {}) {
    return {std::move(bindings), std::move(smoothing)};
}

// Leaves the factor at its default, as a button is either held or not.
InputBinding to_button(std::string physical, std::string name) {
    return {std::move(physical), PhysicalKind::Switch, InputBinding::Target::Button, std::move(name)};
}

// What the factor does depends on the kind: for a key it is the value given while held, for a
// stick or mouse motion it multiplies the reading.
InputBinding to_axis(std::string physical, PhysicalKind kind, std::string name, float factor) {
    return {std::move(physical), kind, InputBinding::Target::Axis, std::move(name), factor};
}

// ---------------------------------------------------------------------------------------------
// Edges: one table, played once through named buttons and once through mapped keys.

struct Change {
    InputSource source;
    bool down;
};
// The three reads of one frame as one value, so an edge case compares them in one go and a failure
// prints them together through the operator below.
struct Seen {
    bool held, pressed, released;
    bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{held " << s.held << ", pressed " << s.pressed << ", released " << s.released << "}";
}
// What changes before a frame, then what that frame sees.
struct FrameStep {
    // Applied in this order before the frame begins; the order matters when a source goes up and
    // down again between two frames.
    std::vector<Change> changes;
    Seen seen;
};
struct EdgeCase {
    const char* what;
    std::vector<FrameStep> frames;
};

constexpr Change down(InputSource source) { return {source, true}; }
constexpr Change up(InputSource source) { return {source, false}; }
constexpr Seen kIdle{false, false, false};
constexpr Seen kHeld{true, false, false};
constexpr Seen kPressed{true, true, false};
constexpr Seen kReleased{false, false, true};

// A button is held while at least one source holds it, and each source has one hold and not a
// count: two downs from the keyboard end with one up. Edges are remembered between frames, so a
// tap that is over before the frame still reads as pressed and released, with held false. A stray
// up leaves nothing behind either: the pad's next down is an ordinary press.
const EdgeCase kEdgeCases[] = {
    {"a hold is pressed once, held, then released once",
     {{{down(kKeyboard)}, kPressed}, {{}, kHeld}, {{up(kKeyboard)}, kReleased}, {{}, kIdle}}},
    {"a tap shorter than a frame is one press and one release",
     {{{down(kKeyboard), up(kKeyboard)}, {false, true, true}}, {{}, kIdle}}},
    {"a second source joining is no new press, and one letting go keeps it held",
     {{{down(kKeyboard)}, kPressed}, {{down(kPad)}, kHeld}, {{up(kKeyboard)}, kHeld}, {{up(kPad)}, kReleased}}},
    {"two sources going down in one frame are one press",
     {{{down(kKeyboard), down(kPad)}, kPressed}, {{up(kPad), up(kKeyboard)}, kReleased}}},
    {"a source's repeated down is no second hold",
     {{{down(kKeyboard), down(kKeyboard)}, kPressed}, {{up(kKeyboard)}, kReleased}}},
    {"letting go of what a source never held changes nothing",
     {{{down(kKeyboard)}, kPressed}, {{up(kPad)}, kHeld}, {{}, kHeld}}},
    {"letting go of an idle button is no release", {{{up(kPad)}, kIdle}, {{down(kPad)}, kPressed}}},
    {"up and down again between two frames is released, pressed and held",
     {{{down(kKeyboard)}, kPressed}, {{up(kKeyboard), down(kKeyboard)}, {true, true, true}}, {{}, kHeld}}},
};

class Edges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(Edges, OfNamedButtons) {
    Input input;
    int frame = 0;
    for (const FrameStep& step : GetParam().frames) {
        for (const Change& c : step.changes) input.set_button(c.source, "Fire", c.down);
        input.begin_frame(kFrame);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        EXPECT_EQ((Seen{input.held("Fire"), input.pressed("Fire"), input.released("Fire")}), step.seen)
            << "frame " << frame++;
    }
}

TEST_P(Edges, OfKeysAndTheButtonsTheyAreMappedTo) {
    Input input;
    input.use_map(map_of({to_button("Space", "Jump")}));
    // Looked up once and used for the reads in each frame, so the button is checked by id here,
    // where the test above reads by name.
    const ButtonId jump = input.button_id("Jump");
    int frame = 0;
    for (const FrameStep& step : GetParam().frames) {
        for (const Change& c : step.changes)
            c.down ? input.press_key(c.source, "Space") : input.release_key(c.source, "Space");
        input.begin_frame(kFrame);
        EXPECT_EQ((Seen{input.key("Space"), input.key_pressed("Space"), input.key_released("Space")}), step.seen)
            << "key, frame " << frame;
        // The button must show the same edges as the key in the same frame: the mapping adds no
        // delay and loses no tap.
        EXPECT_EQ((Seen{input.held(jump), input.pressed(jump), input.released(jump)}), step.seen)
            << "button, frame " << frame++;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Edges, ::testing::ValuesIn(kEdgeCases));

TEST(Input, KeysOfOneSourceHoldTheirButtonTogether) {
    Input input;
    input.use_map(map_of({to_button("Up", "Forward"), to_button("W", "Forward")}));
    input.press_key(kKeyboard, "W");
    input.begin_frame(kFrame);
    // Up goes down before W goes up, so the button is at no moment without a key. The change of
    // keys must show neither a press nor a release.
    input.press_key(kKeyboard, "Up");
    input.release_key(kKeyboard, "W");
    input.begin_frame(kFrame);
    EXPECT_TRUE(input.held("Forward"));
    EXPECT_FALSE(input.pressed("Forward"));
    EXPECT_FALSE(input.released("Forward"));
    input.release_key(kKeyboard, "Up");
    input.begin_frame(kFrame);
    EXPECT_TRUE(input.released("Forward"));
    EXPECT_FALSE(input.held("Forward"));
}

// The driver holds Fire twice, once through the mouse button and once directly. Ending the direct
// hold must leave the one through the key, and since the button was never let go there is no
// release to see.
TEST(Input, AHoldSetDirectlyAndOneThroughAKeyAreTwoHolds) {
    Input input;
    input.use_map(map_of({to_button("Mouse Left", "Fire")}));
    input.press_key(InputSource::Driver, "Mouse Left");
    input.set_button(InputSource::Driver, "Fire", true);
    input.set_button(InputSource::Driver, "Fire", false);
    input.begin_frame(kFrame);
    EXPECT_TRUE(input.held("Fire"));
    EXPECT_FALSE(input.released("Fire"));
}

TEST(Input, ReadingANameNothingWroteIsUntouchedAndAClearForgetsEveryHold) {
    Input input;
    EXPECT_FALSE(input.held("Nothing") || input.pressed("Nothing") || input.key("Nothing"));
    EXPECT_EQ(input.axis("Nothing"), 0.0f);
    input.set_button(kPad, "Fire", true);
    input.set_axis(kPad, "Move", 1.0f);
    input.pointer_down(kTouch, 1, {5.0f, 5.0f});
    // Called before any frame has begun, so it has to drop writes that are still waiting as well
    // as settled holds. If one were kept, the next begin_frame would bring it back as a press, an
    // axis value or a pointer.
    input.clear();
    input.begin_frame(kFrame);
    EXPECT_FALSE(input.held("Fire") || input.pressed("Fire"));
    EXPECT_EQ(input.raw_axis("Move"), 0.0f);
    EXPECT_TRUE(input.pointers().empty());
}

// ---------------------------------------------------------------------------------------------
// Axis combination: what each source writes before a frame, and the raw value of "Move" in
// that frame and in the next one with nothing written.

struct AxisWrite {
    // Chooses the call that makes the write: set_axis for Direct, press_key for Key and move_axis
    // for Physical.
    enum Kind { Direct, Key, Physical } kind;
    InputSource source;
    const char* name;  // the key or physical axis; unused for Direct
    float value;       // Direct and Physical
};
// The second value tells a state from a movement: keys, sticks and direct values last until they
// are changed, while mouse motion is spent in one frame.
struct AxisCase {
    const char* what;
    std::vector<AxisWrite> writes;
    float raw;
    float raw_next_frame;
};

constexpr AxisWrite direct(InputSource source, float value) { return {AxisWrite::Direct, source, "", value}; }
constexpr AxisWrite key(InputSource source, const char* name) { return {AxisWrite::Key, source, name, 0.0f}; }
constexpr AxisWrite stick(InputSource source, const char* name, float value) {
    return {AxisWrite::Physical, source, name, value};
}

// Within one source the keys are summed and limited to 1, so D and Right give 1 and not 2, and A
// with D gives 0. Between sources, and between a source's keys and its stick, the larger magnitude
// wins. A tie goes by the order of the sources, not of the writes: the pad's -0.5 is written first
// and the keyboard's 0.5 still wins. Mouse motion is added and then scaled: (3 + 2) * 0.1 = 0.5.
// An infinite stick, if kept, would beat the keyboard's 0.2.
const AxisCase kAxisCases[] = {
    {"one source's value", {direct(kPad, 0.5f)}, 0.5f, 0.5f},
    {"the largest magnitude wins across sources", {direct(kKeyboard, 0.3f), direct(kPad, -0.8f)}, -0.8f, -0.8f},
    {"a tie goes to the earlier source", {direct(kPad, -0.5f), direct(kKeyboard, 0.5f)}, 0.5f, 0.5f},
    {"a key moves the axis to its value", {key(kKeyboard, "D")}, 1.0f, 1.0f},
    {"opposite keys of one source cancel", {key(kKeyboard, "A"), key(kKeyboard, "D")}, 0.0f, 0.0f},
    {"opposite keys of two sources do not cancel", {key(kKeyboard, "A"), key(kPad, "D")}, -1.0f, -1.0f},
    {"keys of one source add up to no more than 1", {key(kKeyboard, "D"), key(kKeyboard, "Right")}, 1.0f, 1.0f},
    {"cancelled keys leave room for another source's stick",
     {key(kKeyboard, "A"), key(kKeyboard, "D"), stick(kPad, "Pad Left Stick X", 0.4f)}, 0.4f, 0.4f},
    {"a source's keys count beside its own stick",
     {key(kPad, "A"), stick(kPad, "Pad Left Stick X", 0.3f)}, -1.0f, -1.0f},
    {"a stick is scaled", {stick(kPad, "Pad Left Stick Y", 0.6f)}, -0.6f, -0.6f},
    {"mouse motion adds up within a frame and is gone after it",
     {stick(InputSource::Mouse, "Mouse X", 3.0f), stick(InputSource::Mouse, "Mouse X", 2.0f)}, 0.5f, 0.0f},
    {"a value that is not a number counts as 0", {direct(kPad, std::numeric_limits<float>::quiet_NaN())}, 0.0f, 0.0f},
    {"an infinite stick counts as 0",
     {stick(kPad, "Pad Left Stick X", std::numeric_limits<float>::infinity()), direct(kKeyboard, 0.2f)}, 0.2f, 0.2f},
};

class AxisCombination : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisCombination, RawValue) {
    Input input;
    // One axis fed by all three physical kinds. The second stick is inverted by its factor of -1,
    // so 0.6 on it reads as -0.6.
    input.use_map(map_of({to_axis("A", PhysicalKind::Switch, "Move", -1.0f),
                          to_axis("D", PhysicalKind::Switch, "Move", 1.0f),
                          to_axis("Right", PhysicalKind::Switch, "Move", 1.0f),
                          to_axis("Pad Left Stick X", PhysicalKind::Axis, "Move", 1.0f),
                          to_axis("Pad Left Stick Y", PhysicalKind::Axis, "Move", -1.0f),
                          to_axis("Mouse X", PhysicalKind::Motion, "Move", 0.1f)}));
    for (const AxisWrite& w : GetParam().writes) {
        if (w.kind == AxisWrite::Direct) input.set_axis(w.source, "Move", w.value);
        else if (w.kind == AxisWrite::Key) input.press_key(w.source, w.name);
        else input.move_axis(w.source, w.name, w.value);
    }
    input.begin_frame(kFrame);
    EXPECT_FLOAT_EQ(input.raw_axis("Move"), GetParam().raw);
    EXPECT_FLOAT_EQ(input.axis("Move"), GetParam().raw);  // no smoothing: the axis follows at once
    // Nothing is written or released in between, so whatever this frame shows was carried over by
    // Input itself.
    input.begin_frame(kFrame);
    EXPECT_FLOAT_EQ(input.raw_axis("Move"), GetParam().raw_next_frame);
}

INSTANTIATE_TEST_SUITE_P(Cases, AxisCombination, ::testing::ValuesIn(kAxisCases));

// The hold belongs to the pair of key and source. Kept by key alone, the pad's release would end
// the keyboard's hold and the axis would read 0.
TEST(Input, AKeyFeedsOnlyTheSourceThatPressedIt) {
    Input input;
    input.use_map(map_of({to_axis("A", PhysicalKind::Switch, "Move", -1.0f)}));
    input.press_key(kKeyboard, "A");
    input.release_key(kPad, "A");  // another source letting go of the key it never held
    input.begin_frame(kFrame);
    EXPECT_EQ(input.raw_axis("Move"), -1.0f);
    input.release_key(kKeyboard, "A");
    input.begin_frame(kFrame);
    EXPECT_EQ(input.raw_axis("Move"), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Smoothing: gravity 2 and sensitivity 6 per second, so each frame's step shows which was used.
// Keys drive the axis here: smoothing eases only what keys give.

struct SmoothingCase {
    const char* what;
    bool smoothed;
    bool snap;
    float first;  // the keys' value for `first_frames` frames
    int first_frames;
    float second;  // then this value for `second_frames` frames
    int second_frames;
    float axis;  // read as axis at the end
};

// 0.1, so an axis easing from 0 to 1 needs 10 frames; the 30 frames used in the cases are more
// than enough to arrive.
constexpr float kOut = 6.0f / 60.0f;   // one frame of sensitivity
constexpr float kBack = 2.0f / 60.0f;  // one frame of gravity

const SmoothingCase kSmoothingCases[] = {
    {"moves out by sensitivity", true, false, 1.0f, 1, 1.0f, 1, 2 * kOut},
    {"stops at the raw value", true, false, 1.0f, 30, 1.0f, 0, 1.0f},
    {"comes back by gravity", true, false, 1.0f, 30, 0.0f, 3, 1.0f - 3 * kBack},
    {"comes back by gravity to a smaller value", true, false, 1.0f, 30, 0.5f, 1, 1.0f - kBack},
    {"turns round by gravity without snap", true, false, 1.0f, 30, -1.0f, 1, 1.0f - kBack},
    {"drops to 0 and turns at once with snap", true, true, 1.0f, 30, -1.0f, 1, -kOut},
    {"gravity stops at 0", true, false, 0.05f, 30, 0.0f, 3, 0.0f},
    {"an axis without smoothing follows at once", false, false, 1.0f, 30, -0.25f, 1, -0.25f},
};

// One key for each value the cases give the axis; 0 is no key at all.
constexpr std::pair<const char*, float> kValueKeys[] = {{"A", 1.0f}, {"B", 0.5f}, {"C", -1.0f}, {"D", 0.05f},
                                                        {"E", -0.25f}};

// Presses the key that has this value and releases the others, so one key at most is held and the
// sum of keys is the value itself. The exact comparison works because the cases use the same
// literals as the table. Pressing a held key again or releasing an idle one changes nothing, and
// the switch shows from the next begin_frame on.
void hold_value(Input& input, float value) {
    for (const auto& [key, key_value] : kValueKeys)
        key_value == value ? input.press_key(kKeyboard, key) : input.release_key(kKeyboard, key);
}

class Smoothing : public ::testing::TestWithParam<SmoothingCase> {};

TEST_P(Smoothing, ReadAsAxisFollowsTheKeys) {
    const SmoothingCase& c = GetParam();
    Input input;
    std::vector<std::pair<std::string, AxisSmoothing>> smoothing;
    // Gravity first, then sensitivity: the two differ so that a mix-up of them shows in the
    // result.
    if (c.smoothed) smoothing.emplace_back("Look", AxisSmoothing{2.0f, 6.0f, c.snap});
    std::vector<InputBinding> keys;
    for (const auto& [key, value] : kValueKeys) keys.push_back(to_axis(key, PhysicalKind::Switch, "Look", value));
    input.use_map(map_of(keys, smoothing));
    const AxisId look = input.axis_id("Look");
    hold_value(input, c.first);
    for (int i = 0; i < c.first_frames; ++i) input.begin_frame(kFrame);
    hold_value(input, c.second);
    for (int i = 0; i < c.second_frames; ++i) input.begin_frame(kFrame);
    // The eased value is a sum of float steps, hence the tolerance. The raw value below is
    // compared exactly, as smoothing must not touch it.
    EXPECT_NEAR(input.axis(look), c.axis, 1e-5f);
    // With no second frames, the second value was pressed but no frame has taken it in, so the raw
    // value is still the first.
    EXPECT_EQ(input.raw_axis(look), c.second_frames > 0 ? c.second : c.first);
}

INSTANTIATE_TEST_SUITE_P(Cases, Smoothing, ::testing::ValuesIn(kSmoothingCases));

// Sticks, triggers and values written directly (the touch controls, the driver, the bot) reach
// the game as they are on an axis whose keys are smoothed; eased keys count only where they
// give more.
struct AnalogCase {
    const char* what;
    bool key_held;  // "D" pushes the axis to 1 through the smoothing
    int key_frames;
    float stick;    // the pad's stick
    float direct;   // written by the bot
    float axis;     // read as axis in the last frame
};

// The eased key and the unsmoothed values are compared by magnitude. After one frame the key has
// reached only 0.1, so a stick at 0.5 wins; after 30 frames it stands at 1 and passes the stick.
// The last case shows that the key alone is still eased.
const AnalogCase kAnalogCases[] = {
    {"a stick at once", false, 1, 0.35f, 0.0f, 0.35f},
    {"a direct value at once", false, 1, 0.0f, -0.6f, -0.6f},
    {"a stick beside a key only starting to ease", true, 1, 0.5f, 0.0f, 0.5f},
    {"a key eased past a smaller stick", true, 30, 0.5f, 0.0f, 1.0f},
    {"the first frame of a key alone", true, 1, 0.0f, 0.0f, kOut},
};

class AnalogOnSmoothedAxis : public ::testing::TestWithParam<AnalogCase> {};

TEST_P(AnalogOnSmoothedAxis, ReadAsItIs) {
    const AnalogCase& c = GetParam();
    Input input;
    input.use_map(map_of({to_axis("D", PhysicalKind::Switch, "Move", 1.0f),
                          to_axis("Pad Left Stick X", PhysicalKind::Axis, "Move", 1.0f)},
                         {{"Move", AxisSmoothing{2.0f, 6.0f, false}}}));
    if (c.key_held) input.press_key(kKeyboard, "D");
    // The stick and the direct value are written in each case, even when 0, which is harmless
    // because a 0 never has the larger magnitude.
    input.move_axis(kPad, "Pad Left Stick X", c.stick);
    input.set_axis(InputSource::Bot, "Move", c.direct);
    for (int i = 0; i < c.key_frames; ++i) input.begin_frame(kFrame);
    EXPECT_NEAR(input.axis("Move"), c.axis, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalogOnSmoothedAxis, ::testing::ValuesIn(kAnalogCases));

// ---------------------------------------------------------------------------------------------
// Pointers

std::optional<Pointer> pointer(const Input& input, InputSource source, int64_t id) {
    // An id is unique only within its source, so both have to match. The result is a copy and
    // stays valid after the next begin_frame changes the list.
    for (const Pointer& p : input.pointers())
        if (p.source == source && p.id == id) return p;
    return std::nullopt;
}

TEST(Pointers, SeveralFingersKeepTheirIdsAndPositions) {
    Input input;
    input.pointer_down(kTouch, 7, {10.0f, 20.0f});
    input.pointer_down(kTouch, 3, {300.0f, 400.0f});
    input.pointer_down(InputSource::Mouse, 7, {1.0f, 1.0f});  // the same id from another source
    input.begin_frame(kFrame);
    ASSERT_EQ(input.pointers().size(), 3u);
    EXPECT_EQ(input.pointers()[0].id, 7);  // in the order they went down
    EXPECT_EQ(input.pointers()[1].id, 3);
    for (const Pointer& p : input.pointers()) EXPECT_TRUE(p.down && p.pressed && !p.released) << p.id;

    input.pointer_move(kTouch, 7, {15.0f, 25.0f});
    // The position is taken from this repeated down, so the finger ends at (16, 26) and not where
    // the move left it.
    input.pointer_down(kTouch, 7, {16.0f, 26.0f});  // down again while down: no new press
    input.pointer_up(kTouch, 3);
    // Lifts the mouse's pointer 7 only; the finger with the same id has to stay down.
    input.pointer_up(InputSource::Mouse, 7);
    input.begin_frame(kFrame);
    const auto seven = pointer(input, kTouch, 7), three = pointer(input, kTouch, 3);
    // Has to stop the test on failure, because the lines below read through both optionals.
    ASSERT_TRUE(seven && three);
    EXPECT_EQ(seven->position, Vec2(16.0f, 26.0f));
    EXPECT_TRUE(seven->down && !seven->pressed && !seven->released);
    // Lifting a finger passes no position, so the released entry keeps the last one known.
    EXPECT_EQ(three->position, Vec2(300.0f, 400.0f));
    EXPECT_TRUE(!three->down && !three->pressed && three->released);

    input.begin_frame(kFrame);  // a released finger is listed for one frame only
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointers()[0].id, 7);
    EXPECT_EQ(input.pointers()[0].source, kTouch);
}

// A finger that comes and goes between two frames must still be listed once, with both edges and
// its last position while down. Otherwise a quick tap would be lost to the game.
TEST(Pointers, ATouchShorterThanAFrameIsPressedAndReleasedInOne) {
    Input input;
    input.pointer_down(kTouch, 1, {50.0f, 60.0f});
    input.pointer_move(kTouch, 1, {55.0f, 66.0f});
    input.pointer_up(kTouch, 1);
    input.pointer_move(kTouch, 1, {99.0f, 99.0f});  // not down: not followed
    input.pointer_up(kTouch, 2);                    // never down: nothing
    input.begin_frame(kFrame);
    ASSERT_EQ(input.pointers().size(), 1u);
    // Refers into the list itself, so it may be read only until the next begin_frame, which
    // removes the entry.
    const Pointer& p = input.pointers()[0];
    EXPECT_EQ(p.position, Vec2(55.0f, 66.0f));
    EXPECT_TRUE(!p.down && p.pressed && p.released);
    input.begin_frame(kFrame);
    EXPECT_TRUE(input.pointers().empty());
}

// ---------------------------------------------------------------------------------------------
// The engine: it reads the shipped mapping at start and smooths in unscaled time.

TEST(Input, TheEngineMapsKeysAtStartAndSmoothsWhileTimeStandsStill) {
    // Runs on the shipped assets, so the test depends on that mapping: Space has to hold Jump, and
    // W has to push "Joystick Move Y" to 1 with smoothing on that axis.
    testing::TempGame game(THARVOS_ASSETS_DIR);
    Engine& engine = game.engine();
    engine.time().set_scale(0.0);
    engine.input().press_key(kKeyboard, "Space");
    engine.input().press_key(kKeyboard, "W");
    game.frames(1);
    EXPECT_TRUE(engine.input().pressed("Jump"));
    EXPECT_EQ(engine.input().raw_axis("Joystick Move Y"), 1.0f);
    // After one frame the eased value must have left 0 without reaching 1. Smoothing in scaled
    // time would leave it at 0 here, and an axis without smoothing would already read 1.
    EXPECT_GT(engine.input().axis("Joystick Move Y"), 0.0f);
    EXPECT_LT(engine.input().axis("Joystick Move Y"), 1.0f);
}

}  // namespace
}  // namespace tharvos
