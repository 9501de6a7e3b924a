// The main menu: one frame with a map's stage list open (nothing of the menu runs per frame
// but the back key and the loader, however many stage buttons the scene holds), one with the
// gun shop open while the daily-reward window counts down to the next reward, and a return
// home, which builds the whole menu again from its parsed scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/frontend/guns_selection.hpp"
#include "game/frontend/menu_manager.hpp"

namespace {

using namespace tharvos;

class MenuBench {
public:
    MenuBench() : data_dir_(std::filesystem::temp_directory_path() / "tharvos-bench-menu") {
        std::filesystem::create_directories(data_dir_);
        Registry::global().reset_statics();
        EngineOptions options;
        options.assets_dir = THARVOS_ASSETS_DIR;
        options.data_dir = data_dir_.string();
        options.seed = 7;
        options.echo_log = false;
        engine_ = std::make_unique<Engine>(options);
        engine_->store().set_int("panel", 1);
        engine_->store().set_int("lang", 1);
    }
    ~MenuBench() {
        engine_.reset();
        std::filesystem::remove_all(data_dir_);
    }
    Engine& engine() { return *engine_; }

private:
    std::filesystem::path data_dir_;
    std::unique_ptr<Engine> engine_;
};

void BM_MenuFrameWithAStageListOpen(benchmark::State& state) {
    MenuBench bench;
    Engine& engine = bench.engine();
    if (!engine.load_now("MainMenu").empty()) return state.SkipWithError("MainMenu did not load");
    auto* menu = engine.world().find_first_live<MenuManager>();
    menu->Play();
    menu->LoadMap(2);
    menu->LoadSecondMap();
    engine.step(1.0 / 60.0);
    for (auto _ : state) engine.step(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(engine.world().objects().size());
}
BENCHMARK(BM_MenuFrameWithAStageListOpen)->Unit(benchmark::kMicrosecond);

// The shop refreshes its coin balance every frame, and the daily-reward window ticks its clock
// and its countdown; the budget for a menu frame is 20 us.
void BM_MenuFrameWithTheGunShopOpen(benchmark::State& state) {
    MenuBench bench;
    Engine& engine = bench.engine();
    // A reward claimed a moment ago: the next one is a day away.
    engine.store().set_text("LastRewardTime", "2026-01-01T12:00:00.0000000+00:00");
    engine.store().set_int("LastReward", 1);
    if (!engine.load_now("MainMenu").empty()) return state.SkipWithError("MainMenu did not load");
    engine.world().find_first_live<MenuManager>()->LoadGuns();
    engine.step(1.0 / 60.0);
    if (!engine.world().find_first_live<GunsSelection>()) return state.SkipWithError("the gun shop did not open");
    const Object* countdown = engine.world().find("DailyRewards/View/NextReward/TimeInMenu");
    if (!countdown || countdown->get<Text>()->text() == "00:00:00")
        return state.SkipWithError("the daily-reward window is not counting down");
    for (auto _ : state) engine.step(1.0 / 60.0);
}
BENCHMARK(BM_MenuFrameWithTheGunShopOpen)->Unit(benchmark::kMicrosecond);

void BM_ReturnHome(benchmark::State& state) {
    MenuBench bench;
    Engine& engine = bench.engine();
    if (!engine.load_now("MainMenu").empty()) return state.SkipWithError("MainMenu did not load");
    for (auto _ : state) {
        engine.load_now("MainMenu");
        engine.step(1.0 / 60.0);  // the old scene's objects go at the end of a frame
    }
}
BENCHMARK(BM_ReturnHome)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
