#pragma once
#include "engine/core/behaviour.hpp"
#include "platform/framework_hooks.hpp"

namespace tharvos::npc {

// An enemy's health and death. Damage that brings the health to zero kills the enemy once:
// it stops, loses its colliders, falls over, and its body is removed a few seconds later.
class Health : public Behaviour {
public:
    static constexpr double kBodyRemovalSeconds = 4.0;
    static constexpr double kFallSeconds = 0.6;

    float starting_health = 100.0f;

    // Every kind of damage comes in here: the player's rounds (already weighed by the hit box
    // they met), blades and blasts, and the QA driver.
    void take_damage(float amount);
    float health() const { return health_; }
    bool dead() const { return dead_; }

protected:
    void on_create() override { health_ = starting_health; }
    void on_start() override;
    void on_frame() override;

private:
    void die();
    Routine remove_body();

    float health_ = 100.0f;
    bool dead_ = false;
    double fallen_ = 0.0;  // how far over the body has fallen, 0 to 1
    Quat upright_{1.0f, 0.0f, 0.0f, 0.0f};
    hooks::EnemyReport report_ = nullptr;  // what this enemy's death is reported to
};

}  // namespace tharvos::npc
