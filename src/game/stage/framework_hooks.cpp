// The game's side of the frameworks' hooks (declared in platform/framework_hooks.hpp),
// registered once when the process starts.
#include <cstdint>
#include <optional>

#include "engine/engine.hpp"
#include "game/controls/input_control.hpp"
#include "game/frontend/gun_list.hpp"
#include "game/frontend/guns_selection.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "game/stage/game_manager.hpp"
#include "game/state/counters.hpp"
#include "platform/framework_hooks.hpp"

namespace tharvos {

namespace {

// An enemy's death is reported to the scene's stage controller, found when the enemy starts.
hooks::EnemyReport enemy_started(Engine& engine) { return engine.world().find_first_live<GameManager>(); }

void enemy_died(hooks::EnemyReport report) {
    // Held at the 32-bit limits: a count set out of range (the QA driver can) never wraps.
    EnemySpawner::RandVal = counters::added_capped(EnemySpawner::RandVal, -1);
    if (auto* stage = dynamic_cast<GameManager*>(report)) stage->ShowKill();
    GameManager::CheckEnemyDead = 1;
    if (EnemySpawner::RandVal != 0) return;
    if (MenuManager::Checkstage <= 10) GameManager::CheckCompleter = 1;
    else GameManager::CheckCompleterTwo = counters::added_capped(GameManager::CheckCompleterTwo, 1);
}

int32_t enemy_stage() { return MenuManager::Checkstage; }

void player_died() { GameManager::CheckDead = true; }

// A stage left with time stopped (fail panel, pause, medikit offer) starts running again.
void player_started(Engine& engine) { engine.time().set_scale(1.0); }

// The gun chosen in the shop, with what every gun brings along.
std::optional<hooks::StartingLoadout> starting_weapon() { return guns::starting_loadout(GunsSelection::CheckGun); }

// The player reads the fields that the InputControl on its own object fills every frame.
const fps::Controls* player_controls(Object& player) { return player.get<InputControl>(); }

[[maybe_unused]] const bool kHooksRegistered = [] {
    hooks::register_hooks({
        .enemy_started = enemy_started,
        .enemy_died = enemy_died,
        .enemy_stage = enemy_stage,
        .player_died = player_died,
        .player_started = player_started,
        .starting_weapon = starting_weapon,
        .player_controls = player_controls,
    });
    return true;
}();

}  // namespace

}  // namespace tharvos
