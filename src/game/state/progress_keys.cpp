/*
 * Builds stage-unlock key names by plain concatenation: map 2, stage 7 gives "Map27".
 */
#include "game/state/progress_keys.hpp"

namespace tharvos::keys {

std::string stage_unlock_key(int32_t map, int32_t stage) {
    if (map < 1 || map > 3) return {};
    return "Map" + std::to_string(map) + std::to_string(stage);
}

}  // namespace tharvos::keys
