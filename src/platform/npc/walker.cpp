#include "platform/npc/walker.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "platform/npc/health.hpp"

namespace tharvos::npc {

namespace {
// The first live object (creation order) with the tag; an enemy knows its target by tag only.
Object* first_live_tagged(const World& world, std::string_view tag) {
    for (Object* object : world.objects())
        if (object->live() && object->tag() == tag) return object;
    return nullptr;
}
}  // namespace

void Walker::on_start() {
    target_ = first_live_tagged(engine().world(), target_tag);
    body_ = object().get<Collider>();
    health_ = object().get<Health>();
}

// Enemies that spawned on one point, or caught up with each other, spread out instead of
// walking inside one another.
Vec3 Walker::away_from_crowd() const {
    const Vec3 here = object().world_position();
    Vec3 push{0.0f};
    // Walkers come in creation order, so "before me" is a tie-break that every run repeats.
    bool before_me = true;
    engine().world().each_live<Walker>([&](const Walker& other) {
        if (&other == this) {
            before_me = false;
            return;
        }
        if (other.health_ && other.health_->dead()) return;
        Vec3 apart = here - other.object().world_position();
        apart.y = 0.0f;
        const float gap = glm::length(apart);
        if (gap >= kPersonalSpace) return;
        // Two on the very same spot step aside in opposite directions.
        const Vec3 away = gap > 1e-4f ? apart / gap : Vec3{before_me ? 1.0f : -1.0f, 0.0f, 0.0f};
        push += away * (1.0f - gap / kPersonalSpace);
    });
    return push;
}

void Walker::on_frame() {
    if (!target_ || target_->destroyed() || (health_ && health_->dead())) return;
    Vec3 to_target = target_->world_position() - object().world_position();
    to_target.y = 0.0f;
    const float distance = glm::length(to_target);
    if (distance <= stop_distance || distance < 1e-4f) return;
    const Vec3 wanted = to_target / distance + away_from_crowd();
    const float wanted_length = glm::length(wanted);
    // The crowd can push exactly against the way to the target: then it stands this frame out.
    if (wanted_length < 1e-4f) return;
    const Vec3 heading = wanted / wanted_length;
    object().set_world_rotation(glm::angleAxis(std::atan2(heading.x, heading.z), Vec3{0.0f, 1.0f, 0.0f}));
    const Vec3 step = heading * std::min(speed * static_cast<float>(time().delta()), distance - stop_distance);
    if (body_) {
        body_->move(step);
    } else {
        object().set_world_position(object().world_position() + step);
    }
}

THARVOS_BEHAVIOUR(npc::Walker) {
    type.field("speed", &npc::Walker::speed)
        .field("stop_distance", &npc::Walker::stop_distance)
        .field("target_tag", &npc::Walker::target_tag);
}

}  // namespace tharvos::npc
