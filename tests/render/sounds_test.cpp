// The synthesised sounds as data: each is there, audible, of a length that suits it, peaking
// at the same level short of clipping, the same on every run; every gun sounds its own. Then
// the way a sound goes out: where it is heard from around the listener, and the frame's
// requests handed to the host's sound output as the frame ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ranges>
#include <set>

#include "engine/audio/sound_placement.hpp"
#include "engine/audio/sounds.hpp"
#include "engine/engine.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

using testing::PrintTo;

double seconds_of(const std::vector<int16_t>& pcm) { return static_cast<double>(pcm.size()) / kSampleRate; }

double rms(const std::vector<int16_t>& pcm) {
    double sum = 0.0;
    for (const int16_t s : pcm) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(pcm.size()));
}

struct SoundCase {
    const char* what;
    Sound sound;
    double shortest;  // seconds
    double longest;
};

const SoundCase kSounds[] = {
    {"a gunshot", Sound::Gunshot, 0.15, 0.8},     {"the reload", Sound::Reload, 0.3, 1.0},
    {"the empty click", Sound::EmptyClick, 0.02, 0.15}, {"a footstep", Sound::Footstep, 0.05, 0.4},
    {"an enemy's shot", Sound::EnemyShot, 0.15, 0.6}, {"a hit", Sound::Hit, 0.05, 0.3},
    {"the player hit", Sound::PlayerHit, 0.1, 0.4},
    {"the explosion", Sound::Explosion, 0.8, 3.0},  {"the UI click", Sound::UiClick, 0.01, 0.1},
    {"the stage-complete sting", Sound::StageComplete, 0.8, 2.5},
    {"the stage-fail sting", Sound::StageFail, 0.8, 2.5},
};

class Sounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(Sounds, AreAudibleOfTheirLengthAndTheSameEachTime) {
    const SoundCase& c = GetParam();
    for (int variant = 0; variant < sound_info(c.sound).variants; ++variant) {
        SCOPED_TRACE(variant);
        const std::vector<int16_t> pcm = synthesise(c.sound, variant);
        ASSERT_FALSE(pcm.empty());
        EXPECT_GE(seconds_of(pcm), c.shortest);
        EXPECT_LE(seconds_of(pcm), c.longest);
        int peak = 0;
        for (const int16_t s : pcm) peak = std::max(peak, std::abs(int{s}));
        EXPECT_NEAR(peak, 0.9 * 32767, 2.0) << "every sound peaks at the same level, short of clipping";
        EXPECT_GT(rms(pcm), 1000.0) << "audible, not a click of silence";
        EXPECT_EQ(synthesise(c.sound, variant), pcm);
        // It fades out rather than stopping dead.
        const std::vector<int16_t> tail(pcm.end() - static_cast<std::ptrdiff_t>(pcm.size() / 20), pcm.end());
        EXPECT_LT(rms(tail), rms(pcm) * 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, Sounds, ::testing::ValuesIn(kSounds));

TEST(Sounds, EveryGunSoundsItsOwnAndBiggerGunsRingLonger) {
    for (int gun = 1; gun < kGunVariants; ++gun) {
        SCOPED_TRACE(gun);
        EXPECT_NE(synthesise(Sound::Gunshot, gun), synthesise(Sound::Gunshot, gun - 1));
        EXPECT_GT(synthesise(Sound::Gunshot, gun).size(), synthesise(Sound::Gunshot, gun - 1).size());
    }
    EXPECT_EQ(synthesise(Sound::Gunshot, 99), synthesise(Sound::Gunshot, kGunVariants - 1)) << "held to the last gun";
    EXPECT_NE(synthesise(Sound::Footstep, 0), synthesise(Sound::Footstep, 1)) << "the two feet";
    EXPECT_EQ(synthesise(Sound::Reload, 3), synthesise(Sound::Reload)) << "a sound without variants has one";
}

TEST(Sounds, AreNamedOnceEachInTheirOwnOrder) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < sound_names().size(); ++i) {
        const SoundInfo& info = sound_names()[i];
        EXPECT_EQ(static_cast<std::size_t>(info.sound), i) << info.name;
        EXPECT_GE(info.variants, 1) << info.name;
        EXPECT_TRUE(names.insert(info.name).second) << info.name << " twice";
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Sound::StageFail) + 1);
}

// ---- where a sound is heard from ----

struct PlacementCase {
    const char* what;
    float turned;  // degrees the listener has turned to the right from +z
    Vec3 source;   // the listener stands at (0, 1.6, 0)
    int angle, distance;
};

