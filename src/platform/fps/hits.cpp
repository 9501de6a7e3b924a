/*
 * Turns a ray or a blast's distance into damage: strike casts the ray, finds the enemy and zone it
 * met, and applies the damage before returning.
 */
#include "platform/fps/hits.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "platform/npc/health.hpp"

namespace tharvos::fps {

npc::Health* enemy_of(const RayHit& hit) {
    // Every collider in the world is registered by its component.
    const auto* collider = static_cast<const Collider*>(hit.owner);
    if (!collider) return nullptr;
    for (Object* at = &collider->object(); at; at = at->parent())
        if (auto* health = at->get<npc::Health>()) return health;
    return nullptr;
}

HitZone zone_of(const RayHit& hit) { return hit.tag == "HitBox" ? HitZone::Head : HitZone::Body; }

std::optional<StrikeResult> strike(Engine& engine, const Strike& s) {
    const auto hit = engine.physics().raycast(s.origin, s.direction, s.range, s.ignore);
    if (!hit) return std::nullopt;
    StrikeResult result{.hit = *hit, .enemy = enemy_of(*hit), .zone = zone_of(*hit)};
    // Scenery still yields a result, with zero dealt; only a miss gives nullopt.
    if (result.enemy) {
        result.dealt = result.zone == HitZone::Head ? s.amount * s.head_multiplier : s.amount;
        result.enemy->take_damage(result.dealt);
    }
    return result;
}

float blast_damage(float full, float radius, float distance) {
    // The negated tests also turn away NaN, and a zero radius never reaches the division.
    if (!(radius > 0.0f) || !(full > 0.0f) || !(distance < radius)) return 0.0f;
    // With full 100 and radius 5, distance 2 gives 100 * (1 - 0.4) = 60.
    return full * (1.0f - std::max(0.0f, distance) / radius);
}

}  // namespace tharvos::fps
