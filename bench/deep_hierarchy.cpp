// The QA driver's `state` on a chain of objects each the child of the one before: every
// object's path, liveness and world position come from one walk up its parents, so the whole
// snapshot grows with the square of the depth (the size of its paths), not the cube.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/state_snapshot.hpp"
#include "engine/engine.hpp"

namespace {

using namespace tharvos;

void BM_StateOfDeepChain(benchmark::State& state) {
    const auto data_dir =
        std::filesystem::temp_directory_path() / ("tharvos-bench-deep-" + std::to_string(getpid()));
    std::filesystem::create_directories(data_dir);
    {
        EngineOptions options;
        options.data_dir = data_dir.string();
        options.echo_log = false;
        Engine engine(options);
        BuiltObjects chain;
        Object* parent = nullptr;
        for (int64_t i = 0; i < state.range(0); ++i) {
            auto object = std::make_unique<Object>("Level " + std::to_string(i), &engine, &engine.world());
            object->set_local_position(Vec3{0.0f, 1.0f, 0.0f});
            if (parent) object->set_parent(parent);
            else chain.roots.push_back(object.get());
            parent = object.get();
            chain.objects.push_back(std::move(object));
        }
        engine.world().adopt(std::move(chain), true);
        for (auto _ : state) benchmark::DoNotOptimize(state_snapshot(engine));
        state.SetComplexityN(state.range(0));
    }
    std::filesystem::remove_all(data_dir);
}
BENCHMARK(BM_StateOfDeepChain)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
