#pragma once
#include <vector>

#include "engine/audio/sounds.hpp"

namespace tharvos {

// A sound the game asked for this frame: `pan` from -1 (left) to 1 (right).
struct SoundRequest {
    Sound sound;
    int variant = 0;
    float pan = 0.0f;
};

// The game's sound output: the sounds asked for during a frame, which the host's output plays
// after it (headless: nobody, and they are dropped at the next frame), and the global listener
// volume: every sound is heard at this volume, 0 (silent) to 1, and it stays in force across
// scene loads until set again.
class Audio {
public:
    static constexpr float kLaunchVolume = 1.0f;

    float listener_volume() const { return listener_volume_; }
    // Held within 0 to 1; a value that is not a number changes nothing.
    void set_listener_volume(float volume);
    // Back to the launch volume (a new launch of the process).
    void reset() {
        listener_volume_ = kLaunchVolume;
        requests_.clear();
    }

    void play(Sound sound, int variant = 0, float pan = 0.0f) { requests_.push_back({sound, variant, pan}); }
    // This frame's requests; the engine empties them as each frame begins.
    const std::vector<SoundRequest>& requests() const { return requests_; }
    void begin_frame() { requests_.clear(); }

private:
    std::vector<SoundRequest> requests_;
    float listener_volume_ = kLaunchVolume;
};

}  // namespace tharvos
