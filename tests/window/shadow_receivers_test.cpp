// The sun's shadows drawn only where they can fall look just as they do with every sunlit face
// looked up in the shadow texture: a small yard of crates casting onto the ground's slab and
// onto each other, a long wall (patched, like the ground), one crate far from any, a post whose
// shadow runs off the slab's edge onto its side, seen from two places.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.hpp"
#include "engine/host/desktop_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "support/temp_game.hpp"
#include "window/offscreen_window.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

constexpr int kWidth = 320, kHeight = 180;

std::string yard(const char* camera_position, const char* camera_rotation) {
    return std::string(R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "position": )") + camera_position + R"(, "rotation": )" + camera_rotation + R"(},
      {"name": "Ground", "position": [0, -0.5, 10], "components": [{"type": "Shape", "size": [24, 1, 24], "color": "#8A9A5B"}]},
      {"name": "Tower", "position": [0, 1.5, 8], "components": [{"type": "Shape", "size": [1, 3, 1], "color": "#B08060"}]},
      {"name": "InTheTowersShadow", "position": [-1.1, 0.4, 8.8], "rotation": [0, 30, 0],
       "components": [{"type": "Shape", "size": [0.8, 0.8, 0.8], "color": "#C0C0C0"}]},
      {"name": "Ball", "position": [2.5, 0.6, 6], "components": [{"type": "Shape", "shape": "sphere", "size": [1.2, 1.2, 1.2]}]},
      {"name": "Drum", "position": [-3, 0.5, 5], "components": [{"type": "Shape", "shape": "cylinder", "size": [0.8, 1, 0.8]}]},
      {"name": "OnTheCrate", "position": [-1.1, 1.05, 8.8], "components": [{"type": "Shape", "size": [0.5, 0.5, 0.5]}]},
      {"name": "Wall", "position": [4, 1.25, 10], "rotation": [0, 20, 0],
       "components": [{"type": "Shape", "size": [0.4, 2.5, 7], "color": "#A09080"}]},
      {"name": "Alone", "position": [7, 0.5, 15], "components": [{"type": "Shape", "size": [1, 1, 1], "color": "#6070A0"}]},
      {"name": "PostOffTheEdge", "position": [13, 2, 4], "components": [{"type": "Shape", "size": [0.3, 4, 0.3]}]}
    ]})";
}

struct YardCase {
    const char* what;
    const char* camera_position;
    const char* camera_rotation;
};

const YardCase kViews[] = {
    {"FromAbove", "[0, 5, -4]", "[25, 0, 0]"},
    {"LowOverTheEdge", "[16, 1.2, -2]", "[8, -40, 0]"},
};

class ShadowYard : public ::testing::TestWithParam<YardCase> {};

// Channels may differ by a step or two where a patch's light is worked out from its own corners
// rather than the face's; no more, and nowhere else.
constexpr int kChannelSteps = 2;

TEST_P(ShadowYard, LooksAsWithEveryFaceShaded) {
    const YardCase& c = GetParam();
    testing::TempDir dir;
    const auto scenes = dir.path() / "assets" / "scenes";
    std::filesystem::create_directories(scenes);
    std::ofstream(scenes / "Yard.json") << yard(c.camera_position, c.camera_rotation);
    std::string error;
    auto host = testing::open_offscreen_window((dir.path() / "assets").string(), dir.path().string(), error);
    ASSERT_NE(host, nullptr) << error;
    Engine& engine = host->engine();
    ASSERT_EQ(engine.load_now("Yard"), "");
    GlRenderer renderer("#version 330 core", testing::kWindowFont);
    ASSERT_EQ(renderer.error(), "");
    renderer.draw(engine, kWidth, kHeight, PointerLook{});
    ASSERT_TRUE(renderer.drew_shadows());
    const auto culled = renderer.read_pixels(kWidth, kHeight);
    renderer.shade_every_sunlit_face(true);
    renderer.draw(engine, kWidth, kHeight, PointerLook{});
    const auto every = renderer.read_pixels(kWidth, kHeight);
    ASSERT_EQ(culled.size(), every.size());
    int worst = 0, differing = 0;
    for (std::size_t i = 0; i < culled.size(); ++i) {
        const int step = std::abs(int(culled[i]) - int(every[i]));
        worst = std::max(worst, step);
        differing += step > 0;
    }
    EXPECT_LE(worst, kChannelSteps) << differing << " channels differ";
}

INSTANTIATE_TEST_SUITE_P(Views, ShadowYard, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tharvos
