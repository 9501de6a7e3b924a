// The world as far as the draw distance, in front of the sky: a wall near or far stays on the
// screen where it stands, and the sky shows only where nothing was drawn. Offscreen on Mesa,
// at the launch level, with no fog.
#include <gtest/gtest.h>

#include <fmt/format.h>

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

// A red wall straight ahead of the camera, `metres` away, over a wide grey ground.
std::string wall_ahead(float metres) {
    return fmt::format(R"({{"objects": [
  {{"name": "Camera", "tag": "MainCamera", "position": [0, 2, 0]}},
  {{"name": "Ground", "position": [0, -0.5, 0], "components": [{{"type": "Shape", "size": [800, 1, 800], "color": "#808080"}}]}},
  {{"name": "Wall", "position": [0, 10, {}], "components": [{{"type": "Shape", "size": [200, 30, 2], "color": "#C02010"}}]}}
]}})",
                       metres);
}

struct FarCase {
    const char* what;
    float metres;
};

const FarCase kWalls[] = {
    {"a wall 10 m ahead", 10.0f},
    {"a wall 100 m ahead", 100.0f},
    {"a wall 200 m ahead, short of the draw distance", 200.0f},
};

class FarWorld : public ::testing::TestWithParam<FarCase> {};

TEST_P(FarWorld, StaysInFrontOfTheSky) {
    testing::TempGame game;
    game.write_scene("Far", wall_ahead(GetParam().metres));
    std::string error;
    auto host = testing::open_offscreen_window((game.dir() / "assets").string(), game.dir().string(), error);
    ASSERT_NE(host, nullptr) << error;
    Engine& engine = host->engine();
    ASSERT_EQ(engine.load_now("Far"), "");
    engine.quality().apply(Quality::kLaunchLevel);
    ASSERT_GT(engine.quality().current().draw_distance, 200.0f);
    host->run_frames(1);
    GlRenderer renderer("#version 330 core", testing::kWindowFont);
    ASSERT_EQ(renderer.error(), "");
    constexpr int kWidth = 320, kHeight = 180;
    renderer.draw(engine, kWidth, kHeight, {});
    const std::vector<uint8_t> pixels = renderer.read_pixels(kWidth, kHeight);
    // Just above the middle of the screen: the wall's face, whatever its distance; the sky's
    // colours are never this red.
    const std::size_t at = (static_cast<std::size_t>(kHeight / 2 - 4) * kWidth + kWidth / 2) * 4;
    const int red = pixels[at], green = pixels[at + 1], blue = pixels[at + 2];
    EXPECT_GT(red, green + 40) << red << " " << green << " " << blue;
    EXPECT_GT(red, blue + 40) << red << " " << green << " " << blue;
}

INSTANTIATE_TEST_SUITE_P(Cases, FarWorld, ::testing::ValuesIn(kWalls),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param.metres)) + "m"; });

}  // namespace
}  // namespace tharvos
