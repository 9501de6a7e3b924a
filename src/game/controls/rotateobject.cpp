/*
 * Adds the random heading once to the rotation the object was placed with, then adds a small turn
 * each frame.
 */
#include "game/controls/rotateobject.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

void Rotateobject::on_start() {
    object().rotate_local(Vec3{0.0f, engine().random("scenery").range(0.0f, 360.0f), 0.0f});
}

void Rotateobject::on_frame() { object().rotate_local(Vec3{0.0f, speed * static_cast<float>(time().delta()), 0.0f}); }

THARVOS_BEHAVIOUR(Rotateobject) { type.field("speed", &Rotateobject::speed); }

}  // namespace tharvos
