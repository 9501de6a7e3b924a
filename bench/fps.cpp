// One frame of a map scene's second wave with the player walking, turning and firing the
// MP5 on full auto: the first-person framework's movement, look, hitscan and recoil on top of
// the scene, and the enemies that hear the shots. The player fires over the enemies' heads,
// so the wave never ends.
#include <benchmark/benchmark.h>

#include "map_stage.hpp"

#include "engine/engine.hpp"
#include "platform/fps/camera_control.hpp"
#include "platform/fps/controls.hpp"
#include "platform/fps/player.hpp"
#include "platform/framework_hooks.hpp"
#include "platform/npc/health.hpp"

namespace {

using namespace tharvos;

fps::Controls controls;

void BM_PlayerFiringFrame(benchmark::State& state) {
    hooks::FrameworkHooks with_controls = hooks::registered_hooks();
    const hooks::FrameworkHooks game_hooks = with_controls;
    with_controls.player_controls = [](Object&) -> const fps::Controls* { return &controls; };
    hooks::register_hooks(with_controls);
    bench::MapStage stage("fps", 11, 7);
    if (!stage.error().empty()) {
        state.SkipWithError("IndustryScene did not load");
        hooks::register_hooks(game_hooks);
        return;
    }
    Engine& engine = stage.engine();
    stage.reach_second_wave();
    if (auto* eye = engine.main_camera() ? engine.main_camera()->get<fps::CameraControl>() : nullptr)
        eye->look_at_angles(0.0f, 40.0f);
    controls.fireHold = true;
    controls.moveY = 1.0f;
    controls.moveX = 0.3f;
    controls.lookX = 0.5f;
    // The enemies fight back; the player shrugs it off, or the stage would end in a fail panel.
    auto* player = engine.world().find_first_live<fps::Player>();
    uint64_t frames = 0;
    for (auto _ : state) {
        if (player) player->hit_points = player->max_hit_points;
        controls.firePress = frames % 40 == 0;
        controls.reloadPress = frames % 120 == 60;
        engine.step(1.0 / 60.0);
        ++frames;
    }
    hooks::register_hooks(game_hooks);
    state.counters["enemies"] = static_cast<double>(engine.world().find_all_live<npc::Health>().size());
}
BENCHMARK(BM_PlayerFiringFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
