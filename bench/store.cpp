// The store's two costs the game pays during play: a durable set (a coin picked up, a stage
// flag) and a read from memory (every frame reads a few keys).
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/store/store.hpp"
#include "scratch_dir.hpp"

namespace {

using namespace tharvos;

// A store with a game's worth of keys in a folder of its own, removed afterwards.
class BenchStore {
public:
    BenchStore() : dir_("store") {
        log_.set_echo(false);
        store_.emplace(store_path_in(dir_.string()), log_);
        for (int key = 0; key < 60; ++key) store_->set_int("Gun" + std::to_string(key), key);
        store_->set_int("cash", 0);
    }
    Store& store() { return *store_; }

private:
    bench::ScratchDir dir_;  // first, so it goes last: the store closes before its folder is removed
    Log log_;
    std::optional<Store> store_;
};

void BM_SetIntDurable(benchmark::State& state) {
    BenchStore bench;
    Store& store = bench.store();
    if (!store.durable()) {
        state.SkipWithError("the store is not on disk");
        return;
    }
    int32_t cash = 0;
    for (auto _ : state) store.set_int("cash", ++cash);  // a new value each time, so each set writes
    if (!store.durable()) state.SkipWithError("a set failed");
}
BENCHMARK(BM_SetIntDurable)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
    BenchStore bench;
    const Store& store = bench.store();
    for (auto _ : state) benchmark::DoNotOptimize(store.get_int("Gun42"));
}
BENCHMARK(BM_GetInt)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
