#pragma once
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

namespace tharvos {
class Engine;
}

namespace tharvos::fps {

// A grenade on its way: it flies under gravity, bounces off what it meets, and goes off when
// its fuse runs out, wherever it is.
struct GrenadeFlight {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    double explodes_at = 0.0;  // scaled seconds
    float damage = 0.0f;       // at the centre of the blast
    float radius = 0.0f;       // where the damage has fallen to nothing
};

// The player's grenades in the air.
class Grenades {
public:
    static constexpr float kGravity = 9.81f;
    static constexpr float kBounce = 0.35f;  // share of the speed kept off a bounce

    void add(const GrenadeFlight& flight) { flights_.push_back(flight); }
    // Moves every grenade by one step and sets off those whose fuse has run out at `now`, and
    // shows where they are now. `ignore` is the thrower's own body, which grenades leave through.
    void step(Engine& engine, float dt, double now, ColliderId ignore);
    const std::vector<GrenadeFlight>& flights() const { return flights_; }
    // Every enemy within the blast's radius takes the damage that reaches it, unless
    // something solid stands between it and the blast; those within earshot hear it, and
    // everyone sees it.
    static void explode(Engine& engine, const GrenadeFlight& grenade);

private:
    std::vector<GrenadeFlight> flights_;
};

}  // namespace tharvos::fps
