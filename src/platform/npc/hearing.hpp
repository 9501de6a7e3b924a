#pragma once
#include "engine/core/math.hpp"

namespace tharvos {
class World;
}

namespace tharvos::npc {

// A gunshot at `where` (the player's weapons fire it with every shot): every enemy within its
// hearing goes to find the shooter.
void hear_gunshot(const World& world, const Vec3& where);

}  // namespace tharvos::npc
