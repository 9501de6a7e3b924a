#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/host/gl_window.hpp"
#include "engine/host/host.hpp"


namespace tharvos {

class DesktopServices;
class GlRenderer;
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
};

// Frame times as the measurement reports them.
struct FrameStats {
    uint64_t frames = 0;
    double mean_ms = 0.0;
    double p99_ms = 0.0;
    double first_frame_ms = 0.0;  // from the process's start to the first frame presented
};

// Runs the game in an SDL2 window drawn with OpenGL 3.3 core (or, with SDL_VIDEODRIVER=
// offscreen, on Mesa's EGL without a display, drawing exactly the same). The window is
// resizable and high-DPI aware, F11 toggles full screen; the mouse is captured while playing
// and free over panels; minimising or hiding the window sends the game to the background and
// restoring it brings it back; closing it quits.
class DesktopHost final : public Host {
public:
    // Null, with `error` set to one line, when no window or GL context can be had.
    static std::unique_ptr<DesktopHost> open(EngineOptions engine_options,
                                             std::optional<std::chrono::sys_seconds> fixed_clock,
                                             DesktopOptions options, std::string& error);
    ~DesktopHost() override;

    Engine& engine() override { return *engine_; }
    void run_seconds(double seconds) override;

    // The last frame as drawn, written as a PNG; "" or one line saying what failed.
    std::string screenshot(const std::string& path) const;
    // The drawable's size in pixels.
    int pixel_width() const { return pixel_width_; }
    int pixel_height() const { return pixel_height_; }
    FrameStats stats() const;

protected:
    void pump_events() override;
    double frame_seconds() override;
    void draw() override;
    void present() override;

private:
    DesktopHost(DesktopOptions options);
    void handle_event(const void* event);
    void handle_window_event(const void* event);
    void handle_key(int scancode, bool down, bool repeat);
    void handle_pointer_button(int button, bool down, float x, float y);
    bool take_ad_click(Vec2 at, bool down);
    void update_pointer_capture();
    void fit_canvas();
    void toggle_full_screen();
    float to_pixels_x(float x) const;
    float to_pixels_y(float y) const;
    bool paced() const;
    void wait_for_refresh();

    DesktopOptions options_;
    // In the order they must go, last first: the engine, its services, the renderer, the window.
    GlWindow screen_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<DesktopServices> services_;
    std::unique_ptr<Engine> engine_;
    int pixel_width_ = 0, pixel_height_ = 0;
    int window_width_ = 0, window_height_ = 0;
    bool captured_ = false;
    bool mouse_down_ = false;
    Vec2 mouse_{-1.0f, -1.0f};  // in drawable pixels
    std::chrono::steady_clock::time_point last_frame_;
    std::chrono::steady_clock::time_point last_present_;
    std::chrono::steady_clock::duration refresh_interval_{};
    std::chrono::steady_clock::time_point last_refresh_;
    bool drawn_ = false;    // this frame was drawn (not the same picture as the last)
    bool exposed_ = true;   // the window lost its picture: draw the next frame whatever it shows
    bool first_frame_done_ = false;
    std::vector<float> frame_ms_;
    double first_frame_ms_ = 0.0;
};

}  // namespace tharvos
