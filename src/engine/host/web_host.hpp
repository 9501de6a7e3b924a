#pragma once
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/host/gl_window.hpp"
#include "engine/host/host.hpp"


namespace tharvos {

class GlRenderer;
class WebServices;
struct EngineOptions;

// Runs the game in a browser page: SDL2 on the page's canvas, drawn with WebGL2 (OpenGL ES 3.0)
// by the same renderer as the desktop's. The browser calls a frame on every animation frame.
// The canvas fills the page at the device's pixel ratio (with fewer pixels in play, which the
// browser stretches) and follows its size; a hidden page sends the game to
// the background and showing it brings it back; the touch layout is on from the start, with
// every finger its own pointer and the mouse as one more; the sound device opens after the
// first frame, and sound starts with the first touch or click, as browsers allow; outside
// addresses open in a new tab.
//
// Saved progress: the page mounts the browser's storage at kDataDir and reads it in before the
// game starts (web/saves.js); after every store write the host asks for the files to be copied
// back (Store::set_on_commit).
class WebHost final : public Host {
public:
    static constexpr const char* kDataDir = "/data";

    // The host and its engine, without the screen yet: the caller loads the first scene, then
    // opens the screen. Null, with `error` set to one line, when SDL cannot start.
    static std::unique_ptr<WebHost> open(EngineOptions engine_options, std::string& error);
    // The canvas's WebGL2 context and the renderer, with the UI's font. False, with `error` set
    // to one line, when no context or font can be had.
    bool open_screen(const std::string& font_file, std::string& error);
    ~WebHost() override;

    // Hands the host, its screen open, to the browser's frame loop, a frame per animation frame for as long as
    // the page lives. Does not return.
    static void run_in_browser(std::unique_ptr<WebHost> host);

    Engine& engine() override { return *engine_; }
    // A browser cannot wait in a call: fixed 1/60 s frames, drawn but not shown.
    void run_seconds(double seconds) override;

protected:
    void pump_events() override;
    double frame_seconds() override;
    void draw() override;
    void present() override;

private:
    WebHost() = default;
    void fit_canvas();
    void set_hidden(bool hidden);
    void finger(uint32_t type, int64_t id, Vec2 at);
    void mouse_button(bool down, Vec2 at);

    // In the order they must go, last first: the engine, its services, the renderer, the window.
    GlWindow screen_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<WebServices> services_;
    std::unique_ptr<Engine> engine_;
    int pixel_width_ = 0, pixel_height_ = 0;
    bool mouse_down_ = false;
    double last_frame_ms_ = 0.0;
    bool first_frame_done_ = false;
    bool in_play_ = false;  // the player's gun was out in the last frame: the canvas has fewer pixels
    bool fixed_step_ = false;  // inside run_seconds
};

}  // namespace tharvos
