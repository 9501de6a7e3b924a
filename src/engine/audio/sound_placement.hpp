#pragma once
#include <optional>

#include "engine/core/math.hpp"

namespace tharvos {

// Where a sound is heard from: `angle` in whole degrees clockwise from straight ahead (90 on
// the right, 180 behind, 270 on the left), `distance` from 0 (at the listener) to 255 (as far
// off as is still heard). What the mixer's positional effect takes, channel by channel.
struct SoundPlacement {
    int angle = 0;
    int distance = 0;
    bool operator==(const SoundPlacement&) const = default;
};

// Heard at full loudness this near; further off it falls with the distance (half as loud at
// twice this, a tenth at ten times).
inline constexpr float kFullLoudnessMetres = 3.0f;
// Not heard at all beyond this.
inline constexpr float kEarshotMetres = 150.0f;

// Where a listener at `listener` facing `facing` (+z ahead, +x on the right) hears a sound at
// `source`. Heights do not turn the direction: a shot from a roof ahead is ahead. A sound at
// the listener is heard ahead; one beyond earshot not at all.
std::optional<SoundPlacement> place_sound(const Vec3& listener, const Quat& facing, const Vec3& source);

}  // namespace tharvos
