// tharvos: starts the game on the menu scene. Until the desktop window exists every run is
// headless; with --script the QA driver plays it.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include <fmt/format.h>

#include "app/command_line.hpp"
#include "engine/host/headless_host.hpp"
#include "app/qa_driver.hpp"
#include "engine/engine.hpp"
#include "engine/store/store.hpp"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

int fail(int code, const std::string& line) {
    std::cerr << "tharvos: " << line << std::endl;
    return code;
}

int run_script(tharvos::Engine& engine, const std::string& script) {
    tharvos::QaDriver driver(engine, std::cout, std::cerr);
    if (script == "-") return driver.run(std::cin, "-");
    std::ifstream file(script);
    if (!file) return fail(kBadUsage, fmt::format("--script {}: cannot open it", script));
    return driver.run(file, script);
}

int run(const tharvos::CommandLine& options) {
    namespace fs = std::filesystem;
    const fs::path data_dir = options.data_dir ? fs::path(*options.data_dir) : fs::path(tharvos::default_data_dir());
    // A folder that cannot be made is no reason not to play: the store says so in the log and
    // keeps this run's progress in memory.
    std::error_code ignored;
    fs::create_directories(data_dir, ignored);

    tharvos::EngineOptions engine_options;
    engine_options.assets_dir = options.assets_dir;
    engine_options.data_dir = data_dir.string();
    engine_options.seed = options.seed ? *options.seed : std::random_device{}();
    engine_options.echo_log = !options.quiet;
    tharvos::Engine engine(engine_options);
    // The seed is in the log so any run can be replayed with --seed.
    engine.log().write(fmt::format("Seed {}", engine_options.seed));

    if (auto load_error = engine.load_now(engine_options.menu_scene); !load_error.empty())
        return fail(kFailed, load_error);
    if (options.script) return run_script(engine, *options.script);
    tharvos::HeadlessHost host(engine);
    if (options.frames) host.run_frames(*options.frames);
    else host.run_until_quit();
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
        return run(parsed.options);
    } catch (const std::exception& e) {
        // Game code is not meant to throw; if it does, end with a line rather than an abort.
        return fail(kFailed, fmt::format("stopped: {}", e.what()));
    }
}
