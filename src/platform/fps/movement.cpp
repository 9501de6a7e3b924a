#include "platform/fps/movement.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "platform/fps/controls.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"

namespace tharvos::fps {

namespace {
// A sweep that comes to rest this much short of the way asked was stopped by something.
constexpr float kBlocked = 1e-4f;
constexpr float kStillSpeed = 0.5f;      // metres per second; slower is standing still
constexpr float kLandingSeconds = 0.2f;  // in the air longer than this, coming down is a footstep

Vec3 approach(const Vec3& from, const Vec3& to, float step) {
    const Vec3 gap = to - from;
    const float length = glm::length(gap);
    return length <= step ? to : from + gap * (step / length);
}
}  // namespace

const Controls& Movement::controls() const {
    static constexpr Controls kNone{};
    return player_ ? player_->controls() : kNone;
}

void Movement::on_start() {
    player_ = object().get<Player>();
    body_ = object().get<Collider>();
    weapons_ = object().get<WeaponManager>();
}

// Presses come once a frame and fixed steps need not: a press waits for the next step, if a
// jump could start when it was made (standing, on the ground).
void Movement::on_frame() {
    const Controls& c = controls();
    if (c.jumpPress && grounded_ && !c.crouchHold && !c.proneHold && !(player_ && player_->dead())) jump_queued_ = true;
}

void Movement::on_fixed_step() {
    const float dt = static_cast<float>(time().fixed_delta());
    if (player_ && player_->dead()) {
        velocity_ = Vec3{0.0f};
        sprinting_ = false;
        jump_queued_ = false;
        fall(dt);
        return;
    }
    const Controls& controls = this->controls();
    const bool was_grounded = grounded_;
    posture_ = controls.proneHold ? Posture::Prone : controls.crouchHold ? Posture::Crouching : Posture::Standing;
    sprinting_ = controls.sprintHold && posture_ == Posture::Standing && controls.moveY > 0.1f && !controls.zoomHold;
    walk(dt);
    if (std::exchange(jump_queued_, false) && grounded_ && posture_ == Posture::Standing) {
        vertical_speed_ = jump_speed;
        grounded_ = false;
    }
    fall(dt);
    settle_lean(dt);
    pace_steps(dt, was_grounded);
}

bool Movement::aiming() const {
    const Weapon* weapon = weapons_ ? weapons_->current() : nullptr;
    return weapon && weapon->aiming();
}

float Movement::wanted_speed() const {
    float speed = walk_speed;
    if (posture_ == Posture::Crouching) speed = crouch_speed;
    if (posture_ == Posture::Prone) speed = prone_speed;
    if (sprinting_) speed = sprint_speed;
    return aiming() ? speed * aim_speed : speed;
}

void Movement::walk(float dt) {
    const Controls& controls = this->controls();
    Vec2 stick{std::clamp(controls.moveX, -1.0f, 1.0f), std::clamp(controls.moveY, -1.0f, 1.0f)};
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = Vec2{0.0f};
    // Diagonals are no faster than straight ahead.
    if (const float length = glm::length(stick); length > 1.0f) stick /= length;
    const Quat facing = object().world_rotation();
    Vec3 forward = facing * Vec3{0, 0, 1};
    Vec3 right = facing * Vec3{1, 0, 0};
    forward.y = right.y = 0.0f;
    const Vec3 wanted = (glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3{0, 0, 1}) * stick.y +
                        (glm::length(right) > 1e-4f ? glm::normalize(right) : Vec3{1, 0, 0}) * stick.x;
    velocity_ = approach(velocity_, wanted * wanted_speed(), acceleration * dt);
    const Vec3 step = velocity_ * dt;
    if (glm::length(step) < 1e-6f) return;
    if (!body_) {
        object().set_world_position(object().world_position() + step);
        return;
    }
    const Vec3 before = object().world_position();
    const Vec3 reached = body_->move(step);
    // What a wall took off the step is taken off the speed too, so the player does not
    // press on into it at full speed when it ends.
    velocity_ = Vec3{reached.x - before.x, 0.0f, reached.z - before.z} / dt;
}

// Without a collider there is nothing to stand on: the player keeps its height.
void Movement::fall(float dt) {
    if (!body_) {
        grounded_ = true;
        return;
    }
    vertical_speed_ -= gravity * dt;
    const float step = vertical_speed_ * dt;
    const float before = object().world_position().y;
    const float moved = body_->move({0.0f, step, 0.0f}).y - before;
    const bool stopped = std::abs(moved - step) > kBlocked;
    grounded_ = stopped && step < 0.0f;
    if (stopped) vertical_speed_ = 0.0f;  // on the ground, or a head against a ceiling
}

void Movement::settle_lean(float dt) {
    const Controls& controls = this->controls();
    float wanted = 0.0f;
    if (!sprinting_ && posture_ != Posture::Prone)
        wanted = (controls.leanRightHold ? 1.0f : 0.0f) - (controls.leanLeftHold ? 1.0f : 0.0f);
    const float step = lean_speed * dt;
    lean_ = std::abs(wanted - lean_) <= step ? wanted : lean_ + (wanted > lean_ ? step : -step);
}

void Movement::pace_steps(float dt, bool was_grounded) {
    if (!grounded_) {
        airborne_ += dt;
        return;
    }
    // A moment off the ground (a step down, a bump) is not a landing.
    const bool landed = !was_grounded && airborne_ > kLandingSeconds;
    airborne_ = 0.0f;
    const float length = std::max(step_length, 0.1f);
    if (landed) {
        stride_ = 0.0f;
    } else if (posture_ != Posture::Standing || speed() < kStillSpeed) {
        stride_ = length * 0.5f;  // setting off, the first step comes after half a stride
        return;
    } else {
        stride_ += speed() * dt;
        if (stride_ < length) return;
        stride_ -= length;
    }
    engine().audio().play(Sound::Footstep, foot_);
    foot_ ^= 1;
}

float Movement::speed() const { return glm::length(velocity_); }

float Movement::spread_factor() const {
    if (!grounded_) return 2.0f;
    float factor = 1.0f + std::min(speed() / std::max(walk_speed, 0.1f), 1.5f) * 0.6f;
    if (posture_ != Posture::Standing) factor *= 0.7f;
    return factor;
}

THARVOS_BEHAVIOUR(fps::Movement) {
    type.field("walk_speed", &fps::Movement::walk_speed)
        .field("sprint_speed", &fps::Movement::sprint_speed)
        .field("crouch_speed", &fps::Movement::crouch_speed)
        .field("prone_speed", &fps::Movement::prone_speed)
        .field("aim_speed", &fps::Movement::aim_speed)
        .field("acceleration", &fps::Movement::acceleration)
        .field("jump_speed", &fps::Movement::jump_speed)
        .field("gravity", &fps::Movement::gravity)
        .field("lean_speed", &fps::Movement::lean_speed)
        .field("step_length", &fps::Movement::step_length);
}

}  // namespace tharvos::fps
