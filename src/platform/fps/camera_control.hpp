#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos::fps {

class Movement;
class Player;
class WeaponManager;

// The look camera, a child of the player object. Looking sideways turns the player object
// (so walking follows the view); looking up and down tilts the camera between its pitch
// limits. The camera also takes the eye height of the player's posture, leans with the
// player, narrows its view down the sights and kicks up with each shot. The look values
// are mouse and stick alike: degrees = value × sensitivity.
//
// Game code reaches the player through the main camera's camera control.
class CameraControl : public Behaviour {
public:
    Object* player = nullptr;
    float sensitivity = 1.5f;       // degrees per unit of look
    float aim_sensitivity = 0.6f;   // share of it kept down the sights
    float pitch_min = -80.0f;       // degrees; negative looks down
    float pitch_max = 80.0f;
    float field_of_view = 65.0f;    // degrees, vertical: what the view shows now
    float normal_field_of_view = 65.0f;
    float zoom_speed = 8.0f;        // how fast the view narrows and widens, per second
    float standing_eye = 1.6f;      // metres above the player's feet
    float crouching_eye = 1.0f;
    float prone_eye = 0.45f;
    float lean_distance = 0.4f;     // metres sideways at a full lean
    float lean_angle = 12.0f;       // degrees of roll at a full lean
    float recoil_recovery = 7.0f;   // how fast a kick settles, per second

    Player* player_component() const;

    float yaw() const { return yaw_; }      // degrees, 0 along +z, positive towards +x
    float pitch() const { return pitch_; }  // degrees, positive up; the kick is on top
    // Turns the view to these angles (the pitch within its limits), as a spawn point does.
    void look_at_angles(float yaw_degrees, float pitch_degrees);
    // A shot's recoil: the view jumps up by `degrees` and settles back.
    void kick(float degrees);

protected:
    void on_start() override;
    void on_frame() override;

private:
    void apply();

    Player* body_ = nullptr;
    Movement* movement_ = nullptr;
    WeaponManager* weapons_ = nullptr;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float kick_ = 0.0f;
    float eye_ = 1.6f;
    Vec3 mount_{0.0f};  // where the scene put the camera on the player
};

}  // namespace tharvos::fps
