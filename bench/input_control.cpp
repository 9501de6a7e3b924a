// One evaluation of the player's control mapping in a map scene: every input name read (the
// pad and triggers busy, so the longest path), the crosshair ray across the map, the
// crosshair shown or hidden. The goal is 1 µs at most.
#include <benchmark/benchmark.h>

#include "map_stage.hpp"

#include "engine/engine.hpp"
#include "game/controls/input_control.hpp"

namespace {

using namespace tharvos;

void BM_InputControlEvaluation(benchmark::State& state) {
    bench::MapStage stage("input-control", 1, 7);
    if (!stage.error().empty()) {
        state.SkipWithError("IndustryScene did not load");
        return;
    }
    Engine& engine = stage.engine();
    Input& input = engine.input();
    input.set_axis(InputSource::Bot, "Joystick Move Y", 0.8f);
    input.set_axis(InputSource::Bot, "Joystick Look X", 0.6f);
    input.set_axis(InputSource::Bot, "Xbox Dpad X", -1.0f);
    input.set_axis(InputSource::Bot, "Xbox Dpad Y", -1.0f);
    input.set_button(InputSource::Bot, "Fire", true);
    input.set_button(InputSource::Bot, "Forward", true);
    engine.step(1.0 / 60.0);
    auto* controls = engine.world().find_first_live<InputControl>();
    if (!controls) {
        state.SkipWithError("no InputControl on the player");
        return;
    }
    if (state.range(0) == 0) controls->cam = nullptr;
    for (auto _ : state) {
        controls->evaluate();
        benchmark::DoNotOptimize(controls->moveY);
    }
}
BENCHMARK(BM_InputControlEvaluation)->Arg(1)->Arg(0)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
