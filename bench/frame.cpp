// One frame of a map scene in its second wave: seven enemies walking towards the player.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "platform/npc/health.hpp"

namespace {

using namespace tharvos;

void kill_all(Engine& engine) {
    for (auto* enemy : engine.world().find_all_live<npc::Health>()) enemy->take_damage(1e6f);
}

void BM_SecondWaveFrame(benchmark::State& state) {
    const auto data_dir = std::filesystem::temp_directory_path() / "tharvos-bench-frame";
    std::filesystem::create_directories(data_dir);
    Registry::global().reset_statics();
    MenuManager::CheckMap = 1;
    MenuManager::Checkstage = 11;
    EngineOptions options;
    options.assets_dir = THARVOS_ASSETS_DIR;
    options.data_dir = data_dir.string();
    options.seed = 7;
    options.echo_log = false;
    Engine engine(options);
    if (!engine.load_now("IndustryScene").empty()) {
        state.SkipWithError("IndustryScene did not load");
        return;
    }
    engine.step(1.0 / 60.0);
    kill_all(engine);
    // The banner, then the second wave; the first wave's bodies are gone by then.
    for (int i = 0; i < 60 * 5; ++i) engine.step(1.0 / 60.0);
    if (EnemySpawner::RandVal != 7) {
        state.SkipWithError("the second wave did not start");
        return;
    }
    for (auto _ : state) engine.step(1.0 / 60.0);
    state.counters["enemies"] = static_cast<double>(engine.world().find_all_live<npc::Health>().size());
    std::filesystem::remove_all(data_dir);
}
BENCHMARK(BM_SecondWaveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
