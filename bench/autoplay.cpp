// A headless autoplay of stage 11 of map 1 (two waves) from the scene's start to its complete
// panel: the time of one whole stage, and its frames.
#include <benchmark/benchmark.h>

#include "map_stage.hpp"

#include "app/autoplay_run.hpp"
#include "engine/engine.hpp"
#include "engine/host/headless_host.hpp"

namespace {

using namespace tharvos;

void BM_AutoplayStage11(benchmark::State& state) {
    uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::MapStage stage("autoplay", 11, 111);
        Engine& engine = stage.engine();
        HeadlessHost host(engine);
        if (!stage.error().empty()) {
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
