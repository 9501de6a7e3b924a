#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/scene/scene_desc.hpp"

namespace tharvos {

// Scatter settings kept on a terrain for level editing: a template, how many copies and their
// random rotation ranges. The game itself never reads them.
class TerrainRand : public Behaviour {
public:
    const Prefab* templateObject = nullptr;
    int32_t count = 1000;
    float randomRotationX = 0.0f;
    float randomRotationY = 0.0f;
    float randomRotationZ = 0.0f;
};

}  // namespace tharvos
