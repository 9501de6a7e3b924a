/*
 * Applies the three speeds as one combined local turn, scaled by the frame's time so that frame
 * rate does not change them.
 */
#include "game/controls/rotate_gun.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

void RotateGun::on_frame() {
    const auto dt = static_cast<float>(time().delta());
    object().rotate_local(Vec3{XSpeed, YSpeed, ZSpeed} * dt);
}

THARVOS_BEHAVIOUR(RotateGun) {
    type.field("XSpeed", &RotateGun::XSpeed).field("YSpeed", &RotateGun::YSpeed).field("ZSpeed", &RotateGun::ZSpeed);
}

}  // namespace tharvos
