#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/scene/scene_desc.hpp"

namespace tharvos {

// Places a stage's enemies: the first wave when the scene starts, the second when the stage
// controller asks. Wave sizes are random within bounds set by the map and the stage.
class EnemySpawner : public Behaviour {
public:
    static constexpr int kSpawnPoints = 8;  // entries of each spawn-point array that are used
    static inline int32_t RandVal = 0;      // enemies of the current wave still alive

    std::vector<Object*> Enemypositions;
    std::vector<Object*> Enemypositionsmap2;
    std::vector<Object*> Enemypositionsmap3;
    std::vector<const Prefab*> Dushman;
    const Prefab* SnowEnemies = nullptr;
    std::vector<const Prefab*> Terrorist;

    void SpawnWave2();

protected:
    void on_start() override;

private:
    // What the spawner places on one map: its spawn points and the templates it takes turns with.
    struct MapEnemies {
        const std::vector<Object*>* points;
        std::span<const Prefab* const> templates;
        bool alternates;
    };
    std::optional<MapEnemies> map_enemies() const;
    void spawn_one(const MapEnemies& map);
    void spawn(int32_t count);

    int32_t a = 0;  // which of the map's two templates comes next
    int32_t RandomPosition = 0;
};

}  // namespace tharvos
