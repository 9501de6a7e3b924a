// What a cold start to the menu pays for its scene: reading MainMenu with every part it
// includes (several hundred includes of a few small parts), and an engine made from nothing up
// to the first menu frame, as `tharvos --headless --frames 1` does.
#include <benchmark/benchmark.h>

#include <string>

#include "scratch_dir.hpp"

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/scene/scene_desc.hpp"

namespace {

using namespace tharvos;

void BM_ReadMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        std::string error;
        auto scene = load_scene(THARVOS_ASSETS_DIR, "MainMenu", error);
        if (!scene) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_ReadMainMenu)->Unit(benchmark::kMillisecond);

void BM_StartToTheFirstMenuFrame(benchmark::State& state) {
    const bench::ScratchDir data_dir("scene-load");
    for (auto _ : state) {
        Registry::global().reset_statics();
        EngineOptions options;
        options.assets_dir = THARVOS_ASSETS_DIR;
        options.data_dir = data_dir.string();
        options.seed = 7;
        options.echo_log = false;
        Engine engine(options);
        if (auto error = engine.load_now(options.menu_scene); !error.empty()) return state.SkipWithError(error.c_str());
        engine.step(1.0 / 60.0);
    }
}
BENCHMARK(BM_StartToTheFirstMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
