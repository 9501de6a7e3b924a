/*
 * Turns look input, posture, lean, aiming and recoil into the transforms of the camera and the
 * player object. The view is kept as separate yaw, pitch, kick and eye-height values: on_start
 * sets them up, on_frame advances them, and look_at_angles and kick change them from outside.
 * Changes then go through apply(), the one place that writes the transforms. Without a movement or
 * weapon component the view stays upright at standing height and normal width.
 */
#include "platform/fps/camera_control.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "platform/fps/controls.hpp"
#include "platform/fps/movement.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"

namespace tharvos::fps {

namespace {
float towards(float from, float to, float step) {
    return std::abs(to - from) <= step ? to : from + (to > from ? step : -step);
}
}  // namespace

Player* CameraControl::player_component() const { return player ? player->get<Player>() : nullptr; }

// The player object already faces its spawn point (set when the scene was created); the view
// starts level along that facing.
void CameraControl::on_start() {
    // Looked up once, so the player must be set, with its components, before the start.
    body_ = player_component();
    movement_ = player ? player->get<Movement>() : nullptr;
    weapons_ = player ? player->get<WeaponManager>() : nullptr;
    mount_ = object().local_position();
    eye_ = mount_.y;
    if (player) {
        const Vec3 facing = player->world_rotation() * Vec3{0, 0, 1};
        // With x as the first argument, facing +z gives 0 degrees and facing +x gives 90.
        yaw_ = glm::degrees(std::atan2(facing.x, facing.z));
    }
    apply();
}

// Each angle is checked on its own, so a non-finite pitch still lets the yaw through. The yaw
// wraps into -180 to 180: 270 becomes -90.
void CameraControl::look_at_angles(float yaw_degrees, float pitch_degrees) {
    if (std::isfinite(yaw_degrees)) yaw_ = std::remainder(yaw_degrees, 360.0f);
    if (std::isfinite(pitch_degrees)) pitch_ = std::clamp(pitch_degrees, pitch_min, pitch_max);
    apply();
}

void CameraControl::kick(float degrees) {
    if (!std::isfinite(degrees) || !(degrees > 0.0f)) return;
    // Capped at the whole pitch range, 160 degrees by default: that already lifts the view from
    // the lowest limit to the highest, and more would only take longer to settle.
    kick_ = std::min(kick_ + degrees, pitch_max - pitch_min);
    apply();  // at once: the next round of the same frame already flies higher
}

void CameraControl::on_frame() {
    const float dt = static_cast<float>(time().delta());
    const Weapon* weapon = weapons_ ? weapons_->current() : nullptr;
    const bool aiming = weapon && weapon->aiming();
    // Stopped time (pause, the fail panel) holds the view still.
    if (body_ && !body_->dead() && time().scale() > 0.0) {
        const Controls& controls = body_->controls();
        const float scale = sensitivity * (aiming ? aim_sensitivity : 1.0f);
        // Look values are this frame's amount, so they are not multiplied by the frame time.
        if (std::isfinite(controls.lookX)) yaw_ = std::remainder(yaw_ + controls.lookX * scale, 360.0f);
        if (std::isfinite(controls.lookY)) pitch_ = std::clamp(pitch_ + controls.lookY * scale, pitch_min, pitch_max);
    }
    // Exponential decay settles alike at any frame rate: at 7 per second, about half the kick is
    // left after 0.1 s.
    kick_ *= std::exp(-recoil_recovery * dt);
    const float wanted_view = aiming ? weapon->aim_field_of_view : normal_field_of_view;
    field_of_view += (wanted_view - field_of_view) * (1.0f - std::exp(-zoom_speed * dt));
    float wanted_eye = standing_eye;
    if (movement_ && movement_->posture() == Posture::Crouching) wanted_eye = crouching_eye;
    if (movement_ && movement_->posture() == Posture::Prone) wanted_eye = prone_eye;
    eye_ = towards(eye_, wanted_eye, 4.0f * dt);
    apply();
}

void CameraControl::apply() {
    const float lean = movement_ ? movement_->lean() : 0.0f;
    if (player) player->set_local_rotation(glm::angleAxis(glm::radians(yaw_), Vec3{0, 1, 0}));
    // The sum is limited without touching pitch_, so the view settles back to where the player
    // aimed: pitch 78 with a kick of 5 shows 80, then returns to 78.
    const float view_pitch = std::clamp(pitch_ + kick_, pitch_min, pitch_max);
    // Looking up turns +z towards +y, which is a negative turn about +x.
    object().set_local_rotation(glm::angleAxis(glm::radians(-view_pitch), Vec3{1, 0, 0}) *
                                glm::angleAxis(glm::radians(-lean * lean_angle), Vec3{0, 0, 1}));
    // A positive lean shifts the eye towards +x, the side the roll above tips the view to; half a
    // lean moves it 0.2 m by default.
    object().set_local_position({mount_.x + lean * lean_distance, eye_, mount_.z});
}

THARVOS_BEHAVIOUR(fps::CameraControl) {
    type.field("player", &fps::CameraControl::player)
        .field("sensitivity", &fps::CameraControl::sensitivity)
        .field("aim_sensitivity", &fps::CameraControl::aim_sensitivity)
        .field("pitch_min", &fps::CameraControl::pitch_min)
        .field("pitch_max", &fps::CameraControl::pitch_max)
        .field("field_of_view", &fps::CameraControl::field_of_view)
        .field("normal_field_of_view", &fps::CameraControl::normal_field_of_view)
        .field("zoom_speed", &fps::CameraControl::zoom_speed)
        .field("standing_eye", &fps::CameraControl::standing_eye)
        .field("crouching_eye", &fps::CameraControl::crouching_eye)
        .field("prone_eye", &fps::CameraControl::prone_eye)
        .field("lean_distance", &fps::CameraControl::lean_distance)
        .field("lean_angle", &fps::CameraControl::lean_angle)
        .field("recoil_recovery", &fps::CameraControl::recoil_recovery);
}

}  // namespace tharvos::fps
