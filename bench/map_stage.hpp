#pragma once
// A stage of a map loaded for a benchmark, as the menu would start it: process-wide state reset,
// the map and stage chosen, a fixed seed and a store folder of the run's own.
#include <cstdint>
#include <string>

#include "scratch_dir.hpp"

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "platform/npc/health.hpp"

namespace tharvos::bench {

// The scenes of maps 1 to 3.
inline const char* map_scene(int32_t map) {
    static constexpr const char* kScenes[] = {"IndustryScene", "TownScene", "NewSnowScene"};
    return kScenes[(map - 1) % 3];
}

// Process-wide state as at launch, then the stage choice the menu would make.
inline void choose_stage(int32_t map, int32_t stage) {
    Registry::global().reset_statics();
    MenuManager::CheckMap = map;
    MenuManager::Checkstage = stage;
}

inline EngineOptions engine_options(const ScratchDir& data_dir, uint64_t seed) {
    EngineOptions options;
    options.assets_dir = THARVOS_ASSETS_DIR;
    options.data_dir = data_dir.string();
    options.seed = seed;
    options.echo_log = false;
    return options;
}

// Clears the first wave and waits out the banner: true once the full second wave of seven is
// in play, the first wave's bodies gone.
inline bool reach_second_wave(Engine& engine) {
    engine.step(1.0 / 60.0);
    for (auto* enemy : engine.world().find_all_live<npc::Health>()) enemy->take_damage(1e6f);
    for (int i = 0; i < 60 * 5; ++i) engine.step(1.0 / 60.0);
    return EnemySpawner::RandVal == 7;
}

class MapStage {
public:
    MapStage(const char* purpose, int32_t stage, uint64_t seed, int32_t map = 1)
        : data_dir_(purpose), choice_(map, stage), engine_(engine_options(data_dir_, seed)),
          error_(engine_.load_now(map_scene(map))) {}

    Engine& engine() { return engine_; }
    // Empty once the scene is loaded.
    const std::string& error() const { return error_; }

    bool reach_second_wave() { return bench::reach_second_wave(engine_); }

private:
    struct StageChoice {
        StageChoice(int32_t map, int32_t stage) { choose_stage(map, stage); }
    };

    ScratchDir data_dir_;
    StageChoice choice_;  // before the engine, which starts the scene with it
    Engine engine_;
    std::string error_;
};

}  // namespace tharvos::bench
