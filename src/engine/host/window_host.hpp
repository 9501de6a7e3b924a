#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/host/desktop_host.hpp"
#include "engine/host/gl_window.hpp"

namespace tharvos {

class DesktopServices;
class GlRenderer;

// The desktop host's window, as DesktopHost describes it: the window module's code
// (libtharvos_window.so), which DesktopHost::open opens.
class WindowHost final : public DesktopHost {
public:
    // Null, with `error` set to one line, when no window or GL context can be had.
    static std::unique_ptr<WindowHost> open(EngineOptions engine_options,
                                            std::optional<std::chrono::sys_seconds> fixed_clock,
                                            DesktopOptions options, std::string& error);
    ~WindowHost() override;

    Engine& engine() override { return *engine_; }
    void run_seconds(double seconds) override;

    std::string screenshot(const std::string& path) const override;
    int pixel_width() const override { return pixel_width_; }
    int pixel_height() const override { return pixel_height_; }
    FrameStats stats() const override;

protected:
    void pump_events() override;
    double frame_seconds() override;
    void draw() override;
    void present() override;

private:
    explicit WindowHost(DesktopOptions options);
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
    bool renderer_error_logged_ = false;
    std::vector<float> frame_ms_;
    double first_frame_ms_ = 0.0;
};

}  // namespace tharvos
