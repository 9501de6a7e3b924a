#include "engine/audio/sounds.hpp"

#include <algorithm>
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
};

// Noise through a one-pole low-pass, under an exponential decay: shots, steps, blasts.
void add_burst(Buffer& b, uint32_t seed, float start, float decay, float brightness, float gain) {
    Noise noise(seed);
    float low = 0.0f;
    for (std::size_t i = static_cast<std::size_t>(start * kSampleRate); i < b.samples.size(); ++i) {
        const float age = b.t(i) - start;
        low += (noise.next() - low) * brightness;
        b.samples[i] += low * gain * std::exp(-age / decay);
    }
}

// A tone gliding from `from` to `to` hertz between `start` and `start + length`.
void add_tone(Buffer& b, float start, float length, float from, float to, float gain) {
    float phase = 0.0f;
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto last = std::min(b.samples.size(), static_cast<std::size_t>((start + length) * kSampleRate));
    for (std::size_t i = first; i < last; ++i) {
        const float u = (b.t(i) - start) / length;
        phase += kTau * (from + (to - from) * u) / kSampleRate;
        const float envelope = std::min(1.0f, u * 40.0f) * (1.0f - u);
        b.samples[i] += std::sin(phase) * gain * envelope;
    }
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

}  // namespace

std::span<const SoundInfo> sound_names() {
    static constexpr SoundInfo kNames[] = {
        {Sound::Gunshot, "gunshot"},     {Sound::Reload, "reload"},
        {Sound::EmptyClick, "empty"},    {Sound::Footstep, "footstep"},
        {Sound::EnemyShot, "enemy_shot"}, {Sound::Hit, "hit"},
        {Sound::Explosion, "explosion"}, {Sound::UiClick, "ui_click"},
        {Sound::StageComplete, "stage_complete"}, {Sound::StageFail, "stage_fail"}};
    return kNames;
}

std::vector<int16_t> synthesise(Sound sound, int variant) {
    const auto v = static_cast<float>(std::clamp(variant, 0, kGunVariants - 1));
    switch (sound) {
        case Sound::Gunshot: {
            // Bigger guns: longer, darker, with more thump.
            Buffer b(0.25f + v * 0.04f);
            add_burst(b, 11 + static_cast<uint32_t>(v), 0.0f, 0.03f + v * 0.008f, 0.55f - v * 0.04f, 1.0f);
            add_tone(b, 0.0f, 0.08f + v * 0.01f, 160.0f - v * 8.0f, 50.0f, 0.6f);
            return to_pcm(b);
        }
        case Sound::Reload: {
            Buffer b(0.55f);
            add_burst(b, 21, 0.05f, 0.012f, 0.8f, 0.8f);
            add_burst(b, 22, 0.38f, 0.015f, 0.7f, 1.0f);
            return to_pcm(b);
        }
        case Sound::EmptyClick: {
            Buffer b(0.08f);
            add_burst(b, 31, 0.0f, 0.006f, 0.9f, 1.0f);
            return to_pcm(b);
        }
        case Sound::Footstep: {
            Buffer b(0.18f);
            add_burst(b, 41, 0.0f, 0.035f, 0.12f, 1.0f);
            return to_pcm(b);
        }
        case Sound::EnemyShot: {
            Buffer b(0.3f);
            add_burst(b, 51, 0.0f, 0.045f, 0.35f, 1.0f);
            add_tone(b, 0.0f, 0.1f, 130.0f, 45.0f, 0.5f);
            return to_pcm(b);
        }
        case Sound::Hit: {
            Buffer b(0.12f);
            add_burst(b, 61, 0.0f, 0.02f, 0.25f, 1.0f);
            add_tone(b, 0.0f, 0.06f, 220.0f, 90.0f, 0.4f);
            return to_pcm(b);
        }
        case Sound::Explosion: {
            Buffer b(1.4f);
            add_burst(b, 71, 0.0f, 0.35f, 0.08f, 1.0f);
            add_tone(b, 0.0f, 0.5f, 70.0f, 28.0f, 0.8f);
            return to_pcm(b);
        }
        case Sound::UiClick: {
            Buffer b(0.05f);
            add_tone(b, 0.0f, 0.04f, 1400.0f, 900.0f, 1.0f);
            return to_pcm(b);
        }
        case Sound::StageComplete: {
            Buffer b(1.1f);
            const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C, E, G, C: rising
            for (int i = 0; i < 4; ++i) add_tone(b, i * 0.18f, i == 3 ? 0.5f : 0.2f, notes[i], notes[i], 0.6f);
            return to_pcm(b);
        }
        case Sound::StageFail: {
            Buffer b(1.2f);
            const float notes[] = {392.0f, 349.23f, 311.13f, 233.08f};  // falling
            for (int i = 0; i < 4; ++i) add_tone(b, i * 0.22f, i == 3 ? 0.55f : 0.24f, notes[i], notes[i] * 0.97f, 0.6f);
            return to_pcm(b);
        }
    }
    return {};
}

}  // namespace tharvos
