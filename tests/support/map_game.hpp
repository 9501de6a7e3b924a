#pragma once
// The shipped game on a fresh store, with process-wide fields at their start values before and
// after, as on a fresh launch.
#include "engine/core/registry.hpp"
#include "support/temp_game.hpp"

namespace tharvos::testing {

class MapGame : public TempGame {
public:
    explicit MapGame(uint64_t seed = 7) : TempGame(THARVOS_ASSETS_DIR, seed) { Registry::global().reset_statics(); }
    ~MapGame() {
        stop();
        Registry::global().reset_statics();
    }
};

}  // namespace tharvos::testing
