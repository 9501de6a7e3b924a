#pragma once

namespace tharvos {

// The game's sound output. For now the global listener volume alone: every sound is heard at
// this volume, 0 (silent) to 1, and it stays in force across scene loads until set again.
class Audio {
public:
    static constexpr float kLaunchVolume = 1.0f;

    float listener_volume() const { return listener_volume_; }
    // Held within 0 to 1; a value that is not a number changes nothing.
    void set_listener_volume(float volume);
    // Back to the launch volume (a new launch of the process).
    void reset() { listener_volume_ = kLaunchVolume; }

private:
    float listener_volume_ = kLaunchVolume;
};

}  // namespace tharvos
