/*
 * Runs an enemy frame by frame: it notices the player, decides what to do, steers the Walker and
 * fires. on_frame() first measures the player's speed and checks for lost health, then looks, lets
 * an old sighting lapse, moves and shoots, so that moving and shooting act on this frame's mind
 * and sighting. Looking, being hurt and hearing a gunshot meet in the shared mind_, last_seen_ and
 * last_seen_at_, which the movement code reads. Cover is a state within the fight, with its own
 * deadlines.
 */
#include "platform/npc/soldier.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "platform/framework_hooks.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/health.hpp"
#include "platform/npc/hearing.hpp"
#include "platform/npc/navigation.hpp"
#include "platform/npc/walker.hpp"

namespace tharvos::npc {

namespace {
constexpr float kArrived = 1.0f;            // metres from a place it was going to
constexpr double kWanderGiveUp = 10.0;      // seconds before it picks another place to wander to
constexpr double kCoverRestFactor = 2.0;    // cover_seconds times this before cover again
constexpr float kCoverNearFactor = 0.5f;    // cover no nearer the player than this share of keep_distance
constexpr float kCoverFarFactor = 0.9f;     // nor further than this share of range
constexpr double kSpeedSmoothing = 5.0;     // per second

// Leaves height out, so a goal point above or below the feet can still count as reached.
float flat_distance(const Vec3& a, const Vec3& b) { return glm::length(Vec2{b.x - a.x, b.z - a.z}); }

Object* first_live_tagged(const World& world, std::string_view tag) {
    for (Object* object : world.objects())
        if (object->live() && object->tag() == tag) return object;
    return nullptr;
}

// A hit on a collider of a child object counts as a hit on its owner; a null object belongs to
// nobody.
bool belongs_to(const Object* object, const Object* owner) {
    for (; object; object = object->parent())
        if (object == owner) return true;
    return false;
}
}  // namespace

void Soldier::on_start() {
    target_ = first_live_tagged(engine().world(), target_tag);
    player_ = target_ ? target_->get<fps::Player>() : nullptr;
    walker_ = object().get<Walker>();
    // It goes where its mind sends it, from the first frame on, not after the player by itself.
    if (walker_) walker_->halt();
    health_ = object().get<Health>();
    if (health_) health_was_ = health_->health();
    // Read once, so a soldier keeps the skill of the stage it started in.
    stage_ = hooks::enemy_stage();
    // Without this the first frame would measure the player's speed from the world's origin.
    if (target_) target_was_ = target_->world_position();
    // Enemies placed together do not all look in the same frame.
    next_look_ = time().now() + kLookSeconds * engine().random("enemies").range(0.0f, 1.0f);
}

// The names are indexed by the enum's value, so their order must follow that of Mind.
const char* Soldier::mind_name(Mind mind) {
    constexpr const char* kNames[] = {"patrol", "search", "fight"};
    return kNames[static_cast<int>(mind)];
}

// With a step of 0.02, stage 6 gives 1 + 0.02 * 5 = 1.1, and a limit of 21 caps it at 1.4. Stages
// below 1 count as the first, and a negative step as 0.
float Soldier::skill() const {
    const int32_t stages = std::clamp(stage_, 1, std::max(1, stage_limit)) - 1;
    return 1.0f + std::max(0.0f, stage_step) * static_cast<float>(stages);
}

// At 20 m with a range of 40, accuracy 0.75 and accuracy_far 0.15, the standing chance is 0.45. A
// player moving at 4 m/s with a penalty of 0.15 divides it by 1.6, which leaves 0.28 at the first
// stage.
float Soldier::hit_chance(float distance, float speed) const {
    // Written as a negation so that a distance that is not a number gives 0 as well.
    if (!(distance <= range)) return 0.0f;
    // With a range of 0 only a distance of 0 gets here, and this avoids dividing 0 by 0.
    const float far = range > 0.0f ? distance / range : 1.0f;
    const float standing = accuracy + (accuracy_far - accuracy) * far;
    const float chance = standing * skill() / (1.0f + std::max(0.0f, moving_penalty) * std::max(0.0f, speed));
    return std::clamp(chance, 0.0f, 1.0f);
}

Vec3 Soldier::eye() const { return object().world_position() + Vec3{0.0f, kEyeHeight, 0.0f}; }

// Needs target_ to be set, which on_frame() checks before it looks.
bool Soldier::can_see() const {
    const Vec3 aim = target_->world_position() + Vec3{0.0f, kAimHeight, 0.0f};
    const Vec3 to = aim - eye();
    const float distance = glm::length(to);
    if (distance > sight_range || distance < 1e-4f) return false;
    // The angle limits only a soldier that is not fighting yet; in a fight it notices the player
    // on any side. An angle of 140 degrees allows 70 to either side of straight ahead.
    if (mind_ != Mind::Fight) {
        const Vec3 ahead = object().world_rotation() * Vec3{0.0f, 0.0f, 1.0f};
        const Vec2 flat_ahead{ahead.x, ahead.z}, flat_to{to.x, to.z};
        const float across = glm::length(flat_ahead) * glm::length(flat_to);
        // A player straight above or below has no direction across the ground, so the angle test
        // is left out.
        if (across > 1e-6f) {
            const float cosine = glm::dot(flat_ahead, flat_to) / across;
            if (cosine < std::cos(glm::radians(sight_angle * 0.5f))) return false;
        }
    }
    // Its own colliders do not block: the ray starts inside its head.
    const auto hit = engine().physics().raycast(eye(), to, distance + 0.5f);
    // Hitting nothing counts as not seen: the ray must end on a collider of the player or of one
    // of his children.
    if (!hit || !hit->owner) return false;
    return belongs_to(&static_cast<const Collider*>(hit->owner)->object(), target_);
}

void Soldier::look(double now) {
    next_look_ = now + kLookSeconds;
    const bool was_seeing = seeing_;
    seeing_ = can_see();
    // The last sighting stays as it was, for fight() to walk to and on_frame() to time.
    if (!seeing_) return;
    last_seen_ = target_->world_position();
    last_seen_at_ = now;
    // Every time the player comes into sight again it takes a moment to aim.
    if (!was_seeing) ready_at_ = now + reaction_time / skill();
    if (mind_ != Mind::Fight) start_fight(now);
}

void Soldier::start_fight(double now) {
    mind_ = Mind::Fight;
    // Makes patrol() pick a new place when it next runs, instead of resuming the old walk.
    wandering_ = false;
    take_cover(now);
}

void Soldier::take_cover(double now) {
    if (cover_radius <= 0.0f || now < cover_rested_at_ || !walker_) return;
    Navigation* navigation = Navigation::of(engine().world());
    if (!navigation) return;
    // A keep_distance of 9 and a range of 40 accept spots from 4.5 to 36 m from the player.
    const auto spot = navigation->grid().find_cover(object().world_position(), target_->world_position(), cover_radius,
                                                    keep_distance * kCoverNearFactor, range * kCoverFarFactor);
    if (!spot) return;
    in_cover_ = true;
    cover_ = *spot;
    // fight() takes infinity as the sign that the wait has not begun.
    cover_until_ = std::numeric_limits<double>::infinity();  // the wait starts once it is there
}

void Soldier::alert(const Vec3& where) {
    if (health_ && health_->dead()) return;
    // A soldier fighting without sight of the player does take the new place, and its time to
    // forget starts again.
    if (mind_ == Mind::Fight && seeing_) return;
    last_seen_ = where;
    last_seen_at_ = time().now();
    if (mind_ != Mind::Fight) mind_ = Mind::Search;
    wandering_ = false;
}

void Soldier::hurt() {
    if (!target_ || (health_ && health_->dead())) return;
    const double now = time().now();
    if (mind_ != Mind::Fight) {
        last_seen_ = target_->world_position();
        last_seen_at_ = now;
        mind_ = Mind::Fight;
    }
    // A hit does not send it from one cover to another, and take_cover() still keeps to the rest
    // between covers.
    if (!in_cover_) take_cover(now);
}

void Soldier::patrol(double now) {
    const Vec3 here = object().world_position();
    if (!wandering_ || flat_distance(here, wander_to_) < kArrived || now >= wander_until_) {
        Random& random = engine().random("enemies");
        const float angle = random.range(0.0f, glm::two_pi<float>());
        // A patrol_radius of 14 gives walks of 4.2 to 14 m, measured from where it stands now, so
        // the patrol can drift away from its start.
        const float reach = random.range(0.3f, 1.0f) * patrol_radius;
        wander_to_ = here + reach * Vec3{std::sin(angle), 0.0f, std::cos(angle)};
        if (Navigation* navigation = Navigation::of(engine().world())) {
            const NavGrid& grid = navigation->grid();
            // The random point may lie in an obstacle, so it moves to the nearest free cell; if
            // none is found near, the point is kept.
            if (const auto cell = grid.nearest_free(wander_to_)) wander_to_ = grid.centre_of(*cell, here.y);
        }
        wandering_ = true;
        wander_until_ = now + kWanderGiveUp;
    }
    walker_->go_to(wander_to_, kArrived * 0.5f, patrol_pace);
}

void Soldier::fight(double now) {
    const Vec3 here = object().world_position();
    const Vec3 player = target_->world_position();
    if (in_cover_) {
        const bool there = flat_distance(here, cover_) < kArrived;
        // With cover_seconds at 3, arriving at second 10 sets the end to 13. A player last seen at
        // 12 moves it to 15, and no new cover is taken before 21.
        if (there && std::isinf(cover_until_)) cover_until_ = now + cover_seconds;
        // Seen from cover, the player keeps it there; unseen for long, it comes out to find him.
        if (seeing_ && there) cover_until_ = now + cover_seconds;
        if (now < cover_until_) {
            walker_->go_to(cover_, kArrived * 0.25f);
            if (there && seeing_) walker_->face(player);
            return;
        }
        // Falls through to the code below, so it moves against the player in this same frame.
        in_cover_ = false;
        cover_rested_at_ = now + cover_seconds * kCoverRestFactor;
    }
    if (!seeing_) {
        walker_->go_to(last_seen_, kArrived);
        return;
    }
    if (flat_distance(here, player) <= keep_distance) {
        // It stops but does not back away when the player comes closer than keep_distance.
        walker_->halt();
        walker_->face(player);
    } else {
        walker_->go_to(player, keep_distance);
    }
}

void Soldier::move(double now) {
    if (!walker_) return;
    switch (mind_) {
    case Mind::Patrol:
        patrol(now);
        break;
    case Mind::Search:
        walker_->go_to(last_seen_, kArrived);
        // The margin over kArrived lets a walker that stops slightly short still end its search.
        if (flat_distance(object().world_position(), last_seen_) <= kArrived * 1.5f) mind_ = Mind::Patrol;
        break;
    case Mind::Fight:
        fight(now);
        break;
    }
}

void Soldier::shoot(double now) {
    if (mind_ != Mind::Fight || !seeing_ || now < ready_at_ || now < next_shot_ || !player_ || player_->dead()) return;
    const float distance = glm::length(target_->world_position() - object().world_position());
    // Leaves before next_shot_ is set, so a player out of range costs no waiting time.
    if (distance > range) return;
    next_shot_ = now + fire_interval;
    engine().audio().play_at(Sound::EnemyShot, eye());
    const bool hit = engine().random("enemies").range(0.0f, 1.0f) < hit_chance(distance, target_speed_);
    if (hit) player_->damage(damage);
    show_shot(hit, now);
}

// The shot as the player sees it: the flash at the gun's muzzle, held at chest height ahead of
// the body, and a tracer into the player or close past him.
void Soldier::show_shot(bool hit, double now) {
    Effects& effects = engine().effects();
    const Vec3 muzzle = object().world_position() + object().world_rotation() * kMuzzle;
    const Vec3 aim = target_->world_position() + Vec3{0.0f, kAimHeight, 0.0f};
    effects.muzzle_flash(muzzle, now);
    if (hit) effects.tracer(muzzle, aim, now);
    else effects.near_miss(muzzle, aim, now);
}

void Soldier::on_frame() {
    if (!target_ || target_->destroyed() || (health_ && health_->dead())) return;
    const double delta = time().delta();
    if (delta <= 0.0) return;  // time stands still
    const Vec3 target_now = target_->world_position();
    const float speed = flat_distance(target_now, target_was_) / static_cast<float>(delta);
    // Moves part of the way to the new speed: a twelfth in a frame of 1/60 s. The cap at 1 keeps
    // frames longer than 0.2 s from overshooting.
    target_speed_ += (speed - target_speed_) * static_cast<float>(std::min(1.0, delta * kSpeedSmoothing));
    target_was_ = target_now;

    const double now = time().now();
    // Hurt by whatever the player did (a shot, a grenade): it knows where he is.
    if (health_ && health_->health() < health_was_) hurt();
    if (health_) health_was_ = health_->health();
    if (now >= next_look_) look(now);
    // In cover the sighting does not lapse; fight() ends the cover by its own deadline first.
    if (mind_ == Mind::Fight && !seeing_ && now - last_seen_at_ > forget_seconds && !in_cover_) mind_ = Mind::Search;
    move(now);
    shoot(now);
}

// Distance is measured in a straight line, height included; alert() then decides whether the
// soldier reacts.
void hear_gunshot(const World& world, const Vec3& where) {
    world.each_live<Soldier>([&](Soldier& soldier) {
        if (glm::length(soldier.object().world_position() - where) <= soldier.hearing_range) soldier.alert(where);
    });
}

THARVOS_BEHAVIOUR(npc::Soldier) {
    type.field("sight_range", &npc::Soldier::sight_range)
        .field("sight_angle", &npc::Soldier::sight_angle)
        .field("hearing_range", &npc::Soldier::hearing_range)
        .field("forget_seconds", &npc::Soldier::forget_seconds)
        .field("reaction_time", &npc::Soldier::reaction_time)
        .field("fire_interval", &npc::Soldier::fire_interval)
        .field("damage", &npc::Soldier::damage)
        .field("range", &npc::Soldier::range)
        .field("accuracy", &npc::Soldier::accuracy)
        .field("accuracy_far", &npc::Soldier::accuracy_far)
        .field("moving_penalty", &npc::Soldier::moving_penalty)
        .field("keep_distance", &npc::Soldier::keep_distance)
        .field("cover_radius", &npc::Soldier::cover_radius)
        .field("cover_seconds", &npc::Soldier::cover_seconds)
        .field("patrol_radius", &npc::Soldier::patrol_radius)
        .field("patrol_pace", &npc::Soldier::patrol_pace)
        .field("stage_step", &npc::Soldier::stage_step)
        .field("stage_limit", &npc::Soldier::stage_limit)
        .field("target_tag", &npc::Soldier::target_tag);
}

}  // namespace tharvos::npc
