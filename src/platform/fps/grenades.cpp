#include "platform/fps/grenades.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "platform/fps/hits.hpp"
#include "platform/npc/health.hpp"
#include "platform/npc/hearing.hpp"

namespace tharvos::fps {

namespace {
// Where a blast reaches an enemy: the middle of its body.
Vec3 body_centre(const npc::Health& enemy) {
    const Object& object = enemy.object();
    if (const auto* body = object.get<Collider>()) return object.world_position() + object.world_rotation() * body->center;
    return object.world_position() + Vec3{0.0f, 0.9f, 0.0f};
}

bool sheltered(Engine& engine, const Vec3& blast, const Vec3& target, const npc::Health& enemy) {
    const Vec3 way = target - blast;
    const float distance = glm::length(way);
    if (distance < 1e-3f) return false;
    const auto hit = engine.physics().raycast(blast, way, distance);
    return hit && enemy_of(*hit) != &enemy && hit->distance < distance - 0.05f;
}
}  // namespace

void Grenades::step(Engine& engine, float dt, double now, ColliderId ignore) {
    // Set off first, then moved: a grenade thrown with no fuse goes off where it was thrown.
    std::vector<GrenadeFlight> due;
    std::erase_if(flights_, [&](const GrenadeFlight& g) {
        if (g.explodes_at > now) return false;
        due.push_back(g);
        return true;
    });
    for (GrenadeFlight& g : flights_) {
        g.velocity.y -= kGravity * dt;
        const Vec3 step = g.velocity * dt;
        const float length = glm::length(step);
        if (length < 1e-6f) continue;
        const auto hit = engine.physics().raycast(g.position, step, length, ignore);
        if (!hit) {
            g.position += step;
            continue;
        }
        g.position = hit->point + hit->normal * 0.05f;
        g.velocity = glm::reflect(g.velocity, hit->normal) * kBounce;
        // Too slow to bounce again off the ground: it rolls to a stop there.
        if (hit->normal.y > 0.7f && glm::length(g.velocity) < 1.0f) g.velocity = Vec3{0.0f};
    }
    for (const GrenadeFlight& g : due) explode(engine, g);
    Effects& effects = engine.effects();
    effects.clear_grenades();
    for (const GrenadeFlight& g : flights_) effects.add_grenade(g.position);
}

void Grenades::explode(Engine& engine, const GrenadeFlight& grenade) {
    engine.audio().play_at(Sound::Explosion, grenade.position);
    npc::hear_gunshot(engine.world(), grenade.position);  // a blast carries at least as far as a shot
    engine.effects().blast(grenade.position, grenade.radius, engine.time().now());
    for (npc::Health* enemy : engine.world().find_all_live<npc::Health>()) {
        if (enemy->dead()) continue;
        const Vec3 target = body_centre(*enemy);
        const float amount = blast_damage(grenade.damage, grenade.radius, glm::length(target - grenade.position));
        if (amount > 0.0f && !sheltered(engine, grenade.position, target, *enemy)) enemy->take_damage(amount);
    }
}

}  // namespace tharvos::fps
