// What the desktop host pays, at the screen's pace, to find that a frame would look as the last
// one did and need not be drawn again: a paused second wave of map 1 (hundreds of objects on
// screen, the pause panel over them), held still, and the idle menu. SDL's offscreen driver on
// Mesa, 1280×720; nothing is drawn after the first frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "map_stage.hpp"

#include "engine/host/desktop_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "game/stage/game_manager.hpp"

namespace {

using namespace tharvos;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

void BM_UnchangedFrameCheck(benchmark::State& state) {
    const bool in_play = state.range(0) == 1;
    bench::choose_stage(1, 11);
    bench::ScratchDir data_dir("frame_check");
    DesktopOptions desktop;
    desktop.fixed_step = true;
    desktop.vsync = false;
    desktop.font_file = kFontFile;
    std::string error;
    auto host = DesktopHost::open(bench::engine_options(data_dir, 7), std::nullopt, desktop, error);
    if (!host) return state.SkipWithError(error.c_str());
    Engine& engine = host->engine();
    error = engine.load_now(in_play ? bench::map_scene(1) : "MainMenu");
    if (!error.empty()) return state.SkipWithError(error.c_str());
    if (in_play) {
        if (!bench::reach_second_wave(engine)) return state.SkipWithError("the second wave did not start");
        engine.world().find_first_live<GameManager>()->Pause();
    }
    engine.step(1.0 / 60.0);
    GlRenderer renderer("#version 330 core", kFontFile);
    if (!renderer.error().empty()) return state.SkipWithError(renderer.error().c_str());
    renderer.draw_if_changed(engine, 1280, 720, {});
    for (auto _ : state)
        if (renderer.draw_if_changed(engine, 1280, 720, {})) return state.SkipWithError("the frame changed");
}
BENCHMARK(BM_UnchangedFrameCheck)->Arg(1)->Arg(0)->ArgName("in_play")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // a display, when there is one, is not needed
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
