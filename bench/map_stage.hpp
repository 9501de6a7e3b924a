#pragma once
// A stage of the industrial map loaded for a benchmark, as the menu would start it: process-wide
// state reset, the map and stage chosen, a fixed seed and a store folder of the run's own.
#include <cstdint>
#include <string>

#include "scratch_dir.hpp"

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "platform/npc/health.hpp"

namespace tharvos::bench {

class MapStage {
public:
    MapStage(const char* purpose, int32_t stage, uint64_t seed)
        : data_dir_(purpose), choice_(stage), engine_(options(data_dir_, seed)),
          error_(engine_.load_now("IndustryScene")) {}

    Engine& engine() { return engine_; }
    // Empty once the scene is loaded.
    const std::string& error() const { return error_; }

    // Clears the first wave and waits out the banner: true once the full second wave of seven
    // is in play, the first wave's bodies gone.
    bool reach_second_wave() {
        engine_.step(1.0 / 60.0);
        for (auto* enemy : engine_.world().find_all_live<npc::Health>()) enemy->take_damage(1e6f);
        for (int i = 0; i < 60 * 5; ++i) engine_.step(1.0 / 60.0);
        return EnemySpawner::RandVal == 7;
    }

private:
    struct StageChoice {
        explicit StageChoice(int32_t stage) {
            Registry::global().reset_statics();
            MenuManager::CheckMap = 1;
            MenuManager::Checkstage = stage;
        }
    };

    static EngineOptions options(const ScratchDir& data_dir, uint64_t seed) {
        EngineOptions options;
        options.assets_dir = THARVOS_ASSETS_DIR;
        options.data_dir = data_dir.string();
        options.seed = seed;
        options.echo_log = false;
        return options;
    }

    ScratchDir data_dir_;
    StageChoice choice_;  // before the engine, which starts the scene with it
    Engine engine_;
    std::string error_;
};

}  // namespace tharvos::bench
