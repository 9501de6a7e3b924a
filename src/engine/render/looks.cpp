/*
 * Runs the clocks behind the looks of figures and guns, and registers the fields and operations of
 * the three behaviours. Calls such as flash, fall and fire just set a timer or a flag. Later
 * on_frame calls advance it by the frame's time, and the getters expose the result.
 */
#include "engine/render/looks.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/engine.hpp"

namespace tharvos {

void Figure::on_frame() {
    const float dt = static_cast<float>(time().delta());
    flash_left_ = std::max(0.0f, flash_left_ - dt);
    if (falling_) fallen_ = std::min(1.0f, fallen_ + dt / kFallSeconds);
    const Vec3 now = object().world_position();
    // The distance counts x and z alone, so a rise or drop swings no legs; 3 radians a metre makes
    // a full cycle of two steps about 2.1 m.
    const Vec3 moved = now - last_position_;
    last_position_ = now;
    // About one step a metre: the legs keep pace with the ground.
    if (!falling_) stride_ += glm::length(Vec2{moved.x, moved.z}) * 3.0f;
}

void Figure::flash() {
    flash_left_ = kFlashSeconds;
}

void GunModel::fire() {
    kick_left_ = kKickSeconds;
    flash_left_ = kFlashSeconds;
}

Vec3 GunModel::muzzle() const {
    return object().world_position() + object().world_rotation() * muzzle_offset();
}

void GunModel::on_frame() {
    // Unscaled, unlike Figure's clock: 0.03 s after a shot, kick() is 0.09 / 0.12 = 0.75.
    const float dt = static_cast<float>(time().unscaled_delta());
    kick_left_ = std::max(0.0f, kick_left_ - dt);
    flash_left_ = std::max(0.0f, flash_left_ - dt);
}

THARVOS_BEHAVIOUR(Shape) {
    type.field("shape", &Shape::mesh).field("size", &Shape::size).field("center", &Shape::center).field("color", &Shape::color);
}

THARVOS_BEHAVIOUR(Figure) {
    type.field("clothes", &Figure::clothes).field("skin", &Figure::skin).op("flash", &Figure::flash).op("fall", &Figure::fall);
}

THARVOS_BEHAVIOUR(GunModel) {
    type.field("length", &GunModel::length)
        .field("color", &GunModel::color)
        .field("range", &GunModel::range)
        .op("fire", &GunModel::fire);
}

}  // namespace tharvos
