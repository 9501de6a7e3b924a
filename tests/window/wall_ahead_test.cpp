// A wall ahead of the camera is on the screen where it stands: near or as far as the draw
// distance, in front of the sky, and by the face that the sun lights or by one turned from it
// (the two are drawn by different programs when there are shadows). Offscreen on Mesa, at the
// launch level, with shadows and no fog; and veiled in a foggy map's fog, which a clear map's
// programs leave out.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/host/desktop_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/quality.hpp"
#include "support/temp_game.hpp"
#include "window/offscreen_window.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

struct WallCase {
    const char* what;
    float metres;
    float heading_degrees;  // the camera's, from +z towards +x
};

// The sun comes from +x, above and -z: the face a camera looking along +z sees is lit by it,
// the one a camera looking along +x sees is turned from it.
const WallCase kWalls[] = {
    {"10m_sunlit", 10.0f, 0.0f},
    {"100m_sunlit", 100.0f, 0.0f},
    {"200m_sunlit_short_of_the_draw_distance", 200.0f, 0.0f},
    {"10m_turned_from_the_sun", 10.0f, 90.0f},
    {"100m_turned_from_the_sun", 100.0f, 90.0f},
};

// A red wall straight ahead of the camera, square to its look, over a wide grey ground.
std::string wall_ahead(const WallCase& c) {
    const float heading = c.heading_degrees * 3.14159265f / 180.0f;
    const float across_x = std::abs(std::cos(heading)), across_z = std::abs(std::sin(heading));
    return fmt::format(R"({{"objects": [
  {{"name": "Camera", "tag": "MainCamera", "position": [0, 2, 0], "rotation": [0, {}, 0]}},
  {{"name": "Ground", "position": [0, -0.5, 0], "components": [{{"type": "Shape", "size": [800, 1, 800], "color": "#808080"}}]}},
  {{"name": "Wall", "position": [{}, 10, {}], "components": [{{"type": "Shape", "size": [{}, 30, {}], "color": "#C02010"}}]}}
]}})",
                       c.heading_degrees, c.metres * std::sin(heading), c.metres * std::cos(heading),
                       2.0f + 198.0f * across_x, 2.0f + 198.0f * across_z);
}

struct Rgb {
    int red, green, blue;
};

// The colour just above the middle of the screen, where the wall's face is whatever its
// distance, at the launch level.
Rgb wall_colour(const std::string& scene) {
    testing::TempGame game;
    game.write_scene("Wall", scene);
    std::string error;
    auto host = testing::open_offscreen_window((game.dir() / "assets").string(), game.dir().string(), error);
    EXPECT_NE(host, nullptr) << error;
    if (!host) return {};
    Engine& engine = host->engine();
    EXPECT_EQ(engine.load_now("Wall"), "");
    engine.quality().apply(Quality::kLaunchLevel);
    EXPECT_GT(engine.quality().current().shadow_map_size, 0);
    host->run_frames(1);
    GlRenderer renderer("#version 330 core", testing::kWindowFont);
    EXPECT_EQ(renderer.error(), "");
    constexpr int kWidth = 320, kHeight = 180;
    renderer.draw(engine, kWidth, kHeight, {});
    const std::vector<uint8_t> pixels = renderer.read_pixels(kWidth, kHeight);
    const std::size_t at = (static_cast<std::size_t>(kHeight / 2 - 4) * kWidth + kWidth / 2) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

class WallAhead : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallAhead, IsOnTheScreen) {
    ASSERT_GT(Quality::presets()[Quality::kLaunchLevel].draw_distance, 200.0f);
    // The sky's colours are never this red.
    const Rgb c = wall_colour(wall_ahead(GetParam()));
    EXPECT_GT(c.red, c.green + 40) << c.red << " " << c.green << " " << c.blue;
    EXPECT_GT(c.red, c.blue + 40) << c.red << " " << c.green << " " << c.blue;
}

// A wall 40 m ahead in a green fog thick enough to hide all past 60 m: with the fog on it is
// mostly the fog's colour; with it off (the same colour and density given) it stays red.
TEST(WallAheadInFog, IsVeiledOnlyWhenTheMapIsFoggy) {
    for (const bool foggy : {true, false}) {
        SCOPED_TRACE(foggy ? "foggy" : "clear");
        std::string scene = wall_ahead({"40m_sunlit", 40.0f, 0.0f});
        scene.insert(1, fmt::format(R"("render": {{"fog": {}, "fog_color": "#20C040", "fog_density": 0.035}},)", foggy));
        const Rgb c = wall_colour(scene);
        if (foggy) EXPECT_GT(c.green, c.red + 40) << c.red << " " << c.green << " " << c.blue;
        else EXPECT_GT(c.red, c.green + 40) << c.red << " " << c.green << " " << c.blue;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WallAhead, ::testing::ValuesIn(kWalls), [](const auto& info) { return info.param.what; });

}  // namespace
}  // namespace tharvos
