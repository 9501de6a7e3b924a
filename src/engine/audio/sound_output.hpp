#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "engine/audio/sound_placement.hpp"
#include "engine/audio/sounds.hpp"

namespace tharvos {

// A sound as it went to the device, with the frame that asked for it.
struct PlayedSound {
    uint64_t frame = 0;
    Sound sound = Sound::Gunshot;
    int variant = 0;
    SoundPlacement placement;
};

// The device's sound output. Every form keeps a record of what it was handed (the newest
// kRecent, and a count per sound since the start), so the QA driver reads the same under every
// host; the device form plays them too.
class SoundOutput {
public:
    static constexpr std::size_t kRecent = 500;

    virtual ~SoundOutput() = default;

    // One frame's sounds, at the listener volume (0 silent to 1).
    void play(std::span<const PlayedSound> sounds, float volume);

    // The newest kRecent, oldest first.
    std::size_t recent_count() const { return recent_count_; }
    const PlayedSound& recent(std::size_t i) const { return recent_[(next_ + kRecent - recent_count_ + i) % kRecent]; }
    uint64_t played(Sound sound) const { return counts_[static_cast<std::size_t>(sound)]; }

protected:
    virtual void play_on_device(std::span<const PlayedSound> sounds, float volume) = 0;

private:
    std::array<PlayedSound, kRecent> recent_{};  // a ring: a steady frame allocates nothing
    std::size_t next_ = 0;
    std::size_t recent_count_ = 0;
    std::array<uint64_t, static_cast<std::size_t>(Sound::StageFail) + 1> counts_{};
};

// Headless: no device, so they are only recorded.
class RecordingSoundOutput final : public SoundOutput {
protected:
    void play_on_device(std::span<const PlayedSound>, float) override {}
};

}  // namespace tharvos
