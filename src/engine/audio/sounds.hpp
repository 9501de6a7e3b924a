#pragma once
// The game's sounds, synthesised at start-up from noise, tones and envelopes: nothing is
// recorded or downloaded. Each is mono 16-bit PCM at kSampleRate.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tharvos {

inline constexpr int kSampleRate = 44100;

enum class Sound : uint8_t {
    Gunshot,     // one per gun, by variant 0..kGunVariants-1
    Reload,
    EmptyClick,  // the trigger pulled with nothing left to load
    Footstep,    // by variant: the left foot, the right foot
    EnemyShot,
    Hit,         // the player's round (or blast) striking an enemy
    PlayerHit,   // the player struck
    Explosion,
    UiClick,
    StageComplete,
    StageFail,
};
inline constexpr int kGunVariants = 9;

struct SoundInfo {
    Sound sound;
    std::string_view name;  // as the QA driver shows it ("gunshot", "ui_click")
    int variants;           // 1 for a sound with no variants
};
// Every sound, in the order of Sound.
std::span<const SoundInfo> sound_names();
const SoundInfo& sound_info(Sound sound);

// The samples of a sound; the same every time for the same sound and variant. A variant
// outside the sound's own is held to the nearest it has.
std::vector<int16_t> synthesise(Sound sound, int variant = 0);

}  // namespace tharvos
