#include "platform/npc/health.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/looks.hpp"

namespace tharvos::npc {

namespace {
void disable_colliders(Object& object) {
    for (Object* child : object.children()) disable_colliders(*child);
    if (object.get<Collider>() && object.parent()) object.hide();
}
}  // namespace

void Health::on_start() { report_ = hooks::enemy_started(engine()); }

void Health::take_damage(float amount) {
    if (dead_ || !(amount > 0.0f)) return;
    health_ = std::max(0.0f, health_ - amount);
    engine().audio().play(Sound::Hit);
    Figure* figure = object().get<Figure>();
    if (figure) figure->flash();
    if (health_ > 0.0f) return;
    if (figure) figure->fall();
    dead_ = true;
    hooks::enemy_died(report_);
    die();
}

void Health::die() {
    // The body stays where it fell for a while; only its hit boxes go, so shots pass through.
    disable_colliders(object());
    if (Collider* body = object().get<Collider>()) engine().physics().set_enabled(body->id(), false);
    upright_ = object().world_rotation();
    start(remove_body());
}

// Falls backwards about its own sideways axis, to lie on the ground.
void Health::on_frame() {
    if (!dead_ || fallen_ >= 1.0) return;
    fallen_ = std::min(1.0, fallen_ + time().delta() / kFallSeconds);
    const float angle = glm::half_pi<float>() * static_cast<float>(fallen_);
    object().set_world_rotation(upright_ * glm::angleAxis(-angle, Vec3{1.0f, 0.0f, 0.0f}));
}

Routine Health::remove_body() {
    co_await wait(kBodyRemovalSeconds);
    engine().world().destroy(object());
}

THARVOS_BEHAVIOUR(npc::Health) { type.field("health", &npc::Health::starting_health); }

}  // namespace tharvos::npc
