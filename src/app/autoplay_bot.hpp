#pragma once
// The autoplay bot: plays a map scene through the same named inputs a person uses. Each frame,
// from what the scene shows, it turns the view towards the nearest living enemy ("Mouse X",
// "Mouse Y"), walks towards it until it has a clear shot ("Joystick Move Y", sidestepping with
// "Joystick Move X" when something blocks the way), aims ("Zoom") and fires ("Fire") while the
// crosshair is red, reloads ("Reload") between fights, and taps the medikit button when its
// health runs low and it has a kit. It is the game's own smoke test and demo (--autoplay) and
// can take over in the middle of a QA driver script (`autoplay on`).
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

namespace tharvos {

class Collider;
class Engine;
class Object;

class AutoplayBot {
public:
    explicit AutoplayBot(Engine& engine);

    // One frame of play, written as the bot's input source before the frame combines it.
    void write_into(Input& input);
    // Lets go of everything the bot holds (the bot handing the controls back).
    void release(Input& input);

private:
    struct Aim {
        float yaw_error = 0.0f;    // degrees the view must still turn, positive to the right
        float pitch_error = 0.0f;  // degrees, positive up
        float distance = 0.0f;
        bool clear = false;        // nothing between the view and the target
    };
    Aim aim_at(const Object& view, const Object& target) const;
    const Object* nearest_enemy(const Vec3& from) const;
    float way_round(const Object& view, const Object& player, const Object& target);
    void steer(Input& input, const Object& player, const Aim& aim, bool has_target);
    void heal_if_low();

    Engine& engine_;
    const Collider* player_body_ = nullptr;  // passed by the bot's rays, as by the player's shots
    AxisId look_x_, look_y_, move_x_, move_y_;
    ButtonId fire_, zoom_, reload_;
    uint64_t frame_ = 0;
    // Walking that gets nowhere: where the player was a second ago, and a sidestep under way.
    Vec3 last_place_{0.0f};
    uint64_t last_place_frame_ = 0;
    int sidestep_frames_ = 0;
    float sidestep_ = 1.0f;
    float detour_side_ = 1.0f;  // +1 right of the straight way, -1 left
    int idle_frames_ = 0;        // frames without a target, for the reload between fights
    uint64_t last_heal_frame_ = 0;
};

}  // namespace tharvos
