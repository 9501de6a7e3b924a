// The synthesised sounds as data: each is there, audible, of a length that suits it, peaking
// at the same level, the same on every run; every gun sounds its own; and the frame's sound
// requests, which the engine drops as the next frame begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/sounds.hpp"
#include "engine/engine.hpp"
#include "engine/render/looks.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

using testing::PrintTo;

// Measures synthesised 16-bit samples for length, peak, loudness and fade, then follows sound
// requests through a running engine. The table of cases feeds one parameterised test, while gun
// variants get a test of their own because the table asks for a gunshot without naming a gun. The
// request test needs its order: requests are read before the next frame runs, since that frame
// empties them.
double seconds_of(const std::vector<int16_t>& pcm) { return static_cast<double>(pcm.size()) / kSampleRate; }

// Root mean square, the usual measure of loudness. The samples must not be empty, as their number
// is the divisor; the sum is a double because squares near 32767 would soon overflow an int.
double rms(const std::vector<int16_t>& pcm) {
    double sum = 0.0;
    for (const int16_t s : pcm) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(pcm.size()));
}

struct SoundCase {
    const char* what;
    Sound sound;
    // Both bounds are inclusive.
    double shortest;  // seconds
    double longest;
};

const SoundCase kSounds[] = {
    {"a gunshot", Sound::Gunshot, 0.15, 0.8},     {"the reload", Sound::Reload, 0.3, 1.0},
    {"the empty click", Sound::EmptyClick, 0.02, 0.15}, {"a footstep", Sound::Footstep, 0.05, 0.4},
    {"an enemy's shot", Sound::EnemyShot, 0.15, 0.6}, {"a hit", Sound::Hit, 0.05, 0.3},
    {"the explosion", Sound::Explosion, 0.8, 3.0},  {"the UI click", Sound::UiClick, 0.01, 0.1},
    {"the stage-complete sting", Sound::StageComplete, 0.8, 2.5},
    {"the stage-fail sting", Sound::StageFail, 0.8, 2.5},
};

class Sounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(Sounds, AreAudibleOfTheirLengthAndTheSameEachTime) {
    const SoundCase& c = GetParam();
    const std::vector<int16_t> pcm = synthesise(c.sound);
    ASSERT_FALSE(pcm.empty());
    EXPECT_GE(seconds_of(pcm), c.shortest);
    EXPECT_LE(seconds_of(pcm), c.longest);
    int peak = 0;
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    for (const int16_t s : pcm) peak = std::max(peak, std::abs(int{s}));
    // 0.9 of 32767 is 29490.3, so whole peaks from 29489 to 29492 pass.
    EXPECT_NEAR(peak, 0.9 * 32767, 2.0) << "every sound peaks at the same level, short of clipping";
    EXPECT_GT(rms(pcm), 1000.0) << "audible, not a click of silence";
    // A second synthesis must match sample for sample, so any noise in a sound has to repeat
    // exactly.
    EXPECT_EQ(synthesise(c.sound), pcm);
    // It fades out rather than stopping dead.
    const std::vector<int16_t> tail(pcm.end() - static_cast<std::ptrdiff_t>(pcm.size() / 20), pcm.end());
    // The tail is the last twentieth, 50 ms of a one-second sound, and must be under half as loud
    // as the whole.
    EXPECT_LT(rms(tail), rms(pcm) * 0.5);
}

INSTANTIATE_TEST_SUITE_P(Each, Sounds, ::testing::ValuesIn(kSounds));

TEST(Gunshots, EveryGunSoundsItsOwnAndBiggerGunsRingLonger) {
    for (int gun = 1; gun < kGunVariants; ++gun) {
        SCOPED_TRACE(gun);
        EXPECT_NE(synthesise(Sound::Gunshot, gun), synthesise(Sound::Gunshot, gun - 1));
        // Each gun is strictly longer than the one before, so guns that are not neighbours differ
        // too.
        EXPECT_GT(synthesise(Sound::Gunshot, gun).size(), synthesise(Sound::Gunshot, gun - 1).size());
    }
    EXPECT_EQ(synthesise(Sound::Gunshot, 99), synthesise(Sound::Gunshot, kGunVariants - 1)) << "held to the last gun";
}

TEST(SoundRequests, LastTheirFrameAndComeFromShotsAndHits) {
    testing::TempGame game;
    game.write_scene("Guns", R"({"objects": [
      {"name": "Gun", "components": [{"type": "GunModel", "sound": 4}]},
      {"name": "Enemy", "components": [{"type": "Figure"}]}]})");
    ASSERT_EQ(game.load("Guns"), "");
    Engine& engine = game.engine();
    // Fired before the flash, because the requests are checked by position: the shot first, then
    // the hit.
    engine.world().find("Gun")->get<GunModel>()->fire();
    engine.world().find("Enemy")->get<Figure>()->flash();
    const auto& asked = engine.audio().requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].sound, Sound::Gunshot);
    // The 4 comes from the gun's "sound" in the scene above.
    EXPECT_EQ(asked[0].variant, 4);
    EXPECT_EQ(asked[1].sound, Sound::Hit);
    game.frames(1);
    EXPECT_TRUE(engine.audio().requests().empty()) << "a headless run drops them with the next frame";
    engine.audio().play(Sound::Explosion);
    // No frame runs after this explosion is asked for, so the relaunch itself must drop it.
    engine.relaunch();
    EXPECT_TRUE(engine.audio().requests().empty());
}

TEST(SoundNames, NameEverySoundOnce) {
    std::vector<std::string_view> names;
    for (const SoundInfo& info : sound_names()) names.push_back(info.name);
    EXPECT_EQ(names.size(), 10u);
    // Sorting puts equal names side by side, which is all that adjacent_find can detect.
    std::ranges::sort(names);
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace

}  // namespace tharvos
