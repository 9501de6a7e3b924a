#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/sound_output.hpp"
#include "engine/audio/sounds.hpp"
#include "engine/core/math.hpp"

namespace tharvos {

class Object;

// A sound the game asked for: the player's own (a shot, a step, a click) or one out in the
// world at `at` (an enemy's shot, a blast).
struct SoundRequest {
    Sound sound;
    int variant = 0;
    std::optional<Vec3> at;
    bool operator==(const SoundRequest&) const = default;
};

// The game's one way to sound anything: wherever something happens it asks for its sound
// here, and as each frame ends the engine hands what was asked to the host's sound output,
// placed around the listener. It also keeps the global listener volume: every sound is heard
// at this volume, 0 (silent) to 1, and it stays in force across scene loads until set again.
class Audio {
public:
    static constexpr float kLaunchVolume = 1.0f;

    // Room for a busy frame's sounds from the start, so a steady frame allocates nothing.
    Audio() {
        requests_.reserve(kBusyFrame);
        placed_.reserve(kBusyFrame);
    }

    float listener_volume() const { return listener_volume_; }
    // Held within 0 to 1; a value that is not a number changes nothing.
    void set_listener_volume(float volume);
    // Back to the launch volume (a new launch of the process), nothing left to play.
    void reset() {
        listener_volume_ = kLaunchVolume;
        requests_.clear();
    }

    // The player's own sounds: heard straight ahead, at no distance.
    void play(Sound sound, int variant = 0) { ask({sound, variant, std::nullopt}); }
    // A sound at a place in the world, heard from its direction and as loud as its distance lets.
    void play_at(Sound sound, const Vec3& where, int variant = 0) { ask({sound, variant, where}); }

    // What was asked since the last hand-over. One sound asked for again in the same place
    // before then (eight pellets on one enemy) is one sound.
    const std::vector<SoundRequest>& requests() const { return requests_; }
    bool any_placed() const;
    // Hands the requests to `output`, placed around `listener` (the camera; sounds at places
    // are heard ahead without one), and forgets them.
    void hand_over(const Object* listener, SoundOutput& output, uint64_t frame);

private:
    static constexpr std::size_t kBusyFrame = 64;
    void ask(const SoundRequest& request);

    std::vector<SoundRequest> requests_;
    std::vector<PlayedSound> placed_;  // kept, so a steady frame allocates nothing
    float listener_volume_ = kLaunchVolume;
};

}  // namespace tharvos
