#include "engine/audio/sounds.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tharvos {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A small generator of our own, so the noise is the same on every machine and build.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

struct Buffer {
    std::vector<float> samples;
    explicit Buffer(float seconds) : samples(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}
    float t(std::size_t i) const { return static_cast<float>(i) / kSampleRate; }
    float seconds() const { return t(samples.size()); }
};

// Adds one layer from `start` for `length` seconds (to the end when 0): each sample is what
// `voice(age, share)` gives, `age` in seconds since `start`, `share` from 0 to 1 across it.
template <class Voice>
void add_layer(Buffer& b, float start, float length, Voice voice) {
    const float span = length > 0.0f ? length : b.seconds() - start;
    const auto first = std::min(b.samples.size(), static_cast<std::size_t>(start * kSampleRate));
    const auto last = std::min(b.samples.size(), static_cast<std::size_t>((start + span) * kSampleRate));
    for (std::size_t i = first; i < last; ++i) {
        const float age = b.t(i) - start;
        b.samples[i] += voice(age, age / span);
    }
}

// Noise through a one-pole low-pass, under an exponential decay: shots, steps, blasts.
void add_burst(Buffer& b, uint32_t seed, float start, float decay, float brightness, float gain) {
    Noise noise(seed);
    float low = 0.0f;
    add_layer(b, start, 0.0f, [&](float age, float) {
        low += (noise.next() - low) * brightness;
        return low * gain * std::exp(-age / decay);
    });
}

// A tone gliding from `from` to `to` hertz between `start` and `start + length`.
void add_tone(Buffer& b, float start, float length, float from, float to, float gain) {
    float phase = 0.0f;
    add_layer(b, start, length, [&](float, float u) {
        phase += kTau * (from + (to - from) * u) / kSampleRate;
        return std::sin(phase) * gain * std::min(1.0f, u * 40.0f) * (1.0f - u);
    });
}

// Four notes one after another, the last held longer: the stage's end.
void add_sting(Buffer& b, const float (&notes)[4], float spacing, float length, float last_length, float glide) {
    for (int i = 0; i < 4; ++i)
        add_tone(b, static_cast<float>(i) * spacing, i == 3 ? last_length : length, notes[i], notes[i] * glide, 0.6f);
}

std::vector<int16_t> to_pcm(const Buffer& b) {
    float peak = 0.0f;
    for (const float s : b.samples) peak = std::max(peak, std::abs(s));
    const float scale = peak > 0.0f ? 0.9f / peak : 0.0f;  // every sound at the same peak
    std::vector<int16_t> pcm(b.samples.size());
    std::transform(b.samples.begin(), b.samples.end(), pcm.begin(),
                   [scale](float s) { return static_cast<int16_t>(std::lround(s * scale * 32767.0f)); });
    return pcm;
}

struct Recipe {
    SoundInfo info;
    Buffer (*make)(float variant);
};

// In the order of Sound.
const Recipe kRecipes[] = {
    {{Sound::Gunshot, "gunshot", kGunVariants},
     [](float v) {
         // Bigger guns: longer, darker, with more thump.
         Buffer b(0.25f + v * 0.04f);
         add_burst(b, 11 + static_cast<uint32_t>(v), 0.0f, 0.03f + v * 0.008f, 0.55f - v * 0.04f, 1.0f);
         add_tone(b, 0.0f, 0.08f + v * 0.01f, 160.0f - v * 8.0f, 50.0f, 0.6f);
         return b;
     }},
    {{Sound::Reload, "reload", 1},
     [](float) {
         Buffer b(0.55f);  // the magazine out, then in
         add_burst(b, 21, 0.05f, 0.012f, 0.8f, 0.8f);
         add_burst(b, 22, 0.38f, 0.015f, 0.7f, 1.0f);
         return b;
     }},
    {{Sound::EmptyClick, "empty", 1},
     [](float) {
         Buffer b(0.08f);
         add_burst(b, 31, 0.0f, 0.006f, 0.9f, 1.0f);
         return b;
     }},
    {{Sound::Footstep, "footstep", 2},
     [](float v) {
         Buffer b(0.18f);  // the right foot a shade brighter than the left
         add_burst(b, 41 + static_cast<uint32_t>(v), 0.0f, 0.035f, 0.12f + v * 0.03f, 1.0f);
         return b;
     }},
    {{Sound::EnemyShot, "enemy_shot", 1},
     [](float) {
         Buffer b(0.3f);
         add_burst(b, 51, 0.0f, 0.045f, 0.35f, 1.0f);
         add_tone(b, 0.0f, 0.1f, 130.0f, 45.0f, 0.5f);
         return b;
     }},
    {{Sound::Hit, "hit", 1},
     [](float) {
         Buffer b(0.12f);
         add_burst(b, 61, 0.0f, 0.02f, 0.25f, 1.0f);
         add_tone(b, 0.0f, 0.06f, 220.0f, 90.0f, 0.4f);
         return b;
     }},
    {{Sound::PlayerHit, "player_hit", 1},
     [](float) {
         Buffer b(0.25f);  // a dull thud, lower than a hit on an enemy
         add_burst(b, 65, 0.0f, 0.05f, 0.06f, 1.0f);
         add_tone(b, 0.0f, 0.18f, 110.0f, 55.0f, 0.7f);
         return b;
     }},
    {{Sound::Explosion, "explosion", 1},
     [](float) {
         Buffer b(1.4f);
         add_burst(b, 71, 0.0f, 0.35f, 0.08f, 1.0f);
         add_tone(b, 0.0f, 0.5f, 70.0f, 28.0f, 0.8f);
         return b;
     }},
    {{Sound::UiClick, "ui_click", 1},
     [](float) {
         Buffer b(0.05f);
         add_tone(b, 0.0f, 0.04f, 1400.0f, 900.0f, 1.0f);
         return b;
     }},
    {{Sound::StageComplete, "stage_complete", 1},
     [](float) {
         Buffer b(1.1f);
         add_sting(b, {523.25f, 659.25f, 783.99f, 1046.5f}, 0.18f, 0.2f, 0.5f, 1.0f);  // C, E, G, C: rising
         return b;
     }},
    {{Sound::StageFail, "stage_fail", 1},
     [](float) {
         Buffer b(1.2f);
         add_sting(b, {392.0f, 349.23f, 311.13f, 233.08f}, 0.22f, 0.24f, 0.55f, 0.97f);  // falling, sagging
         return b;
     }},
};

static_assert(std::size(kRecipes) == static_cast<std::size_t>(Sound::StageFail) + 1, "a recipe for every sound");

}  // namespace

std::span<const SoundInfo> sound_names() {
    static const auto infos = [] {
        std::array<SoundInfo, std::size(kRecipes)> out{};
        std::transform(std::begin(kRecipes), std::end(kRecipes), out.begin(), [](const Recipe& r) { return r.info; });
        return out;
    }();
    return infos;
}

const SoundInfo& sound_info(Sound sound) { return sound_names()[static_cast<std::size_t>(sound)]; }

std::vector<int16_t> synthesise(Sound sound, int variant) {
    const Recipe& recipe = kRecipes[static_cast<std::size_t>(sound)];
    return to_pcm(recipe.make(static_cast<float>(std::clamp(variant, 0, recipe.info.variants - 1))));
}

}  // namespace tharvos
