// Whole frames drawn as the window draws them: SDL's offscreen driver on Mesa's software
// renderer, 1280×720, no vsync. Each frame is the engine's step and the drawing, finished on the
// GPU before the clock stops.
// - Each map in its second wave: the autoplay bot fights the wave, so the frames carry shots,
//   tracers, sparks and enemies firing back; the player cannot die.
// - The menu's screens, whose UI alone fills the frame: the first launch's privacy notice and
//   language panel over the menu, the gun shop, a stage list.
//
// `--cores N` keeps the whole run, and the renderer's threads with it, on N of the machine's
// cores (as `taskset` would): `bench_renderer --cores 2` is a two-core device.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "map_stage.hpp"

#include "app/autoplay_bot.hpp"
#include "engine/host/desktop_host.hpp"
#include "engine/store/store.hpp"
#include "game/frontend/menu_manager.hpp"
#include "platform/fps/player.hpp"

namespace {

using namespace tharvos;

constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"};

std::string font_file() {
    for (const char* file : kFontFiles)
        if (std::filesystem::exists(file)) return file;
    return kFontFiles[0];
}

// CPU time of every thread of the process (the renderer's too), in milliseconds: unlike the wall
// clock, it does not grow when other programs take the cores.
double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

int cores_in_use() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// Keeps this process on the first `count` of the cores it may use; false when it cannot.
bool keep_to_cores(int count) {
    cpu_set_t allowed, kept;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    CPU_ZERO(&kept);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &kept);
            ++taken;
        }
    return CPU_COUNT(&kept) == count && sched_setaffinity(0, sizeof kept, &kept) == 0;
}

// A map's stage 11 in a window, the first wave cleared, the bot at the controls.
class DrawnStage {
public:
    DrawnStage(int32_t map, int32_t level) : data_dir_("renderer") {
        bench::choose_stage(map, 11);
        DesktopOptions desktop;
        desktop.fixed_step = true;  // the same game time every frame, however long it took
        desktop.vsync = false;
        desktop.font_file = font_file();
        host_ = DesktopHost::open(bench::engine_options(data_dir_, 7), std::nullopt, desktop, error_);
        if (!host_) return;
        Engine& engine = host_->engine();
        error_ = engine.load_now(bench::map_scene(map));
        if (!error_.empty()) return;
        if (!bench::reach_second_wave(engine)) {
            error_ = "the second wave did not start";
            return;
        }
        engine.quality().apply(level);
        Object* player = engine.world().find("Player");
        if (player) player->get<fps::Player>()->hit_points = 1e9f;
        bot_ = std::make_unique<AutoplayBot>(engine);
        host_->set_input_hook([this](Input& input) { bot_->write_into(input); });
    }

    const std::string& error() const { return error_; }
    DesktopHost& host() { return *host_; }

private:
    bench::ScratchDir data_dir_;
    std::string error_;
    std::unique_ptr<DesktopHost> host_;
    std::unique_ptr<AutoplayBot> bot_;
};

// Runs the benchmark's frames on `host`, and reports their pace by the wall clock and their cost
// in CPU time.
void measure_frames(benchmark::State& state, DesktopHost& host) {
    std::vector<double> frame_ms;
    const double cpu_before = process_cpu_ms();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        host.run_frame();
        glFinish();
        frame_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double cpu_per_frame = (process_cpu_ms() - cpu_before) / static_cast<double>(frame_ms.size());
    std::sort(frame_ms.begin(), frame_ms.end());
    const auto p99 = frame_ms[std::min(frame_ms.size() - 1, frame_ms.size() * 99 / 100)];
    double total_ms = 0.0;
    for (const double ms : frame_ms) total_ms += ms;
    // By the wall clock: the drawing is done on the renderer's threads while this one waits.
    state.counters["fps"] = 1000.0 * static_cast<double>(frame_ms.size()) / total_ms;
    state.counters["cpu_ms"] = cpu_per_frame;  // all threads, per frame
    state.counters["p99_ms"] = p99;
    state.counters["worst_ms"] = frame_ms.back();
    state.counters["cores"] = cores_in_use();
}

void BM_SecondWaveDrawn(benchmark::State& state) {
    const auto map = static_cast<int32_t>(state.range(0));
    const auto level = static_cast<int32_t>(state.range(1));
    DrawnStage stage(map, level);
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    measure_frames(state, stage.host());
    state.counters["enemies"] = static_cast<double>(stage.host().engine().world().find_all_live<npc::Health>().size());
}
// Each map at the level a launch starts on, then at the lowest and the highest; the same five
// seconds of the fight every time, so each level draws the same frames.
BENCHMARK(BM_SecondWaveDrawn)
    ->ArgsProduct({{1, 2, 3}, {Quality::kLaunchLevel, 0, Quality::kLevels - 1}})
    ->ArgNames({"map", "level"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

// The menu's screens, each on a store of its own.
enum class MenuScreen { FirstLaunch, GunShop, StageList };

class DrawnMenu {
public:
    explicit DrawnMenu(MenuScreen screen) : data_dir_("renderer-menu") {
        Registry::global().reset_statics();
        DesktopOptions desktop;
        desktop.fixed_step = true;
        desktop.vsync = false;
        desktop.font_file = font_file();
        host_ = DesktopHost::open(bench::engine_options(data_dir_, 7), std::nullopt, desktop, error_);
        if (!host_) return;
        Engine& engine = host_->engine();
        if (screen != MenuScreen::FirstLaunch) {
            // A returning player past the first-run panels, the day's reward claimed a moment ago.
            engine.store().set_int("panel", 1);
            engine.store().set_int("lang", 1);
            engine.store().set_text("LastRewardTime", "2026-01-01T12:00:00.0000000+00:00");
            engine.store().set_int("LastReward", 1);
        }
        error_ = engine.load_now("MainMenu");
        if (!error_.empty()) return;
        auto* menu = engine.world().find_first_live<MenuManager>();
        if (screen == MenuScreen::GunShop) menu->LoadGuns();
        if (screen == MenuScreen::StageList) {
            menu->Play();
            menu->LoadFirstMap();
        }
        host_->run_frame();  // the first frame builds the programs and the texts' pictures
    }

    const std::string& error() const { return error_; }
    DesktopHost& host() { return *host_; }

private:
    bench::ScratchDir data_dir_;
    std::string error_;
    std::unique_ptr<DesktopHost> host_;
};

void BM_MenuDrawn(benchmark::State& state) {
    DrawnMenu menu(static_cast<MenuScreen>(state.range(0)));
    if (!menu.error().empty()) {
        state.SkipWithError(menu.error().c_str());
        return;
    }
    measure_frames(state, menu.host());
}
BENCHMARK(BM_MenuDrawn)
    ->ArgName("screen")  // 0 the first launch's panels, 1 the gun shop, 2 a stage list
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    // Ours first, then Google Benchmark's own flags.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--cores") == 0 && i + 1 < argc) {
            const int count = std::atoi(argv[++i]);
            if (count < 1 || !keep_to_cores(count)) {
                std::fprintf(stderr, "bench_renderer: --cores %s: cannot keep to that many cores\n", argv[i]);
                return 2;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }
    // Drawn offscreen unless a video driver is chosen outright.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
