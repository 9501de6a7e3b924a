#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/host/host.hpp"

namespace tharvos {

class Engine;
class Notifier;
struct EngineOptions;

struct DesktopOptions {
    // Frames step 1/60 s whatever time they take (scripts and screenshots replay exactly);
    // otherwise they step the real time that passed.
    bool fixed_step = false;
    bool vsync = true;
    // The touch layout, with the mouse as a finger; a touch screen turns it on by itself.
    bool touch = false;
    int width = 1280;  // the window's size in screen coordinates
    int height = 720;
    std::string font_file;
    bool record_frames = false;  // keep every frame's time, for stats()
    // Makes the desktop's notifier once the window is open; without one, notifications are
    // only recorded, as headless.
    std::function<std::unique_ptr<Notifier>()> notifier;
    // A person plays (no script, bot or measurement): full-screen ads wait for their close control.
    bool person_plays = false;
    // What the game does first with its engine (its first scene), done on the worker that makes
    // the engine while the window's GL driver loads; open() returns once it is done.
    std::function<void(Engine&)> start_engine;
};

// Frame times as the measurement reports them.
struct FrameStats {
    uint64_t frames = 0;
    double mean_ms = 0.0;
    double p99_ms = 0.0;
    double first_frame_ms = 0.0;  // from the process's start until the first frame is all drawn
};

// Runs the game in an SDL2 window drawn with OpenGL 3.3 core (or, with SDL_VIDEODRIVER=
// offscreen, on Mesa's EGL without a display, drawing exactly the same). The window is
// resizable and high-DPI aware, F11 toggles full screen; the mouse is captured while playing
// and free over panels; minimising or hiding the window sends the game to the background and
// restoring it brings it back; closing it quits. The window's code is the window module
// (engine/host/device_module.hpp; engine/host/window_host.hpp), opened here.
class DesktopHost : public Host {
public:
    // Null, with `error` set to one line, when no window or GL context can be had.
    static std::unique_ptr<DesktopHost> open(EngineOptions engine_options,
                                             std::optional<std::chrono::sys_seconds> fixed_clock,
                                             DesktopOptions options, std::string& error);

    // The last frame as drawn, written as a PNG; "" or one line saying what failed.
    virtual std::string screenshot(const std::string& path) const = 0;
    // The drawable's size in pixels.
    virtual int pixel_width() const = 0;
    virtual int pixel_height() const = 0;
    virtual FrameStats stats() const = 0;

    // When the process started (its exec, and the loading of the executable's libraries, are
    // after it); first_frame_ms counts from here.
    static std::chrono::steady_clock::time_point process_start();
};

}  // namespace tharvos
