#include "app/autoplay_bot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/controls/input_control.hpp"
#include "game/state/progress_keys.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/health.hpp"

namespace tharvos {

namespace {

constexpr float kTurnGain = 0.3f;         // look units per degree still to turn
constexpr float kMaxLook = 8.0f;          // look units a frame at most
constexpr float kFireCone = 4.0f;         // degrees off the target it still fires
constexpr float kShootingRange = 18.0f;   // metres: closer than this with a clear shot, it stands
constexpr float kTurnBeforeWalking = 50.0f;
constexpr float kAimHeight = 1.1f;        // metres above an enemy's feet: the body
constexpr float kLowHealth = 0.35f;       // share of the maximum
constexpr int kStuckCheckFrames = 60;
constexpr float kStuckMetres = 0.4f;
constexpr int kSidestepFrames = 50;
constexpr int kReloadAfterIdleFrames = 30;
constexpr uint64_t kHealCooldownFrames = 120;
constexpr float kProbeMetres = 3.0f;     // how far ahead a way round must be open
constexpr float kProbeHeight = 0.9f;     // above the feet: what a body bumps into
constexpr float kDetourStep = 25.0f;     // degrees between the headings tried
constexpr int kDetourSteps = 6;          // each way

float degrees_between(float to, float from) { return std::remainder(to - from, 360.0f); }

bool is_enemy_tag(const std::string& tag) { return tag == "HitBox" || tag == "uzAIZombie"; }

}  // namespace

AutoplayBot::AutoplayBot(Engine& engine) : engine_(engine) {
    Input& input = engine.input();
    look_x_ = input.axis_id("Mouse X");
    look_y_ = input.axis_id("Mouse Y");
    move_x_ = input.axis_id("Joystick Move X");
    move_y_ = input.axis_id("Joystick Move Y");
    fire_ = input.button_id("Fire");
    zoom_ = input.button_id("Zoom");
    reload_ = input.button_id("Reload");
}

void AutoplayBot::release(Input& input) {
    for (AxisId axis : {look_x_, look_y_, move_x_, move_y_}) input.set_axis(InputSource::Bot, axis, 0.0f);
    for (ButtonId button : {fire_, zoom_, reload_}) input.set_button(InputSource::Bot, button, false);
}

const Object* AutoplayBot::nearest_enemy(const Vec3& from) const {
    const Object* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const npc::Health* enemy : engine_.world().find_all_live<npc::Health>()) {
        if (enemy->dead()) continue;
        const float d = glm::distance(enemy->object().world_position(), from);
        if (d < best) {
            best = d;
            nearest = &enemy->object();
        }
    }
    return nearest;
}

AutoplayBot::Aim AutoplayBot::aim_at(const Object& view, const Object& target) const {
    const Vec3 eye = view.world_position();
    const Vec3 forward = view.world_rotation() * Vec3{0.0f, 0.0f, 1.0f};
    const Vec3 to = target.world_position() + Vec3{0.0f, kAimHeight, 0.0f} - eye;
    Aim aim;
    aim.distance = glm::length(to);
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    const float forward_flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    aim.yaw_error = degrees_between(glm::degrees(std::atan2(to.x, to.z)), glm::degrees(std::atan2(forward.x, forward.z)));
    aim.pitch_error = glm::degrees(std::atan2(to.y, flat)) - glm::degrees(std::atan2(forward.y, forward_flat));
    const Collider* body = player_body_;
    const auto hit = engine_.physics().raycast(eye, to, aim.distance + 1.0f, body ? body->id() : 0);
    aim.clear = hit && (is_enemy_tag(hit->tag) || hit->distance >= aim.distance - 0.5f);
    return aim;
}

// A heading to walk towards a target that cannot be seen: straight at it if the way is open,
// else the nearest open heading either side, trying first the side chosen last time so that it
// goes round an obstacle instead of swaying in front of it. Degrees from the view's heading.
float AutoplayBot::way_round(const Object& view, const Object& player, const Object& target) {
    const Vec3 from = player.world_position() + Vec3{0.0f, kProbeHeight, 0.0f};
    const Vec3 to = target.world_position() - player.world_position();
    const Vec3 forward = view.world_rotation() * Vec3{0.0f, 0.0f, 1.0f};
    const float facing = glm::degrees(std::atan2(forward.x, forward.z));
    const float straight = glm::degrees(std::atan2(to.x, to.z));
    const float reach = std::min(kProbeMetres, std::sqrt(to.x * to.x + to.z * to.z));
    const auto open = [&](float heading) {
        const float r = glm::radians(heading);
        const auto hit = engine_.physics().raycast(from, Vec3{std::sin(r), 0.0f, std::cos(r)}, reach,
                                                   player_body_ ? player_body_->id() : 0);
        return !hit || is_enemy_tag(hit->tag);
    };
    if (open(straight)) return degrees_between(straight, facing);
    for (int step = 1; step <= kDetourSteps; ++step)
        for (const float side : {detour_side_, -detour_side_}) {
            const float heading = straight + side * kDetourStep * static_cast<float>(step);
            if (!open(heading)) continue;
            detour_side_ = side;
            return degrees_between(heading, facing);
        }
    return degrees_between(straight, facing);
}

