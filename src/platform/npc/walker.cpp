#include "platform/npc/walker.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/health.hpp"

namespace tharvos::npc {

void Walker::on_start() {
    if (auto* player = engine().world().find_first_live<fps::Player>()) target_ = &player->object();
    body_ = object().get<Collider>();
    health_ = object().get<Health>();
}

void Walker::on_frame() {
    if (!target_ || target_->destroyed() || (health_ && health_->dead())) return;
    Vec3 to_target = target_->world_position() - object().world_position();
    to_target.y = 0.0f;
    const float distance = glm::length(to_target);
    if (distance <= stop_distance || distance < 1e-4f) return;
    const Vec3 heading = to_target / distance;
    object().set_world_rotation(glm::angleAxis(std::atan2(heading.x, heading.z), Vec3{0.0f, 1.0f, 0.0f}));
    const Vec3 step = heading * std::min(speed * static_cast<float>(time().delta()), distance - stop_distance);
    if (body_) {
        body_->move(step);
    } else {
        object().set_world_position(object().world_position() + step);
    }
}

THARVOS_BEHAVIOUR(npc::Walker) {
    type.field("speed", &npc::Walker::speed).field("stop_distance", &npc::Walker::stop_distance);
}

}  // namespace tharvos::npc
