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
    EmptyClick,
    Footstep,
    EnemyShot,
    Hit,
    Explosion,
    UiClick,
    StageComplete,
    StageFail,
};
inline constexpr int kGunVariants = 9;

struct SoundInfo {
    Sound sound;
    std::string_view name;  // as the game asks for it ("gunshot", "ui_click")
};
std::span<const SoundInfo> sound_names();

// The samples of a sound; the same every time for the same sound and variant.
std::vector<int16_t> synthesise(Sound sound, int variant = 0);

}  // namespace tharvos
