#include "platform/fps/player.hpp"

#include "engine/core/registry.hpp"
#include "platform/framework_hooks.hpp"

namespace tharvos::fps {

void Player::on_start() { hooks::player_started(engine()); }

void Player::damage(float amount) {
    if (dead_ || !(amount > 0.0f)) return;
    hit_points -= amount;
    if (hit_points <= 0.0f) die();
}

void Player::die() {
    hit_points = 0.0f;
    dead_ = true;
    restarting = true;
    hooks::player_died();
}

THARVOS_BEHAVIOUR(fps::Player) {
    type.field("hit_points", &fps::Player::hit_points).field("max_hit_points", &fps::Player::max_hit_points);
}

}  // namespace tharvos::fps
