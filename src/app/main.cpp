// tharvos: starts the game on the menu scene, on the host the command line chooses: the
// desktop window, or headless with --headless; with --script the QA driver plays it. In the web
// build this is the headless game its tests run under node; the page's game is page_main.cpp.
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <future>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <tuple>

#include <fmt/format.h>

#include "app/assets_location.hpp"
#include "app/autoplay_run.hpp"
#include "app/command_line.hpp"
#include "app/qa_driver.hpp"
#include "engine/engine.hpp"
#include "engine/host/desktop_host.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/scene/scene_desc.hpp"
#include "engine/store/store.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/state/stage_choice.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/notify/desktop_notifier.hpp"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;
constexpr int kNoDisplay = 3;  // scripts/play then runs the headless demo
#ifdef __EMSCRIPTEN__
constexpr auto kReadAside = std::launch::deferred;  // no threads under node: read when it is needed
#else
constexpr auto kReadAside = std::launch::async;
#endif

int fail(int code, const std::string& line) {
    std::cerr << "tharvos: " << line << std::endl;
    return code;
}

// The script, opened before the game starts so a bad name costs nothing. Null for "-".
struct ScriptSource {
    std::unique_ptr<std::ifstream> file;
    std::string error;
};

ScriptSource open_script(const std::string& script) {
    if (script == "-") return {};
    std::error_code ignored;
    if (fs::is_directory(script, ignored))
        return {nullptr, fmt::format("--script {}: is a folder, not a script", script)};
    auto file = std::make_unique<std::ifstream>(script);
    if (!*file) return {nullptr, fmt::format("--script {}: cannot open it", script)};
    return {std::move(file), {}};
}

// Whether there is anywhere to open a window: a display, or a video driver chosen outright
// (SDL_VIDEODRIVER=offscreen draws without one).
bool has_display() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

struct HostChoice {
    std::unique_ptr<tharvos::Host> host;
    tharvos::DesktopHost* desktop = nullptr;  // the same host, when it is the window
    std::string error;
};

// Only the desktop's window needs these.
#ifndef __EMSCRIPTEN__
// The UI's font: Debian's DejaVu Sans Bold covers Latin, Cyrillic and the Arabic presentation
// forms; Noto Sans is the fallback.
constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"};

std::string font_file() {
    std::error_code ignored;
    for (const char* file : kFontFiles)
        if (fs::exists(file, ignored)) return file;
    return kFontFiles[0];  // the renderer's error then names the file it wanted
}

// Resident memory in MB, from /proc/self/status; 0 where there is none.
double resident_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

void print_measure(const tharvos::DesktopHost& host, std::ostream& out) {
    const tharvos::FrameStats stats = host.stats();
    out << fmt::format(R"({{"frames": {}, "mean_ms": {:.3f}, "p99_ms": {:.3f}, "first_frame_ms": {:.1f}, "rss_mb": {:.1f}}})",
                       stats.frames, stats.mean_ms, stats.p99_ms, stats.first_frame_ms, resident_mb())
        << std::endl;
}

// The desktop's notification service, made only when the window opens, so a headless run never
// starts it. A browser has none.
std::function<std::unique_ptr<tharvos::Notifier>()> desktop_notifier() {
    return [] { return std::make_unique<tharvos::notify::DesktopNotifier>("Tharvos"); };
}
#endif  // the desktop's

// `start` is what the game does first with the engine; the window's host does it on its own
// worker, the others here once the engine is made.
HostChoice make_host(const tharvos::CommandLine& options, tharvos::EngineOptions engine_options,
                     std::optional<std::chrono::sys_seconds> fixed_clock,
                     const std::function<void(tharvos::Engine&)>& start) {
    HostChoice choice;
    if (options.headless) {
        choice.host = std::make_unique<tharvos::HeadlessHost>(std::move(engine_options), fixed_clock);
        start(choice.host->engine());
        return choice;
    }
#ifdef __EMSCRIPTEN__  // the node program of the web build
    choice.error = "this build has no window: --headless runs without one";
    return choice;
#else
    tharvos::DesktopOptions desktop;
    // Scripts and pictures step fixed frames, so they show the same thing on every machine.
    desktop.fixed_step = options.script || options.screenshot;
    desktop.vsync = !options.measure;
    desktop.record_frames = options.measure.has_value();
    desktop.touch = options.touch;
    // Only a person closes an ad: under a script, a measurement or the bot ads close by themselves.
    desktop.person_plays = !desktop.fixed_step && !options.measure && !options.autoplay;
    if (options.window) std::tie(desktop.width, desktop.height) = *options.window;
    desktop.font_file = font_file();
    desktop.notifier = desktop_notifier();
    desktop.start_engine = start;
    auto host = tharvos::DesktopHost::open(std::move(engine_options), fixed_clock, desktop, choice.error);
    choice.desktop = host.get();
    choice.host = std::move(host);
    return choice;
#endif
}


