#pragma once
#include "engine/core/behaviour.hpp"
#include "platform/framework_hooks.hpp"

namespace tharvos::npc {

// An enemy's health and death. Damage that brings the health to zero kills the enemy once:
// it stops, loses its colliders, and its body is removed a few seconds later.
class Health : public Behaviour {
public:
    static constexpr double kBodyRemovalSeconds = 4.0;

    float starting_health = 100.0f;

    void take_damage(float amount);
    float health() const { return health_; }
    bool dead() const { return dead_; }

protected:
    void on_create() override { health_ = starting_health; }
    void on_start() override;

private:
    void die();
    Routine remove_body();

    float health_ = 100.0f;
    bool dead_ = false;
    hooks::EnemyReport report_ = nullptr;  // what this enemy's death is reported to
};

}  // namespace tharvos::npc
