// The desktop captures the mouse for looking around only while a player is in play with no
// full-screen panel over the game.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/host/pointer_capture.hpp"
#include "support/map_game.hpp"

namespace tharvos {

namespace {

using testing::PrintTo;

struct CaptureCase {
    const char* what;
    const char* scene;
    const char* shown;  // a panel opened first, or null
    bool captured;
};

const CaptureCase kCases[] = {
    {"the menu leaves the mouse free", "MainMenu", nullptr, false},
    {"play captures it", "TownScene", nullptr, true},
    {"the pause panel frees it", "TownScene", "Canvas/pausepanel", false},
    {"the complete panel frees it", "IndustryScene", "Canvas/Completepanel", false},
    {"the fail panel frees it", "NewSnowScene", "Canvas/failpaenl", false},
    {"a panel that is not full-screen keeps it", "TownScene", "Canvas/KillImage", true},
};

class PointerCapture : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(PointerCapture, FollowsPlayAndPanels) {
    const CaptureCase& c = GetParam();
    testing::MapGame game;
    ASSERT_EQ(game.load(c.scene), "");
    game.frames(1);
    if (c.shown) {
        Object* panel = game.engine().world().find(c.shown);
        ASSERT_NE(panel, nullptr) << c.shown;
        panel->show();
    }
    EXPECT_EQ(wants_pointer_captured(game.engine().world()), c.captured);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerCapture, ::testing::ValuesIn(kCases));

}  // namespace

}  // namespace tharvos
