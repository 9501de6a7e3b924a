// The quality level and the listener volume: what the engine accepts, and a relaunch putting
// both back to what a launch starts with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio.hpp"
#include "engine/render/quality.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

TEST(Quality, AppliesOnlyTheLevelsItHas) {
    Quality quality;
    EXPECT_EQ(quality.level(), Quality::kLaunchLevel);
    for (const int32_t level : {0, 3, 5}) {
        EXPECT_TRUE(quality.apply(level));
        EXPECT_EQ(quality.level(), level);
        EXPECT_EQ(&quality.current(), &Quality::presets()[static_cast<std::size_t>(level)]);
    }
    for (const int32_t level : {-1, 6, std::numeric_limits<int32_t>::max()}) {
        EXPECT_FALSE(quality.apply(level)) << level;
        EXPECT_EQ(quality.level(), 5) << level;
    }
}

// Each level up costs more than the one below, never less.
TEST(Quality, PresetsRiseFromLowestToHighest) {
    const auto& presets = Quality::presets();
    for (std::size_t i = 1; i < presets.size(); ++i) {
        EXPECT_GE(presets[i].resolution_scale, presets[i - 1].resolution_scale) << i;
        EXPECT_GE(presets[i].shadow_map_size, presets[i - 1].shadow_map_size) << i;
        EXPECT_GT(presets[i].draw_distance, presets[i - 1].draw_distance) << i;
    }
    EXPECT_EQ(presets.front().shadow_map_size, 0) << "the lowest level draws no shadows";
    EXPECT_EQ(presets.back().resolution_scale, 1.0f) << "the highest draws every pixel";
}

TEST(Audio, ListenerVolumeStaysWithinSilentAndFull) {
    struct Case {
        float set, heard;
    };
    Audio audio;
    EXPECT_EQ(audio.listener_volume(), 1.0f);
    // Not a number: the volume stays as it was.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.3f, 0.3f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.3f},
                         Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
        audio.set_listener_volume(c.set);
        EXPECT_EQ(audio.listener_volume(), c.heard) << c.set;
    }
}

// A menu that sets nothing: what a relaunch leaves is what the engine itself put back.
TEST(Relaunch, PutsQualityAndVolumeBackToTheirLaunchValues) {
    testing::TempGame game;
    game.write_scene("MainMenu", R"({"objects": []})");
    ASSERT_EQ(game.engine().load_now("MainMenu"), "");
    game.engine().quality().apply(0);
    game.engine().audio().set_listener_volume(0.0f);
    game.frames(1);
    EXPECT_EQ(game.engine().quality().level(), 0) << "kept across frames";
    ASSERT_EQ(game.engine().load_now("MainMenu"), "");
    EXPECT_EQ(game.engine().audio().listener_volume(), 0.0f) << "kept across loads";

    ASSERT_EQ(game.engine().relaunch(), "");
    EXPECT_EQ(game.engine().quality().level(), Quality::kLaunchLevel);
    EXPECT_EQ(game.engine().audio().listener_volume(), Audio::kLaunchVolume);
}

}  // namespace
}  // namespace tharvos
