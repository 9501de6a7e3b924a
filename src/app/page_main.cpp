// The game in a browser page (the web build's tharvos.html): the menu scene on the web host,
// with no command line (the page's address may ask for a stage, the bot and a seed: app/page_hooks.hpp).
// The page packages the assets at /assets and the UI's font at kFontFile,
// and has the saved progress read in from the browser's storage before main runs
// (web/saves.js); the log goes to the browser's console. window.tharvosState() gives the page's
// tests what the QA driver's `state` prints.
#include <emscripten.h>

#include <exception>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "app/page_hooks.hpp"
#include "app/state_snapshot.hpp"
#include "engine/engine.hpp"
#include "engine/host/web_host.hpp"

namespace {

tharvos::Engine* running_game = nullptr;

}  // namespace

// The game's state document, as compact JSON; valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tharvos_state_json() {
    static std::string printed;
    printed = running_game ? tharvos::print_json(tharvos::state_snapshot(*running_game), running_game->log()) : "null";
    return printed.c_str();
}

namespace {

EM_JS(void, expose_state, (), {
    window.tharvosState = function() { return JSON.parse(UTF8ToString(_tharvos_state_json())); };
});

constexpr const char* kAssetsDir = "/assets";
constexpr const char* kFontFile = "/fonts/ui.ttf";

int run_page() {
    tharvos::EngineOptions engine_options;
    engine_options.assets_dir = kAssetsDir;
    engine_options.data_dir = tharvos::WebHost::kDataDir;
    engine_options.log_file = false;
    std::string seed_complaint;
    engine_options.seed = tharvos::page_seed(seed_complaint);
    const uint64_t seed = engine_options.seed;
    std::string error;
    auto host = tharvos::WebHost::open(std::move(engine_options), error);
    if (!host) {
        std::cerr << "tharvos: " << error << std::endl;
        return 1;
    }
    tharvos::Engine& engine = host->engine();
    if (!seed_complaint.empty()) engine.log().write(seed_complaint);
    // The seed is in the log so a run can be replayed with ?seed= (or --seed on the desktop).
    engine.log().write(fmt::format("Seed {}", seed));
    // The log has the line already.
    if (!engine.load_now(tharvos::page_first_scene(*host)).empty()) return 1;
    // The screen opens last: until then the browser's GPU side is still starting up.
    if (!host->open_screen(kFontFile, error)) {
        std::cerr << "tharvos: " << error << std::endl;
        return 1;
    }
    running_game = &engine;
    expose_state();
    tharvos::apply_page_options(*host);
    tharvos::WebHost::run_in_browser(std::move(host));
    return 0;
}

}  // namespace

int main() {
    try {
        return run_page();
    } catch (const std::exception& e) {
        // Game code is not meant to throw; if it does, end with a line rather than an abort.
        std::cerr << "tharvos: stopped: " << e.what() << std::endl;
        return 1;
    }
}
