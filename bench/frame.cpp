// One frame of a map scene in its second wave: seven enemies walking after the player, who
// runs round the map faster than they walk, so they keep walking instead of crowding round.
#include <benchmark/benchmark.h>

#include <cmath>

#include "map_stage.hpp"

#include "engine/engine.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/health.hpp"

namespace {

using namespace tharvos;

constexpr float kRunRadius = 12.0f;  // metres
constexpr float kRunSpeed = 4.0f;    // metres per second

void BM_SecondWaveFrame(benchmark::State& state) {
    bench::MapStage stage("frame", 11, 7);
    if (!stage.error().empty()) {
        state.SkipWithError("IndustryScene did not load");
        return;
    }
    Engine& engine = stage.engine();
    if (!stage.reach_second_wave()) {
        state.SkipWithError("the second wave did not start");
        return;
    }
    Object& player = *engine.world().find("Player");
    // The enemies shoot: a player who cannot die keeps the wave fighting to the end.
    player.get<fps::Player>()->hit_points = 1e9f;
    const Vec3 centre{0.0f, player.world_position().y, 0.0f};
    double angle = 0.0;
    for (auto _ : state) {
        angle += kRunSpeed / kRunRadius / 60.0;
        player.set_world_position(centre + kRunRadius * Vec3{std::cos(angle), 0.0f, std::sin(angle)});
        engine.step(1.0 / 60.0);
    }

    state.counters["enemies"] = static_cast<double>(engine.world().find_all_live<npc::Health>().size());
}
BENCHMARK(BM_SecondWaveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
