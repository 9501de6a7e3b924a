#include "engine/audio/sound_placement.hpp"

#include <algorithm>
#include <cmath>

namespace tharvos {

std::optional<SoundPlacement> place_sound(const Vec3& listener, const Quat& facing, const Vec3& source) {
    const Vec3 way = source - listener;
    const float metres = glm::length(way);
    if (!(metres <= kEarshotMetres)) return std::nullopt;  // a position that is not a number too
    const Vec3 seen = glm::conjugate(facing) * way;
    int angle = 0;
    if (glm::length(Vec2{seen.x, seen.z}) > 1e-3f) {
        angle = static_cast<int>(std::lround(glm::degrees(std::atan2(seen.x, seen.z))));
        angle = (angle + 360) % 360;
    }
    // Loudness falls as the inverse of the distance; the mixer's distance is the loudness lost.
    const float loudness = kFullLoudnessMetres / std::max(kFullLoudnessMetres, metres);
    return SoundPlacement{angle, static_cast<int>(std::lround(255.0f * (1.0f - loudness)))};
}

}  // namespace tharvos