void AutoplayBot::steer(Input& input, const Object& player, const Aim& aim, bool has_target) {
    const Vec3 place = player.world_position();
    const bool walking = has_target && (!aim.clear || aim.distance > kShootingRange) &&
                         std::abs(aim.yaw_error) < kTurnBeforeWalking;
    if (frame_ - last_place_frame_ >= kStuckCheckFrames) {
        if (walking && sidestep_frames_ == 0 && glm::distance(place, last_place_) < kStuckMetres) {
            sidestep_frames_ = kSidestepFrames;
            sidestep_ = -sidestep_;
        }
        last_place_ = place;
        last_place_frame_ = frame_;
    }
    float sideways = 0.0f;
    if (sidestep_frames_ > 0) {
        --sidestep_frames_;
        sideways = sidestep_;
    }
    input.set_axis(InputSource::Bot, move_y_, walking ? 1.0f : 0.0f);
    input.set_axis(InputSource::Bot, move_x_, walking ? sideways : 0.0f);
}

// Taps the medikit button where a finger would, when the stock has a kit; an empty stock would
// open the shop's offer and stop the stage.
void AutoplayBot::heal_if_low() {
    const auto* player = engine_.world().find_first_live<fps::Player>();
    if (!player || player->dead() || player->hit_points > kLowHealth * player->max_hit_points) return;
    if (frame_ - last_heal_frame_ < kHealCooldownFrames || engine_.store().get_int(keys::kMediKit) < 1) return;
    const Object* button = engine_.world().find_named("MedikitButton");
    const UiRect* rect = button && button->live() ? button->get<UiRect>() : nullptr;
    if (!rect) return;
    const CanvasScaler& canvas = engine_.canvas();
    engine_.ui().click(canvas.to_screen(rect->canvas_box(canvas.canvas()).centre()));
    last_heal_frame_ = frame_;
}

void AutoplayBot::write_into(Input& input) {
    ++frame_;
    const auto* controls = engine_.world().find_first_live<InputControl>();
    const auto* player = engine_.world().find_first_live<fps::Player>();
    if (!controls || !controls->cam || !player || player->dead() || engine_.time().scale() == 0.0) {
        release(input);
        return;
    }
    const Object& view = *controls->cam;
    player_body_ = player->object().get<Collider>();
    const Object* target = nearest_enemy(view.world_position());
    Aim aim;
    if (target) aim = aim_at(view, *target);
    // Out of sight, the view turns where the bot walks, level.
    Aim look = aim;
    if (target && !aim.clear) {
        const Vec3 forward = view.world_rotation() * Vec3{0.0f, 0.0f, 1.0f};
        look.yaw_error = way_round(view, player->object(), *target);
        look.pitch_error = -glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    }
    input.set_axis(InputSource::Bot, look_x_, std::clamp(look.yaw_error * kTurnGain, -kMaxLook, kMaxLook));
    input.set_axis(InputSource::Bot, look_y_, std::clamp(look.pitch_error * kTurnGain, -kMaxLook, kMaxLook));
    steer(input, player->object(), look, target != nullptr);

    const bool on_target = target && aim.clear && std::abs(aim.yaw_error) < kFireCone &&
                           std::abs(aim.pitch_error) < 2.0f * kFireCone;
    input.set_button(InputSource::Bot, zoom_, target && aim.clear);
    // Down two frames, up two: a gun that fires once a press fires again, an automatic one
    // keeps up its rate.
    input.set_button(InputSource::Bot, fire_, on_target && frame_ % 4 < 2);

    idle_frames_ = target ? 0 : idle_frames_ + 1;
    input.set_button(InputSource::Bot, reload_, idle_frames_ == kReloadAfterIdleFrames);
    heal_if_low();
}

}  // namespace tharvos
