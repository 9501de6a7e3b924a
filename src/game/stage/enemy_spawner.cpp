#include "game/stage/enemy_spawner.hpp"

#include <algorithm>
#include <string>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "game/frontend/menu_manager.hpp"

namespace tharvos {

namespace {

// The first wave's size range [low, high): map 1 grows from stage 6, maps 2 and 3 from stage 7.
struct WaveRange {
    int32_t low;
    int32_t high;
};
WaveRange first_wave_range(int32_t map, int32_t stage) {
    const int32_t last_small_stage = map == 1 ? 5 : 6;
    return stage <= last_small_stage ? WaveRange{3, 5} : WaveRange{5, 7};
}

}  // namespace

void EnemySpawner::on_start() {
    const WaveRange range = first_wave_range(MenuManager::CheckMap, MenuManager::Checkstage);
    spawn(engine().random("spawns").range(range.low, range.high));
}

void EnemySpawner::SpawnWave2() { spawn(engine().random("spawns").range(7, 8)); }

// RandVal always counts the enemies really placed, so a scene that cannot place any (no map
// chosen, spawn points missing) does not wait for deaths that never come.
void EnemySpawner::spawn(int32_t count) {
    const auto map = map_enemies();
    RandVal = map ? count : 0;
    if (!map) return;
    for (int32_t i = 0; i < count; ++i) spawn_one(*map);
}

std::optional<EnemySpawner::MapEnemies> EnemySpawner::map_enemies() const {
    const int32_t map = MenuManager::CheckMap;
    if (map < 1 || map > 3) return std::nullopt;
    const MapEnemies maps[] = {
        {&Enemypositions, Dushman, true},
        {&Enemypositionsmap2, Terrorist, true},
        {&Enemypositionsmap3, {&SnowEnemies, 1}, false},
    };
    const MapEnemies& chosen = maps[map - 1];
    const std::size_t templates_needed = chosen.alternates ? 2 : 1;
    const bool complete = chosen.points->size() >= kSpawnPoints && chosen.templates.size() >= templates_needed &&
                          std::ranges::none_of(*chosen.points, [](const Object* p) { return p == nullptr; }) &&
                          std::ranges::none_of(chosen.templates.first(templates_needed),
                                               [](const Prefab* t) { return t == nullptr; });
    if (!complete) {
        debug_log("EnemySpawner on \"" + object().path() + "\": map " + std::to_string(map) +
                  " needs 8 spawn points and its enemy templates; no enemies placed");
        return std::nullopt;
    }
    return chosen;
}

void EnemySpawner::spawn_one(const MapEnemies& map) {
    RandomPosition = engine().random("spawns").range(0, kSpawnPoints);
    const Prefab& enemy = *map.templates[static_cast<std::size_t>(a)];
    const Object& point = *(*map.points)[static_cast<std::size_t>(RandomPosition)];
    engine().instantiate(enemy, point.world_position(), Quat{1.0f, 0.0f, 0.0f, 0.0f});
    if (map.alternates) a = 1 - a;
}

// Its first wave must be in place before the stage controller's setup reads RandVal.
THARVOS_BEHAVIOUR(EnemySpawner) {
    type.order(-100)
        .field("Enemypositions", &EnemySpawner::Enemypositions)
        .field("Enemypositionsmap2", &EnemySpawner::Enemypositionsmap2)
        .field("Enemypositionsmap3", &EnemySpawner::Enemypositionsmap3)
        .field("Dushman", &EnemySpawner::Dushman)
        .field("SnowEnemies", &EnemySpawner::SnowEnemies)
        .field("Terrorist", &EnemySpawner::Terrorist)
        .op("SpawnWave2", &EnemySpawner::SpawnWave2)
        .static_field("RandVal", &EnemySpawner::RandVal);
}

}  // namespace tharvos
