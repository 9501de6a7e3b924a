#pragma once
// What the player's rounds, blades and blasts do to what they meet: an enemy is hurt through
// its own health, by the hit box the round met.
#include <optional>

#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

namespace tharvos {
class Engine;
}
namespace tharvos::npc {
class Health;
}

namespace tharvos::fps {

enum class HitZone { Body, Head };

// The enemy a collider belongs to: the first object, from the collider's own up through its
// parents, that carries an enemy's health. Null for scenery.
npc::Health* enemy_of(const RayHit& hit);
// A collider tagged "HitBox" is an enemy's head; any other part of an enemy is its body.
HitZone zone_of(const RayHit& hit);

// A round (or a blade) along a ray from the player's eye: the first collider it meets within
// `range`, the player's own body aside. Damage is `amount` on the body and
// `amount * head_multiplier` on the head.
struct Strike {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    float range = 100.0f;
    float amount = 0.0f;
    float head_multiplier = 1.0f;
    ColliderId ignore = 0;
};
struct StrikeResult {
    RayHit hit;
    npc::Health* enemy = nullptr;
    HitZone zone = HitZone::Body;
    float dealt = 0.0f;  // what the enemy was asked to take
};
std::optional<StrikeResult> strike(Engine& engine, const Strike& strike);

// A grenade's damage at `distance` from its blast: `full` at the centre, falling off in a
// straight line to nothing at `radius` and beyond.
float blast_damage(float full, float radius, float distance);

}  // namespace tharvos::fps