int run(const tharvos::CommandLine& options, const fs::path& exe_dir) {
    const auto assets = tharvos::find_assets(options.assets_dir, exe_dir);
    if (!assets.error.empty()) return fail(kFailed, assets.error);
    ScriptSource script;
    if (options.script) {
        script = open_script(*options.script);
        if (!script.error.empty()) return fail(kBadUsage, script.error);
    }

    const fs::path data_dir = options.data_dir ? fs::path(*options.data_dir) : fs::path(tharvos::default_data_dir());
    // A folder that cannot be made is no reason not to play: the store says so in the log and
    // keeps this run's progress in memory.
    std::error_code ignored;
    fs::create_directories(data_dir, ignored);

    tharvos::EngineOptions engine_options;
    engine_options.assets_dir = assets.dir.string();
    engine_options.data_dir = data_dir.string();
    engine_options.seed = options.seed ? *options.seed : std::random_device{}();
    engine_options.echo_log = !options.quiet;
    engine_options.ads_off = options.ads_off;
    const uint64_t seed = engine_options.seed;
    // A seed or a script asks for a run that replays exactly, date-driven behaviour included.
    const auto fixed_clock =
        options.seed || options.script ? std::optional(tharvos::kReplayClockStart) : std::nullopt;
    if (!options.headless && !has_display())
        return fail(kNoDisplay, "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set, and "
                                "no SDL_VIDEODRIVER chosen); --headless runs without one");
    // --map and --stage choose the stage as the menu would, and go straight into it.
    const std::string first_scene = options.map ? std::string(tharvos::stage_choice::map_scene(*options.map))
                                                : engine_options.menu_scene;
    // The first scene needs nothing of the engine to be read, so it is read while the host
    // opens (the window's GL driver alone takes a good while). A scene that cannot be read is
    // read again by its load, which says what is wrong.
    auto first_scene_read = std::async(kReadAside, [dir = engine_options.assets_dir, first_scene] {
        std::string error;
        return tharvos::load_scene(dir, first_scene, error);
    });
    std::string load_error;
    const auto start = [&](tharvos::Engine& engine) {
        // The seed and a fixed clock are in the log so any run can be replayed with --seed.
        engine.log().write(fmt::format("Seed {}", seed));
        if (fixed_clock) engine.log().write(fmt::format("Device clock fixed at {}", tharvos::format_utc(*fixed_clock)));
        if (options.ads_off) engine.log().write("No ad network can be reached this run (--ads off)");
        if (options.map) {
            tharvos::MenuManager::CheckMap = *options.map;
            tharvos::MenuManager::Checkstage = *options.stage;
        }
        engine.adopt_scene(first_scene, first_scene_read.get());
        load_error = engine.load_now(first_scene);
    };
    HostChoice choice = make_host(options, std::move(engine_options), fixed_clock, start);
    if (!choice.host) return fail(kFailed, choice.error);
    tharvos::Host* host = choice.host.get();
    if (!load_error.empty())
        // The log has already put the line on stderr unless it was told to keep quiet.
        return options.quiet ? fail(kFailed, load_error) : kFailed;
    if (options.script) {
        tharvos::QaDriver driver(*host, std::cout, std::cerr);
        const int code = script.file ? driver.run(*script.file, *options.script) : driver.run(std::cin, "-");
        if (code != 0 || !options.screenshot) return code;
    }
#ifndef __EMSCRIPTEN__
    if (options.screenshot) {
        choice.desktop->run_seconds(options.after.value_or(1.0));
        const std::string error = choice.desktop->screenshot(*options.screenshot);
        return error.empty() ? 0 : fail(kFailed, error);
    }
    if (options.measure) {
        choice.desktop->run_seconds(*options.measure);
        // A frame time needs two frames, however slow the machine.
        while (choice.desktop->stats().frames < 2 && !host->engine().quitting()) choice.desktop->run_frames(1);
        print_measure(*choice.desktop, std::cout);
        return 0;
    }
#endif
    if (options.autoplay) return tharvos::run_autoplay(*host, options.frames, options.map.has_value());
    if (options.frames) host->run_frames(*options.frames);
    else host->run_until_quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = tharvos::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return fail(kBadUsage, parsed.error);
    if (parsed.options.help) {
        std::cout << tharvos::command_line_help();
        return 0;
    }
    try {
        return run(parsed.options, tharvos::executable_dir(argv[0]));
    } catch (const std::exception& e) {
        // Game code is not meant to throw; if it does, end with a line rather than an abort.
        return fail(kFailed, fmt::format("stopped: {}", e.what()));
    }
}
