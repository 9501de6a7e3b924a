// The scene loader: its bar fills over unscaled time, the scene loads when it is full, and a
// scene that does not load gives the player back the screen.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "platform/loader/scene_loader.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// The text goes through fmt, so each JSON brace is doubled and only the single pair takes the
// seconds. The loader sits on the panel's parent, which keeps it live, and so found by
// find_first_live, while the panel is inactive.
std::string start_scene(float seconds) {
    return fmt::format(R"({{"objects": [{{"name": "Loader",
        "components": [{{"type": "loader::SceneLoader", "panel": "Loader/Panel", "bar": "Loader/Panel/Bar", "seconds": {}}}],
        "children": [{{"name": "Panel", "active": false,
                       "children": [{{"name": "Bar", "components": [{{"type": "Image", "fill": 0}}]}}]}}]}}]}})",
                       seconds);
}

// The three pointers lead into the Start scene, so they are for use only while that scene is up;
// after Target arrives the tests read nothing but the game.
struct LoaderGame {
    explicit LoaderGame(float seconds) {
        game.write_scene("Start", start_scene(seconds));
        game.write_scene("Target", R"({"objects": [{"name": "Arrived"}]})");
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_EQ(game.load("Start"), "");
        loader = game.engine().world().find_first_live<loader::SceneLoader>();
        panel = game.engine().world().find("Loader/Panel");
        bar = game.engine().world().find("Loader/Panel/Bar")->get<Image>();
    }
    testing::TempGame game;
    loader::SceneLoader* loader = nullptr;
    Object* panel = nullptr;
    Image* bar = nullptr;
};

struct LoadCase {
    const char* what;
    float seconds;
    double time_scale;
    int frames_to_load;  // frames until the new scene is there
};
// The frame counts follow from steps of a sixtieth of a second: 0.5 s is 30 frames and 0.25 s is
// 15. A time scale of 0 leaves the count at 30, and a load of no length still takes one frame.
constexpr LoadCase kLoads[] = {
    {"half a second", 0.5f, 1.0, 30},
    {"half a second with time stopped", 0.5f, 0.0, 30},
    {"a quarter of a second", 0.25f, 1.0, 15},
    {"no time at all", 0.0f, 1.0, 1},
};

class SceneLoaderLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SceneLoaderLoads, TheBarFillsAndTheSceneLoadsWhenItIsFull) {
    const LoadCase c = GetParam();
    LoaderGame g(c.seconds);
    g.game.engine().time().set_scale(c.time_scale);
    g.bar->fill = 0.7f;  // whatever the bar showed before, a load starts it at 0
    g.loader->load("Target");
    EXPECT_TRUE(g.panel->live());
    EXPECT_EQ(g.bar->fill, 0.0f);
    float last_fill = 0.0f;
    // Runs one frame short of the load, so for 30 frames it checks 1 to 29. With a count of 1 it
    // does not run at all and last_fill stays 0.
    for (int frame = 1; frame < c.frames_to_load; ++frame) {
        g.game.frames(1);
        ASSERT_EQ(g.game.engine().scene_name(), "Start") << "frame " << frame;
        EXPECT_GT(g.bar->fill, last_fill) << "frame " << frame;
        last_fill = g.bar->fill;
    }
    EXPECT_LT(last_fill, 1.0f);
    g.game.frames(1);
    EXPECT_EQ(g.game.engine().scene_name(), "Target");
    EXPECT_NE(g.game.engine().world().find("Arrived"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Seconds, SceneLoaderLoads, ::testing::ValuesIn(kLoads), testing::case_name<LoadCase>);

TEST(SceneLoader, ASceneThatDoesNotLoadTakesTheLoadingScreenAway) {
    LoaderGame g(0.25f);
    g.loader->load("Nowhere");
    // These 15 frames fill the bar with the panel still up; the failure shows in the sixteenth.
    g.game.frames(15);
    EXPECT_EQ(g.bar->fill, 1.0f);
    EXPECT_TRUE(g.panel->live());
    g.game.frames(1);
    EXPECT_EQ(g.game.engine().scene_name(), "Start");
    EXPECT_FALSE(g.panel->live());
    EXPECT_FALSE(g.loader->loading());
    bool logged = false;
    // A find result of 0 means the line begins with the text, and one such line among those kept
    // is enough.
    for (const auto& line : g.game.engine().log().tail(Log::kKeptLines)) logged |= line.find("Scene \"Nowhere\" not loaded") == 0;
    EXPECT_TRUE(logged);
    // A later load goes ahead as usual.
    g.loader->load("Target");
    // The same 15 frames as a first load of 0.25 s, so the failed one adds no wait.
    g.game.frames(15);
    EXPECT_EQ(g.game.engine().scene_name(), "Target");
}

}  // namespace
}  // namespace tharvos
