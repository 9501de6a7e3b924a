#include "platform/npc/walker.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "platform/npc/health.hpp"
#include "platform/npc/navigation.hpp"

namespace tharvos::npc {

namespace {
constexpr float kWaypointReached = 0.3f;  // metres

// The first live object (creation order) with the tag; an enemy knows its target by tag only.
Object* first_live_tagged(const World& world, std::string_view tag) {
    for (Object* object : world.objects())
        if (object->live() && object->tag() == tag) return object;
    return nullptr;
}

float flat_distance(const Vec3& a, const Vec3& b) { return glm::length(Vec2{b.x - a.x, b.z - a.z}); }
}  // namespace

void Walker::on_start() {
    target_ = first_live_tagged(engine().world(), target_tag);
    body_ = object().get<Collider>();
    health_ = object().get<Health>();
    navigation_ = Navigation::of(engine().world());
    path_.reserve(kPathRoom);
}

void Walker::go_to(const Vec3& place, float within, float pace) {
    ordered_ = true;
    order_ = Order{place, within, pace};
}

void Walker::halt() {
    ordered_ = true;
    order_.reset();
    forget_way();
}

void Walker::face(const Vec3& place) {
    const Vec3 to = place - object().world_position();
    if (to.x * to.x + to.z * to.z < 1e-8f) return;
    object().set_world_rotation(glm::angleAxis(std::atan2(to.x, to.z), Vec3{0.0f, 1.0f, 0.0f}));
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

void Walker::forget_way() {
    path_.clear();
    planned_ = false;
}

void Walker::plan(const Vec3& goal) {
    navigation_->grid().find_path(object().world_position(), goal, path_);
    next_ = 0;
    planned_for_ = goal;
    planned_ = true;
    // Spread over frames, so a wave that started together does not look for its ways together.
    replan_at_ = time().now() + replan_seconds * engine().random("navigation").range(0.75f, 1.25f);
}

// Where to head for now on the way to `goal`: the next point of its way round the obstacles.
Vec3 Walker::next_point(const Vec3& goal) {
    if (!navigation_) return goal;
    // A goal far off may move further before its way is worth looking for again.
    const float regoal = std::max(kRegoalDistance, kRegoalShare * flat_distance(object().world_position(), goal));
    if (!planned_ || flat_distance(goal, planned_for_) > regoal || time().now() >= replan_at_) plan(goal);
    const Vec3 here = object().world_position();
    while (next_ + 1 < path_.size() && flat_distance(here, path_[next_]) < kWaypointReached) ++next_;
    // No way there at all (shut in, or the goal walled off): straight on, sliding along walls.
    return next_ < path_.size() ? path_[next_] : goal;
}

void Walker::on_frame() {
    walking_ = false;
    if (health_ && health_->dead()) return;
    if (ordered_ && !order_) return;
    if (!ordered_ && (!target_ || target_->destroyed())) return;
    const Order order = ordered_ ? *order_ : Order{target_->world_position(), stop_distance, 1.0f};
    const float distance = flat_distance(object().world_position(), order.place);
    if (distance <= order.within || distance < 1e-4f) {
        forget_way();
        return;
    }
    const float stride = speed * std::max(0.0f, order.pace) * static_cast<float>(time().delta());
    if (!(stride > 0.0f)) return;
    Vec3 to_point = next_point(order.place) - object().world_position();
    to_point.y = 0.0f;
    const float to_point_length = glm::length(to_point);
    const Vec3 way = to_point_length > 1e-4f ? to_point / to_point_length : Vec3{0.0f};
    const Vec3 wanted = way + away_from_crowd();
    const float wanted_length = glm::length(wanted);
    // The crowd can push exactly against the way to the target: then it stands this frame out.
    if (wanted_length < 1e-4f) return;
    const Vec3 heading = wanted / wanted_length;
    object().set_world_rotation(glm::angleAxis(std::atan2(heading.x, heading.z), Vec3{0.0f, 1.0f, 0.0f}));
    const Vec3 step = heading * std::min(stride, distance - order.within);
    if (body_) {
        body_->move(step);
    } else {
        object().set_world_position(object().world_position() + step);
    }
    walking_ = true;
}

THARVOS_BEHAVIOUR(npc::Walker) {
    type.field("speed", &npc::Walker::speed)
        .field("stop_distance", &npc::Walker::stop_distance)
        .field("replan_seconds", &npc::Walker::replan_seconds)
        .field("target_tag", &npc::Walker::target_tag);
}

}  // namespace tharvos::npc
