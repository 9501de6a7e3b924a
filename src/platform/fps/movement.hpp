#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {
class Collider;
}

namespace tharvos::fps {

struct Controls;
class Player;
class WeaponManager;

enum class Posture { Standing, Crouching, Prone };

// The player's legs: walking, sprinting, crouching, lying prone, jumping, leaning and falling,
// in fixed steps. The player's collider carries the body through the world, sliding along
// walls and boxes rather than passing through them. Directions follow the player's facing
// (forward +z, right +x); the look turns it.
class Movement : public Behaviour {
public:
    float walk_speed = 4.0f;    // metres per second
    float sprint_speed = 6.5f;  // forward only, standing, not aiming (the sights win)
    float crouch_speed = 2.0f;
    float prone_speed = 0.9f;
    float aim_speed = 0.6f;      // share of the speed kept while aiming down the sights
    float acceleration = 30.0f;  // metres per second², how fast the speed follows the stick
    float jump_speed = 5.0f;     // metres per second upwards
    float gravity = 14.0f;       // metres per second²
    float lean_speed = 5.0f;     // full lean and back, per second
    // Metres from one footstep to the next, standing: the steps come faster the faster the
    // player goes. Crouched or prone the player is quiet; in the air there are no steps, and
    // coming down from a jump or a fall is one.
    float step_length = 2.0f;

    Posture posture() const { return posture_; }
    bool grounded() const { return grounded_; }
    bool sprinting() const { return sprinting_; }
    // -1 fully left, +1 fully right.
    float lean() const { return lean_; }
    // Horizontal speed this step, metres per second.
    float speed() const;
    // How much wider the player's rounds scatter than standing still: more while moving or
    // in the air, less crouched or prone.
    float spread_factor() const;

protected:
    void on_start() override;
    void on_fixed_step() override;
    void on_frame() override;

private:
    void walk(float dt);
    void fall(float dt);
    void settle_lean(float dt);
    void pace_steps(float dt, bool was_grounded);
    float wanted_speed() const;
    bool aiming() const;
    const Controls& controls() const;

    Player* player_ = nullptr;
    Collider* body_ = nullptr;
    WeaponManager* weapons_ = nullptr;
    Posture posture_ = Posture::Standing;
    Vec3 velocity_{0.0f};  // horizontal, world axes
    float vertical_speed_ = 0.0f;
    bool grounded_ = false;
    bool sprinting_ = false;
    bool jump_queued_ = false;
    float lean_ = 0.0f;
    float stride_ = 0.0f;    // metres walked since the last footstep
    float airborne_ = 0.0f;  // seconds off the ground
    int32_t foot_ = 0;       // the foot of the next step: 0 left, 1 right
};

}  // namespace tharvos::fps
