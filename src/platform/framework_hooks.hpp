#pragma once
// The game's hooks inside the two frameworks: the one place where the frameworks call the game.
// The game fills the slots once at start (game/stage/framework_hooks.cpp); a slot left empty
// does nothing, so the frameworks run, and link, without the game. Each hook has a single call
// site in the frameworks' code: the function below that carries its name.
//
//   enemy_started    npc::Health, when an enemy starts
//   enemy_died       npc::Health, when damage first brings an enemy's health to zero
//   enemy_stage      npc::Soldier, when an enemy starts: how hard it fights
//   player_died      fps::Player, after its own death handling
//   player_started   fps::Player, when the player starts in a loaded scene
//   starting_weapon  fps::WeaponManager, when the weapon list starts
//   player_controls  fps::Player, when the player starts: where its controls are read from
#include <cstdint>
#include <optional>
#include <vector>

namespace tharvos {

class Behaviour;
class Engine;
class Object;

namespace fps {
struct Controls;
}

namespace hooks {

// What an enemy's death is reported to. The game hands it out at the enemy's start and gets it
// back at its death; the framework only keeps it.
using EnemyReport = Behaviour*;

// The guns a player starts a scene with, by position in the weapon list.
struct StartingLoadout {
    std::vector<int32_t> carried;   // marked as carried
    std::vector<int32_t> switches;  // switches started, in this order; the last one stands
};

struct FrameworkHooks {
    EnemyReport (*enemy_started)(Engine& engine) = nullptr;
    // Runs before the framework's own death handling; an enemy dies once.
    void (*enemy_died)(EnemyReport report) = nullptr;
    // The stage number the enemies fight in (1 and up); they fight better in later stages.
    int32_t (*enemy_stage)() = nullptr;
    void (*player_died)() = nullptr;
    void (*player_started)(Engine& engine) = nullptr;
    // The loadout to start with, when the game has chosen one. Asked only of a weapon list
    // whose first gun the scene does not already carry.
    std::optional<StartingLoadout> (*starting_weapon)() = nullptr;
    // The controls that the player object's control mapping fills every frame; none without one.
    const fps::Controls* (*player_controls)(Object& player) = nullptr;
};

// Replaces every slot at once; the game calls it once, when the process starts.
void register_hooks(const FrameworkHooks& hooks);
const FrameworkHooks& registered_hooks();

inline EnemyReport enemy_started(Engine& engine) {
    const auto hook = registered_hooks().enemy_started;
    return hook ? hook(engine) : nullptr;
}
inline void enemy_died(EnemyReport report) {
    if (const auto hook = registered_hooks().enemy_died) hook(report);
}
inline int32_t enemy_stage() {
    const auto hook = registered_hooks().enemy_stage;
    return hook ? hook() : 1;
}
inline void player_died() {
    if (const auto hook = registered_hooks().player_died) hook();
}
inline void player_started(Engine& engine) {
    if (const auto hook = registered_hooks().player_started) hook(engine);
}
inline std::optional<StartingLoadout> starting_weapon() {
    const auto hook = registered_hooks().starting_weapon;
    return hook ? hook() : std::nullopt;
}
inline const fps::Controls* player_controls(Object& player) {
    const auto hook = registered_hooks().player_controls;
    return hook ? hook(player) : nullptr;
}

}  // namespace hooks
}  // namespace tharvos
