#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos::fps {

struct Controls;

// The player's body: hit points, damage and death, and the controls that the player's
// movement, look and weapons read. The controls are found once, when the player starts;
// a player without a control mapping stands idle.
class Player : public Behaviour {
public:
    float hit_points = 100.0f;
    float max_hit_points = 100.0f;
    // Set when the player has died and the stage is waiting to be restarted; control code
    // stops reading the sticks while it is set.
    bool restarting = false;

    // Damage from any source (enemy fire, the QA driver). Anything that is not a positive
    // number, and anything after death, does nothing.
    void damage(float amount);
    bool dead() const { return dead_; }

    const Controls& controls() const;

protected:
    void on_start() override;

private:
    void die();

    bool dead_ = false;
    const Controls* controls_ = nullptr;
};

}  // namespace tharvos::fps
