// One frame of a map scene while the full second wave fights: seven enemies looking for the
// player, finding their ways round the map's obstacles, taking cover, keeping their distance and
// shooting, on the physics world's rays and sweeps. The player strafes and fires (every shot is
// heard) but cannot die, so the fight goes on for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "map_stage.hpp"

#include "engine/engine.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/hearing.hpp"
#include "platform/npc/health.hpp"
#include "platform/npc/soldier.hpp"

namespace {

using namespace tharvos;

constexpr float kStrafeWidth = 6.0f;  // metres
constexpr float kStrafeSpeed = 3.0f;  // metres per second
constexpr int kFramesPerShot = 15;

void BM_SecondWaveFight(benchmark::State& state) {
    bench::MapStage stage("npc_fight", 11, 7);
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
    auto& body = *player.get<fps::Player>();
    const Vec3 post = player.world_position();
    const Vec3 across{1.0f, 0.0f, -1.0f};  // square to the way the player looks from his spawn point
    double strafed = 0.0;
    int frame = 0;
    for (auto _ : state) {
        body.hit_points = body.max_hit_points;
        strafed += kStrafeSpeed / 60.0;
        const auto swing = static_cast<float>(std::fmod(strafed, 2.0 * kStrafeWidth));
        const float offset = swing < kStrafeWidth ? swing : 2.0f * kStrafeWidth - swing;
        player.set_world_position(post + glm::normalize(across) * (offset - kStrafeWidth * 0.5f));
        if (++frame % kFramesPerShot == 0) npc::hear_gunshot(engine.world(), player.world_position());
        engine.step(1.0 / 60.0);
    }

    int fighting = 0;
    engine.world().each_live<npc::Soldier>([&](const npc::Soldier& s) { fighting += s.mind() == npc::Soldier::Mind::Fight; });
    state.counters["enemies"] = static_cast<double>(engine.world().find_all_live<npc::Health>().size());
    state.counters["fighting"] = fighting;
}
BENCHMARK(BM_SecondWaveFight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
