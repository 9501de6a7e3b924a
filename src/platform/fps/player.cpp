/*
 * Holds the player's hit points and controls; damage that uses up the points leads to die, which
 * marks the death and the wait for a restart.
 */
#include "platform/fps/player.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "platform/fps/controls.hpp"
#include "platform/framework_hooks.hpp"

namespace tharvos::fps {

namespace {
// What a player reads when no control mapping fills anything: nothing held, nothing moved.
constexpr Controls kIdle{};
}  // namespace

void Player::on_start() {
    controls_ = hooks::player_controls(object());
    hooks::player_started(engine());
}

// Until on_start has run, readers get the idle controls too, so the reference is always valid.
const Controls& Player::controls() const { return controls_ ? *controls_ : kIdle; }

void Player::damage(float amount) {
    if (dead_ || !(amount > 0.0f)) return;
    hit_points -= amount;
    engine().audio().play(Sound::PlayerHit);
    if (!(hit_points > 0.0f)) die();
}

void Player::die() {
    // Overkill is cut off: 10 points less 25 damage ends at 0, not -15.
    hit_points = 0.0f;
    dead_ = true;
    restarting = true;
    hooks::player_died();
}

THARVOS_BEHAVIOUR(fps::Player) {
    type.field("hit_points", &fps::Player::hit_points).field("max_hit_points", &fps::Player::max_hit_points);
}

}  // namespace tharvos::fps
