// What sharing the world out between the plain and the shadowed programs costs the main thread
// each frame, on each map in its second wave: the sun's casters taken in (cast_by) and the
// camera's instances sorted into those drawn whole, split and patched (sort). The camera's and
// the sun's culling, which the frame does anyway, are left out of the clock.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "map_stage.hpp"

#include "engine/render/culling.hpp"
#include "engine/render/shadow_pass.hpp"
#include "engine/render/shadow_receivers.hpp"
#include "engine/render/world_view.hpp"

namespace {

using namespace tharvos;

// The launch level's shadow texture.
constexpr int kShadowTexels = 512;

void BM_ShadowReceivers(benchmark::State& state) {
    const auto map = static_cast<int32_t>(state.range(0));
    bench::MapStage stage("shadow-receivers", 11, 7, map);
    if (!stage.error().empty() || !stage.reach_second_wave()) {
        state.SkipWithError("the map's second wave did not start");
        return;
    }
    WorldView view;
    gather_world(stage.engine(), 16.0f / 9.0f, view);
    const SunView sun = fit_sun_view(kLightDirection, view.eye, view.forward,
                                     std::min(view.draw_distance, kShadowReach), kShadowTexels);
    InstanceLists casters, visible;
    cull(view.world, sun.view_projection, Viewer::Sun, casters);
    cull(view.world, view.projection * view.view, Viewer::Camera, visible);
    near_first(visible, view.eye);
    ShadowReceivers receivers;
    ReceiverLists lists;
    const float margin = shadow_margin(sun.texel_metres, sun.texel_metres * kShadowOffsetTexels);
    for (auto _ : state) {
        receivers.cast_by(casters, sun.view, kLightDirection, margin);
        receivers.sort(visible, false, lists);
        benchmark::DoNotOptimize(lists.patches.data());
    }
    std::size_t cast = 0, seen = 0, split = 0;
    for (std::size_t kind = 0; kind < kMeshKinds; ++kind) {
        cast += casters[kind].size();
        seen += visible[kind].size();
        split += lists.split[kind].size();
    }
    state.counters["casters"] = static_cast<double>(cast);
    state.counters["seen"] = static_cast<double>(seen);
    state.counters["split"] = static_cast<double>(split);
    state.counters["patches"] = static_cast<double>(lists.patches.size());
}
BENCHMARK(BM_ShadowReceivers)->ArgName("map")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