const PlacementCase kPlacements[] = {
    {"ahead", 0, {0, 1.6f, 2}, 0, 0},
    {"on the right", 0, {2, 1.6f, 0}, 90, 0},
    {"behind", 0, {0, 1.6f, -2}, 180, 0},
    {"on the left", 0, {-2, 1.6f, 0}, 270, 0},
    {"ahead on the right", 0, {2, 1.6f, 2}, 45, 0},
    {"above, ahead: height does not turn it", 0, {0, 30, 2}, 0, 228},
    {"right on the listener: ahead", 0, {0, 1.6f, 0}, 0, 0},
    {"twice the full-loudness distance: half as loud", 0, {0, 1.6f, 6}, 0, 128},
    {"far ahead", 0, {0, 1.6f, 100}, 0, 247},
    {"at the edge of earshot", 0, {0, 1.6f, 150}, 0, 250},
    {"what is ahead of the world is on the left of one turned right", 90, {0, 1.6f, 2}, 270, 0},
    {"turned round, the world's behind is ahead", 180, {0, 1.6f, -12}, 0, 191},
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, FollowsTheListenersView) {
    const PlacementCase& c = GetParam();
    const Quat facing = glm::angleAxis(glm::radians(c.turned), Vec3{0, 1, 0});
    const auto placed = place_sound({0, 1.6f, 0}, facing, c.source);
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->angle, c.angle);
    EXPECT_EQ(placed->distance, c.distance);
}

INSTANTIATE_TEST_SUITE_P(Cases, Placement, ::testing::ValuesIn(kPlacements));

TEST(Placement, NothingIsHeardBeyondEarshotOrFromNowhere) {
    EXPECT_FALSE(place_sound({0, 0, 0}, Quat{1, 0, 0, 0}, {0, 0, 151}));
    EXPECT_FALSE(place_sound({0, 0, 0}, Quat{1, 0, 0, 0}, {std::nanf(""), 0, 0}));
}

// ---- from the game to the output ----

// A camera at the origin looking along +z, turned a quarter to the right when asked.
constexpr const char* kListening = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0]}]})";

class SoundOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        game.write_scene("Listening", kListening);
        ASSERT_EQ(game.load("Listening"), "");
    }
    Audio& audio() { return game.engine().audio(); }
    const SoundOutput& output() { return game.engine().sound_output(); }
    std::vector<PlayedSound> recent() {
        std::vector<PlayedSound> all;
        for (std::size_t i = 0; i < output().recent_count(); ++i) all.push_back(output().recent(i));
        return all;
    }

    testing::TempGame game;
};

TEST_F(SoundOutputs, GoOutAsTheFrameEndsPlacedAroundTheCamera) {
    game.engine().world().find("Camera")->set_world_rotation(glm::angleAxis(glm::radians(90.0f), Vec3{0, 1, 0}));
    // Between frames, as a click or the QA driver does: kept for the next frame.
    audio().play(Sound::UiClick);
    audio().play_at(Sound::EnemyShot, {0, 1.6f, 12});  // ahead in the world: on the turned camera's left
    audio().play(Sound::Gunshot, 42);                   // held to the last gun
    EXPECT_EQ(output().recent_count(), 0u);
    game.frames(1);
    const auto played = recent();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].sound, Sound::UiClick);
    EXPECT_EQ(played[0].placement, (SoundPlacement{0, 0}));
    EXPECT_EQ(played[1].sound, Sound::EnemyShot);
    EXPECT_EQ(played[1].placement, (SoundPlacement{270, 191}));
    EXPECT_EQ(played[2].variant, kGunVariants - 1);
    EXPECT_EQ(played[2].frame, played[0].frame);
    EXPECT_TRUE(audio().requests().empty());
    game.frames(1);
    EXPECT_EQ(output().recent_count(), 3u) << "each sound goes out once";
    EXPECT_EQ(output().played(Sound::EnemyShot), 1u);
}

TEST_F(SoundOutputs, OneSoundAskedTwiceInAFrameIsOneAndOutOfEarshotIsNone) {
    for (int pellet = 0; pellet < 8; ++pellet) audio().play(Sound::Hit);
    audio().play_at(Sound::Explosion, {0, 0, 10});
    audio().play_at(Sound::Explosion, {0, 0, 10});
    audio().play_at(Sound::Explosion, {0, 0, -10});  // a second blast elsewhere is a second sound
    audio().play_at(Sound::EnemyShot, {0, 0, 500});
    game.frames(1);
    EXPECT_EQ(output().played(Sound::Hit), 1u);
    EXPECT_EQ(output().played(Sound::Explosion), 2u);
    EXPECT_EQ(output().played(Sound::EnemyShot), 0u);
}

TEST_F(SoundOutputs, WithoutACameraPlacedSoundsAreHeardAheadAndARelaunchDropsWhatWasAsked) {
    ASSERT_EQ(game.engine().world().find("Camera") != nullptr, true);
    game.engine().world().find("Camera")->hide();
    audio().play_at(Sound::Explosion, {40, 0, 0});
    game.frames(1);
    ASSERT_EQ(output().recent_count(), 1u);
    EXPECT_EQ(output().recent(0).placement, (SoundPlacement{0, 0}));
    audio().play(Sound::StageFail);
    game.engine().relaunch();
    game.frames(1);
    EXPECT_EQ(output().played(Sound::StageFail), 0u);
}

}  // namespace

}  // namespace tharvos
