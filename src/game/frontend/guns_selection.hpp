#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// The gun shop panel of the menu. Its process-wide selection is the gun the player takes into
// play: the weapon manager reads it when a map scene starts.
class GunsSelection : public Behaviour {
public:
    // The gun number, 0 to 5, selected in the shop; not saved, so every launch starts on gun 0.
    static inline int32_t CheckGun = 0;
};

}  // namespace tharvos
