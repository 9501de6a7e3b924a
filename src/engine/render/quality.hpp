#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace tharvos {

// One level of graphics quality, as the renderer reads it.
struct QualityPreset {
    std::string_view name;
    float resolution_scale;  // of the screen's pixels the scene is drawn at
    int32_t samples;          // anti-aliasing samples per pixel; 0: none
    int32_t shadow_map_size;  // texels a side; 0: no shadows
    float draw_distance;      // metres: nothing further is drawn, and the haze is full there
};

// The engine's graphics quality levels, 0 (lowest) to 5 (highest), and the one in force. A
// level applied takes effect at once, the costly changes (shadow maps, the drawing size)
// included: the renderer reads the current preset every frame.
class Quality {
public:
    static constexpr int32_t kLevels = 6;
    // The level a launch starts on until the game applies one.
    static constexpr int32_t kLaunchLevel = 4;

    static const std::array<QualityPreset, kLevels>& presets();

    int32_t level() const { return level_; }
    const QualityPreset& current() const { return presets()[static_cast<std::size_t>(level_)]; }

    // False, and nothing changes, for a level that is not 0 to 5.
    bool apply(int32_t level);
    // Back to the launch level (a new launch of the process).
    void reset() { level_ = kLaunchLevel; }

private:
    int32_t level_ = kLaunchLevel;
};

}  // namespace tharvos
