// A headless autoplay of stage 11 of map 1 (two waves) from the scene's start to its complete
// panel: the time of one whole stage, and its frames.
#include <benchmark/benchmark.h>

#include "scratch_dir.hpp"

#include "app/autoplay_run.hpp"
#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/host/headless_host.hpp"
#include "game/frontend/menu_manager.hpp"

namespace {

using namespace tharvos;

void BM_AutoplayStage11(benchmark::State& state) {
    uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bench::ScratchDir data_dir("autoplay");
        Registry::global().reset_statics();
        MenuManager::CheckMap = 1;
        MenuManager::Checkstage = 11;
        EngineOptions options;
        options.assets_dir = THARVOS_ASSETS_DIR;
        options.data_dir = data_dir.string();
        options.seed = 111;
        options.echo_log = false;
        Engine engine(options);
        HeadlessHost host(engine);
        if (!engine.load_now("IndustryScene").empty()) {
            state.SkipWithError("IndustryScene did not load");
            return;
        }
        state.ResumeTiming();
        if (run_autoplay(host, 36000, true) != 0) {
            state.SkipWithError("the bot did not complete the stage");
            return;
        }
        frames = engine.time().frame();
    }
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_AutoplayStage11)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
