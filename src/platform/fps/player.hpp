#pragma once
#include <cstdint>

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

    // Shots are loud: enemies that listen for them ask when the last one was fired.
    void report_shot();
    uint64_t shots_fired() const { return shots_fired_; }
    double last_shot_at() const { return last_shot_at_; }  // scaled seconds; -1 before the first

protected:
    void on_start() override;

private:
    void die();

    bool dead_ = false;
    const Controls* controls_ = nullptr;
    uint64_t shots_fired_ = 0;
    double last_shot_at_ = -1.0;
};

}  // namespace tharvos::fps
