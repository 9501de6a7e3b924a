/*
 * Registers the five scatter settings by name; with no start or frame step overridden, the
 * behaviour does nothing by itself.
 */
#include "game/controls/terrain_rand.hpp"

#include "engine/core/registry.hpp"

namespace tharvos {

THARVOS_BEHAVIOUR(TerrainRand) {
    type.field("templateObject", &TerrainRand::templateObject)
        .field("count", &TerrainRand::count)
        .field("randomRotationX", &TerrainRand::randomRotationX)
        .field("randomRotationY", &TerrainRand::randomRotationY)
        .field("randomRotationZ", &TerrainRand::randomRotationZ);
}

}  // namespace tharvos
