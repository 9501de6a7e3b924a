#include "engine/render/quality.hpp"

namespace tharvos {

// Low levels keep older phones at a steady frame rate: fewer pixels, no shadows, a nearer fog
// line. The map scenes are at most a few hundred metres across. Smoothed edges (four samples a
// pixel) are for the highest level alone: a phone's GPU smooths them almost for free, but a
// software renderer pays four times its frame for them. Below it the sun's shadow texture is
// 512 texels a side: the shadows come out a little softer than at 1024, and a software
// renderer spends an eighth less of its frame on them.
const std::array<QualityPreset, Quality::kLevels>& Quality::presets() {
    static constexpr std::array<QualityPreset, kLevels> kPresets{{
        {"lowest", 0.5f, 0, 0, 60.0f},
        {"low", 0.6f, 0, 0, 90.0f},
        {"medium low", 0.75f, 0, 512, 120.0f},
        {"medium", 0.85f, 0, 512, 160.0f},
        {"high", 1.0f, 0, 512, 250.0f},
        {"highest", 1.0f, 4, 2048, 400.0f},
    }};
    return kPresets;
}

bool Quality::apply(int32_t level) {
    if (level < 0 || level >= kLevels) return false;
    level_ = level;
    return true;
}

}  // namespace tharvos
