#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos::fps {

// The player's body: hit points, damage and death.
class Player : public Behaviour {
public:
    float hit_points = 100.0f;
    float max_hit_points = 100.0f;
    // Set when the player has died and the stage is waiting to be restarted; control code
    // stops reading the sticks while it is set.
    bool restarting = false;

    void damage(float amount);
    bool dead() const { return dead_; }

protected:
    void on_start() override;

private:
    void die();

    bool dead_ = false;
};

}  // namespace tharvos::fps
