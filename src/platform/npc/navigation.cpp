/*
 * Turns the world's solid colliders into the grid that walkers find their way on. The first call
 * of grid() runs build(), which reduces a collider to a footprint with world bounds, stretches the
 * map's limits by it and keeps it as an obstacle if a walking body would meet it. Cells are laid
 * once the limits are final, then the kept footprints are blocked. The result is kept for later
 * calls, so a collider that moves afterwards does not change it.
 */
#include "platform/npc/navigation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/health.hpp"

namespace tharvos::npc {

namespace {
// A grid of at most this many cells; a larger map gets coarser cells.
constexpr float kMaxCells = 1024.0f * 1024.0f;
constexpr float kSmallestCell = 0.05f;  // metres

// Climbs through the parents, so a hit box hung below a character's root counts as the character
// too.
bool on_character(const Object& object) {
    for (const Object* o = &object; o; o = o->parent())
        if (o->get<Health>() || o->get<fps::Player>()) return true;
    return false;
}

struct Solid {
    NavGrid::Footprint footprint;
    Vec3 low{0.0f}, high{0.0f};  // world bounds
};

// A collider as seen from above, with its world height range.
Solid solid_of(const Collider& collider) {
    const Object& object = collider.object();
    const Quat rotation = object.world_rotation();
    const Vec3 centre = object.world_position() + rotation * collider.center;
    Solid s;
    s.footprint.centre = centre;
    if (collider.shape == "box") {
        const Vec3 half = collider.size * object.world_scale() * 0.5f;
        const glm::mat3 axes = glm::mat3_cast(rotation);
        // Absolute axes weighted by the half sizes give the world-aligned bounds of the turned
        // box: half sizes of 1 at a yaw of 45 degrees reach 1.41 along world x.
        const Vec3 extent = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
        s.low = centre - extent;
        s.high = centre + extent;
        // The box's footprint in the frame turned by its yaw, wide enough for any tilt.
        const Vec3 x_axis = axes[0];
        const float yaw = std::atan2(-x_axis.z, x_axis.x);
        const Vec3 across{std::cos(yaw), 0.0f, -std::sin(yaw)}, along{std::sin(yaw), 0.0f, std::cos(yaw)};
        // Half the box's extent along a direction; without tilt the two results are simply half.x
        // and half.z.
        auto reach = [&](const Vec3& dir) {
            return std::abs(glm::dot(axes[0], dir)) * half.x + std::abs(glm::dot(axes[1], dir)) * half.y +
                   std::abs(glm::dot(axes[2], dir)) * half.z;
        };
        s.footprint.half = {reach(across), reach(along)};
        s.footprint.yaw = yaw;
    } else {
        const float up = collider.shape == "capsule" ? std::max(collider.height * 0.5f, collider.radius) : collider.radius;
        s.low = centre - Vec3{collider.radius, up, collider.radius};
        s.high = centre + Vec3{collider.radius, up, collider.radius};
        s.footprint.round = true;
        s.footprint.half = Vec2{collider.radius};
    }
    return s;
}
}  // namespace

Navigation* Navigation::of(const World& world) { return world.find_first_live<Navigation>(); }

const NavGrid& Navigation::grid() {
    if (!grid_) build();
    return *grid_;
}

void Navigation::build() {
    std::vector<Solid> solids;
    Vec2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    engine().world().each_live<Collider>([&](const Collider& collider) {
        if (!collider.solid || on_character(collider.object())) return;
        Solid s = solid_of(collider);
        // The limits grow before the height test, so a floor that blocks nothing still stretches
        // the map.
        low = glm::min(low, Vec2{s.low.x, s.low.z});
        high = glm::max(high, Vec2{s.high.x, s.high.z});
        if (s.high.y <= ground + step_height || s.low.y >= ground + body_height) return;
        s.footprint.tall = s.high.y >= ground + cover_height;
        solids.push_back(s);
    });
    // The limits are still inverted only if no collider was counted; a floor alone goes on to make
    // a grid of free cells.
    if (solids.empty() && low.x > high.x) {
        grid_.emplace();
        return;
    }
    const Vec2 span = high - low;
    // A cell size of 0 (or less) in the scene would make a grid without end.
    const float cell = std::max({cell_size, kSmallestCell, std::sqrt(span.x * span.y / kMaxCells)});
    grid_.emplace(low, high, cell);
    for (const Solid& s : solids) grid_->block(s.footprint, clearance);
}

THARVOS_BEHAVIOUR(npc::Navigation) {
    type.field("cell_size", &npc::Navigation::cell_size)
        .field("clearance", &npc::Navigation::clearance)
        .field("ground", &npc::Navigation::ground)
        .field("step_height", &npc::Navigation::step_height)
        .field("body_height", &npc::Navigation::body_height)
        .field("cover_height", &npc::Navigation::cover_height);
}

}  // namespace tharvos::npc
