// The touch-control package on a small canvas: what a stick, a look area and a button write for
// where fingers go, several fingers at once, and a control under a name the game never reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// At the default 1280x720 screen canvas units are pixels. The stick's centre is (200, 500),
// its reach 100; the look area covers (800..1200, 100..500); the button is at (1000, 600);
// a panel covers the button's right half.
constexpr const char* kPanel = R"({"objects": [{"name": "Canvas", "components": [{"type": "UiRect", "stretch": true}],
  "children": [
    {"name": "Stick", "components": [{"type": "UiRect", "anchor": [0, 0], "offset": [200, 500], "size": [200, 200]},
        {"type": "Image"}, {"type": "touch::Stick"}]},
    {"name": "Look", "components": [{"type": "UiRect", "anchor": [0, 0], "offset": [1000, 300], "size": [400, 400]},
        {"type": "Image"}, {"type": "touch::LookArea", "sensitivity": 0.5}]},
    {"name": "Fire", "components": [{"type": "UiRect", "anchor": [0, 0], "offset": [1000, 600], "size": [100, 100]},
        {"type": "Image"}, {"type": "touch::TouchButton", "input": "Fire"}]},
    {"name": "Cover", "components": [{"type": "UiRect", "anchor": [0, 0], "offset": [1040, 600], "size": [20, 100]},
        {"type": "Image"}]},
    {"name": "Typo", "components": [{"type": "UiRect", "anchor": [0, 0], "offset": [50, 50], "size": [10, 10]},
        {"type": "Image"}, {"type": "touch::TouchButton", "input": "Fier"}]}
  ]}]})";

struct Finger {
    int id;
    Vec2 down;
    Vec2 moved_to;  // where it is in the second frame
};

struct TouchCase {
    const char* what;
    std::vector<Finger> fingers;
    float move_x, move_y;  // "Joystick Move X/Y" in the frame after the move
    float look_x, look_y;  // "Mouse X/Y" in that frame
    bool fire;
};

const TouchCase kTouchCases[] = {
    {"a stick pushed half up", {{1, {200, 500}, {200, 450}}}, 0.0f, 0.5f, 0.0f, 0.0f, false},
    {"a stick pushed past its reach stays at length 1", {{1, {200, 500}, {500, 100}}}, 0.6f, 0.8f, 0.0f, 0.0f, false},
    {"a finger keeps its stick when it leaves the box", {{1, {250, 500}, {200, 700}}}, 0.0f, -1.0f, 0, 0, false},
    {"a look drag to the right and up", {{2, {900, 300}, {920, 290}}}, 0.0f, 0.0f, 10.0f, 5.0f, false},
    {"the button held", {{3, {980, 600}, {980, 600}}}, 0.0f, 0.0f, 0.0f, 0.0f, true},
    {"the button under a panel takes no touch", {{3, {1045, 600}, {1045, 600}}}, 0.0f, 0.0f, 0.0f, 0.0f, false},
    {"stick, look and fire at once",
     {{1, {200, 500}, {300, 500}}, {2, {900, 300}, {904, 300}}, {3, {980, 600}, {985, 610}}}, 1.0f, 0.0f, 2.0f, 0.0f,
     true},
    {"a second finger on a held stick is ignored", {{1, {200, 500}, {200, 400}}, {4, {150, 500}, {100, 500}}}, 0.0f,
     1.0f, 0.0f, 0.0f, false},
    {"a finger down off every control", {{5, {600, 100}, {200, 500}}}, 0.0f, 0.0f, 0.0f, 0.0f, false},
};

class TouchPanel : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchPanel, WritesWhatTheFingersDo) {
    const TouchCase& c = GetParam();
    testing::TempGame game;
    game.write_scene("Panel", kPanel);
    ASSERT_EQ(game.load("Panel"), "");
    Input& input = game.engine().input();
    for (const Finger& f : c.fingers) input.pointer_down(InputSource::Touch, f.id, f.down);
    game.frames(1);  // the controls take their fingers
    for (const Finger& f : c.fingers) input.pointer_move(InputSource::Touch, f.id, f.moved_to);
    game.frames(2);  // they write what they saw, and the next frame reads it
    EXPECT_NEAR(input.raw_axis("Joystick Move X"), c.move_x, 1e-5f);
    EXPECT_NEAR(input.raw_axis("Joystick Move Y"), c.move_y, 1e-5f);
    EXPECT_NEAR(input.raw_axis("Mouse X"), c.look_x, 1e-5f);
    EXPECT_NEAR(input.raw_axis("Mouse Y"), c.look_y, 1e-5f);
    EXPECT_EQ(input.held("Fire"), c.fire);
    for (const Finger& f : c.fingers) input.pointer_up(InputSource::Touch, f.id);
    game.frames(2);
    EXPECT_EQ(input.raw_axis("Joystick Move Y"), 0.0f) << "let go";
    EXPECT_FALSE(input.held("Fire")) << "let go";
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchPanel, ::testing::ValuesIn(kTouchCases));

TEST(TouchControls, AControlUnderANameTheGameNeverReadsIsLogged) {
    testing::TempGame game;
    game.write_scene("Panel", kPanel);
    ASSERT_EQ(game.load("Panel"), "");
    const auto log = game.engine().log().tail(5);
    EXPECT_NE(std::find(log.begin(), log.end(), "Canvas/Typo: input \"Fier\" is not an input name the game reads"),
              log.end());
    for (const std::string& line : log) EXPECT_EQ(line.find("Canvas/Stick"), std::string::npos) << line;
}

}  // namespace
}  // namespace tharvos
