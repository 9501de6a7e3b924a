#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/host/desktop_host.hpp"
#include "support/temp_game.hpp"

namespace tharvos::testing {

// A font every machine that runs the window tests has.
inline constexpr const char* kWindowFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The window tests' game window: offscreen, silent, on fixed steps and the replay clock, so a
// frame is the same on every run. `options` carries a test's own services; the window's GL
// context is current once it is open.
inline std::unique_ptr<DesktopHost> open_offscreen_window(const std::string& assets_dir, const std::string& data_dir,
                                                          std::string& error, DesktopOptions options = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineOptions engine;
    engine.assets_dir = assets_dir;
    engine.data_dir = data_dir;
    engine.echo_log = false;
    options.fixed_step = true;
    options.font_file = kWindowFont;
    return DesktopHost::open(engine, kReplayClockStart, options, error);
}

// A test with the game's window open on the game's own assets and an empty data folder; `Base`
// is ::testing::Test or a TestWithParam.
template <class Base>
class WithOffscreenWindow : public Base {
protected:
    void SetUp() override {
        std::string error;
        host = open_offscreen_window(THARVOS_ASSETS_DIR, dir.path().string(), error);
        ASSERT_NE(host, nullptr) << error;
    }

    TempDir dir;
    std::unique_ptr<DesktopHost> host;  // its GL context is current
};

}  // namespace tharvos::testing
