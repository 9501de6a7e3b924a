#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos::fps {

// One gun of the player's weapon list. Only carried guns can be switched to.
class Weapon : public Behaviour {
public:
    bool carried = false;
    float damage = 25.0f;
    float range = 100.0f;  // metres
};

}  // namespace tharvos::fps
