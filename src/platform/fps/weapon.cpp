#include "platform/fps/weapon.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/looks.hpp"
#include "platform/fps/camera_control.hpp"
#include "platform/fps/controls.hpp"
#include "platform/fps/hits.hpp"
#include "platform/fps/movement.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon_manager.hpp"
#include "platform/npc/hearing.hpp"

namespace tharvos::fps {

namespace {
template <class T>
T* in_ancestors(const Object& from) {
    for (Object* at = from.parent(); at; at = at->parent())
        if (T* found = at->get<T>()) return found;
    return nullptr;
}

template <class Value>
struct Named {
    std::string_view name;
    Value value;
};

// The first entry by that name, or null.
template <class Value, std::size_t N>
const Named<Value>* named(const Named<Value> (&table)[N], std::string_view name) {
    for (const Named<Value>& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}

// A direction within `degrees` of `forward` (+z of `view`), spread evenly over the cone's disc.
Vec3 scattered(const Quat& view, float degrees, Random& random) {
    if (!(degrees > 0.0f)) return view * Vec3{0, 0, 1};
    const float off = std::tan(glm::radians(std::min(degrees, 80.0f))) * std::sqrt(random.range(0.0f, 1.0f));
    const float around = random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
    return glm::normalize(view * Vec3{off * std::cos(around), off * std::sin(around), 1.0f});
}
}  // namespace

namespace {
constexpr Named<Weapon::Kind> kKinds[] = {
    {"gun", Weapon::Kind::Gun}, {"melee", Weapon::Kind::Melee}, {"grenade", Weapon::Kind::Grenade}};
constexpr Named<Weapon::Mode> kModes[] = {
    {"auto", Weapon::Mode::Auto}, {"semi", Weapon::Mode::Semi}, {"burst", Weapon::Mode::Burst}};
}  // namespace

// What the scene wrote, read once; a name the weapon does not know is said once, here.
void Weapon::read_settings() {
    const std::string place = "Weapon on \"" + object().path() + "\": ";
    if (const auto* k = named(kKinds, kind)) kind_ = k->value;
    else debug_log(place + "unknown kind \"" + kind + "\", using a gun");
    modes_.clear();
    for (const std::string& name : fire_modes) {
        if (const auto* m = named(kModes, name)) modes_.push_back(m->value);
        else debug_log(place + "unknown fire mode \"" + name + "\", left out");
    }
    if (modes_.empty()) modes_.push_back(Mode::Semi);
}

// Every object of the scene exists by now; the links hold for quick throws from a weapon
// that has never been in hand.
void Weapon::on_create() {
    read_settings();
    ammo_ = std::max(magazine, 0);
    player_ = in_ancestors<Player>(object());
    camera_ = in_ancestors<CameraControl>(object());
    movement_ = player_ ? player_->object().get<Movement>() : nullptr;
    manager_ = player_ ? player_->object().get<WeaponManager>() : nullptr;
}

// Put away, a weapon drops its reload and whatever was left of a pull.
void Weapon::on_disable() {
    reloading_ = false;
    bloom_now_ = 0.0f;
    firing_ = false;
    rounds_owed_ = 0;
    aiming_ = false;
}

std::string_view Weapon::fire_mode() const {
    const Mode mode = modes_.empty() ? Mode::Semi : modes_[mode_index_];
    for (const auto& entry : kModes)
        if (entry.value == mode) return entry.name;
    return "semi";
}

double Weapon::seconds_per_round() const {
    return rounds_per_minute > 0.0f ? 60.0 / rounds_per_minute : 60.0;
}

void Weapon::on_frame() {
    if (!player_ || player_->dead() || time().scale() == 0.0) {
        aiming_ = false;
        return;
    }
    const Controls& controls = player_->controls();
    bloom_now_ = std::max(0.0f, bloom_now_ - bloom_recovery * static_cast<float>(time().delta()));
    if (reloading_ && time().now() >= reload_done_at_) finish_reload();
    aiming_ = controls.zoomHold && kind_ == Kind::Gun && !reloading_;
    const bool pad_mode = controls.xboxDpadUpPress && !pad_up_was_;  // a pad press may stay up
    pad_up_was_ = controls.xboxDpadUpPress;
    if (controls.fireModePress || pad_mode) next_fire_mode();
    if (controls.reloadPress) reload();
    if (controls.meleePress) melee();
    pull_trigger(controls.firePress, controls.fireHold);
}

void Weapon::next_fire_mode() {
    if (modes_.size() > 1) mode_index_ = (mode_index_ + 1) % modes_.size();
    rounds_owed_ = 0;
}

void Weapon::reload() {
    if (!needs_ammo() || reloading_ || ammo_ >= magazine || reserve <= 0) return;
    reloading_ = true;
    // A grenade comes from the belt without a sound; a gun's magazine is heard going in.
    if (kind_ == Kind::Gun) engine().audio().play(Sound::Reload);
    rounds_owed_ = 0;
    reload_done_at_ = time().now() + std::max(0.0f, reload_seconds);
}

void Weapon::finish_reload() {
    reloading_ = false;
    const int32_t loaded = std::min(magazine - ammo_, reserve);
    ammo_ += loaded;
    reserve -= loaded;
}

void Weapon::pull_trigger(bool press, bool hold) {
    if (reloading_) {
        firing_ = false;
        return;
    }
    const Mode trigger = modes_.empty() ? Mode::Semi : modes_[mode_index_];
    if (press && rounds_owed_ == 0) rounds_owed_ = trigger == Mode::Burst ? std::max(burst_rounds, 1) : 1;
    const double now = time().now();
    const bool firing = rounds_owed_ > 0 || (trigger == Mode::Auto && hold);
    // Rounds are not saved up while the trigger rests: a fresh pull fires at once, on this
    // frame's beat; a held trigger catches up at most one frame it could not fire in.
    next_round_at_ = std::max(next_round_at_, std::exchange(firing_, firing) ? now - time().delta() : now);
    // A frame may be longer than a round: as many rounds as fit, each on its own beat.
    while ((rounds_owed_ > 0 || (trigger == Mode::Auto && hold)) && next_round_at_ <= now) {
        if (needs_ammo() && ammo_ <= 0) {
            rounds_owed_ = 0;
            // Nothing left to load: a fresh pull clicks (a held trigger does not click on).
            if (kind_ == Kind::Gun && reserve <= 0 && press) engine().audio().play(Sound::EmptyClick);
            reload();
            return;
        }
        fire_shot();
        next_round_at_ += seconds_per_round();
        if (rounds_owed_ > 0) --rounds_owed_;
    }
}

void Weapon::fire_shot() {
    if (kind_ == Kind::Grenade) {
        throw_now();
        return;
    }
    if (needs_ammo()) --ammo_;
    if (kind_ == Kind::Melee) {
        melee();
        return;
    }
    const float cone = current_spread();
    for (int32_t i = 0; i < std::max(pellets, 1); ++i) fire_round(cone);
    if (bloom > 0.0f) bloom_now_ = std::min(bloom_now_ + bloom, std::max(bloom_max, 0.0f));
    if (camera_) camera_->kick(recoil);
    if (GunModel* model = object().get<GunModel>()) model->fire();
    engine().audio().play(Sound::Gunshot, sound);
    // Shots are loud: the enemies within earshot come to find the shooter.
    npc::hear_gunshot(engine().world(), eye().world_position());
}

// Rounds, blades and throws leave from the player's eye.
const Object& Weapon::eye() const { return camera_ ? camera_->object() : player_->object(); }

float Weapon::current_spread() const {
    const float cone = (aiming_ ? aim_spread : spread) * (movement_ ? movement_->spread_factor() : 1.0f);
    return cone + bloom_now_;
}

void Weapon::fire_round(float spread_degrees) {
    const Object& eye = this->eye();
    const Collider* body = player_->object().get<Collider>();
    const Vec3 direction = scattered(eye.world_rotation(), spread_degrees, engine().random("weapons"));
    const auto result = strike(engine(), {.origin = eye.world_position(),
                                          .direction = direction,
                                          .range = range,
                                          .amount = damage,
                                          .head_multiplier = head_multiplier,
                                          .ignore = body ? body->id() : 0});
    show_round(eye.world_position(), direction, result);
}

// The round as the player sees it: a tracer from the gun's muzzle to where the round landed
// (or gave out), and sparks off the scenery it met; an enemy shows its hit by its own flash.
void Weapon::show_round(const Vec3& origin, const Vec3& direction, const std::optional<StrikeResult>& result) {
    Effects& effects = engine().effects();
    const double now = time().now();
    if (const GunModel* model = object().get<GunModel>()) {
        const float reach = result ? result->hit.distance : std::min(range, model->range);
        effects.tracer(model->muzzle(), origin + direction * reach, now);
    }
    if (result && !result->enemy) effects.impact(result->hit.point, result->hit.normal, now);
}

void Weapon::melee() {
    if (!player_ || player_->dead() || time().now() < next_melee_at_) return;
    next_melee_at_ = time().now() + std::max(0.05f, melee_seconds);
    const bool blade = kind_ == Kind::Melee;
    const Object& eye = this->eye();
    const Collider* body = player_->object().get<Collider>();
    strike(engine(), {.origin = eye.world_position(),
                      .direction = eye.world_rotation() * Vec3{0, 0, 1},
                      .range = blade ? range : melee_range,
                      .amount = blade ? damage : melee_damage,
                      .head_multiplier = head_multiplier,
                      .ignore = body ? body->id() : 0});
}

bool Weapon::throw_now() {
    if (!manager_ || !player_ || player_->dead()) return false;
    // A quick throw takes the next grenade straight from the belt.
    if (ammo_ <= 0 && !live()) finish_reload();
    if (ammo_ <= 0) {
        reload();
        return false;
    }
    --ammo_;
    const Object& eye = this->eye();
    const Quat view = eye.world_rotation();
    manager_->throw_grenade({.position = eye.world_position() + view * Vec3{0.0f, -0.1f, 0.5f},
                             // Thrown a little above the line of sight, so it carries.
                             .velocity = view * Vec3{0, 0, 1} * throw_speed + Vec3{0.0f, 2.5f, 0.0f},
                             .explodes_at = time().now() + std::max(0.0f, fuse_seconds),
                             .damage = damage,
                             .radius = blast_radius});
    if (ammo_ == 0) reload();
    return true;
}

THARVOS_BEHAVIOUR(fps::Weapon) {
    type.field("kind", &fps::Weapon::kind)
        .field("carried", &fps::Weapon::carried)
        .field("damage", &fps::Weapon::damage)
        .field("head_multiplier", &fps::Weapon::head_multiplier)
        .field("range", &fps::Weapon::range)
        .field("rounds_per_minute", &fps::Weapon::rounds_per_minute)
        .field("fire_modes", &fps::Weapon::fire_modes)
        .field("burst_rounds", &fps::Weapon::burst_rounds)
        .field("pellets", &fps::Weapon::pellets)
        .field("spread", &fps::Weapon::spread)
        .field("aim_spread", &fps::Weapon::aim_spread)
        .field("bloom", &fps::Weapon::bloom)
        .field("bloom_max", &fps::Weapon::bloom_max)
        .field("bloom_recovery", &fps::Weapon::bloom_recovery)
        .field("recoil", &fps::Weapon::recoil)
        .field("aim_field_of_view", &fps::Weapon::aim_field_of_view)
        .field("magazine", &fps::Weapon::magazine)
        .field("reserve", &fps::Weapon::reserve)
        .field("reload_seconds", &fps::Weapon::reload_seconds)
        .field("melee_damage", &fps::Weapon::melee_damage)
        .field("melee_range", &fps::Weapon::melee_range)
        .field("melee_seconds", &fps::Weapon::melee_seconds)
        .field("fuse_seconds", &fps::Weapon::fuse_seconds)
        .field("throw_speed", &fps::Weapon::throw_speed)
        .field("blast_radius", &fps::Weapon::blast_radius)
        .field("sound", &fps::Weapon::sound);
}

}  // namespace tharvos::fps
