#include "engine/host/window_host.hpp"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <utility>
#include <fmt/format.h>
#include <thread>

#include "engine/audio/device_sound.hpp"
#include "engine/engine.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/host/pointer_capture.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/png_file.hpp"
#include "engine/render/text_pictures.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/ad_cards.hpp"

// Sections: the device's services · key names · opening the window · the event pump ·
// frames, drawing and the measurement.

namespace tharvos {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A frame longer than this (a stall, a breakpoint) counts as this long, so the game never
// jumps ahead by seconds at once.
constexpr double kLongestFrameSeconds = 0.25;
constexpr int kBackgroundWaitMs = 100;
// The screen's refresh rate when the display does not say.
constexpr int kDefaultRefreshHz = 60;
// A swap that returns this much before the next refresh did not wait for it.
constexpr auto kPacingSlack = std::chrono::milliseconds(1);

class SdlUrlOpener final : public UrlOpener {
protected:
    void hand_to_device(const std::string& url) override { SDL_OpenURL(url.c_str()); }
};

// The physical key names (engine/input/physical_inputs.cpp) for SDL's scancodes.
const std::array<const char*, SDL_NUM_SCANCODES>& key_names() {
    static const auto table = [] {
        std::array<const char*, SDL_NUM_SCANCODES> names{};
        static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                               "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (int i = 0; i < 26; ++i) names[SDL_SCANCODE_A + i] = kLetters[i];
        static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        for (int i = 0; i < 10; ++i) names[SDL_SCANCODE_1 + i] = kDigits[i];
        static const char* const kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i) names[SDL_SCANCODE_F1 + i] = kF[i];
        const std::pair<SDL_Scancode, const char*> named[] = {
            {SDL_SCANCODE_UP, "Up"}, {SDL_SCANCODE_DOWN, "Down"}, {SDL_SCANCODE_LEFT, "Left"},
            {SDL_SCANCODE_RIGHT, "Right"}, {SDL_SCANCODE_SPACE, "Space"}, {SDL_SCANCODE_RETURN, "Enter"},
            {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
            {SDL_SCANCODE_DELETE, "Delete"}, {SDL_SCANCODE_INSERT, "Insert"}, {SDL_SCANCODE_HOME, "Home"},
            {SDL_SCANCODE_END, "End"}, {SDL_SCANCODE_PAGEUP, "Page Up"}, {SDL_SCANCODE_PAGEDOWN, "Page Down"},
            {SDL_SCANCODE_LSHIFT, "Left Shift"}, {SDL_SCANCODE_RSHIFT, "Right Shift"},
            {SDL_SCANCODE_LCTRL, "Left Ctrl"}, {SDL_SCANCODE_RCTRL, "Right Ctrl"}, {SDL_SCANCODE_LALT, "Left Alt"},
            {SDL_SCANCODE_RALT, "Right Alt"}, {SDL_SCANCODE_MINUS, "Minus"}, {SDL_SCANCODE_EQUALS, "Equals"},
            {SDL_SCANCODE_COMMA, "Comma"}, {SDL_SCANCODE_PERIOD, "Period"}, {SDL_SCANCODE_SLASH, "Slash"},
            {SDL_SCANCODE_SEMICOLON, "Semicolon"}, {SDL_SCANCODE_APOSTROPHE, "Quote"},
            {SDL_SCANCODE_LEFTBRACKET, "Left Bracket"}, {SDL_SCANCODE_RIGHTBRACKET, "Right Bracket"},
            {SDL_SCANCODE_BACKSLASH, "Backslash"}, {SDL_SCANCODE_GRAVE, "Backquote"}};
        for (const auto& [code, name] : named) names[code] = name;
        return names;
    }();
    return table;
}

const char* mouse_button_name(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return "Mouse Left";
        case SDL_BUTTON_RIGHT: return "Mouse Right";
        case SDL_BUTTON_MIDDLE: return "Mouse Middle";
        default: return nullptr;
    }
}

constexpr int64_t kMouseFinger = 0;

}  // namespace

// The desktop's forms of the device's services: addresses open in the browser, sounds play on
// the sound device, notifications go to the desktop's notifier when the app gave one; the
// clock and the ads as headless. Where a person plays, a full-screen ad stays until they close
// it; under a script, a screenshot, the bot or a measurement ads close by themselves, as headless.
class DesktopServices {
public:
    DesktopServices(std::optional<std::chrono::sys_seconds> fixed_clock, bool person_plays,
                    std::unique_ptr<Notifier> notifier)
        : headless_(fixed_clock,
                    person_plays ? AdNetworks::Screen::ClosedByPlayer : AdNetworks::Screen::ClosesByItself),
          notifier_(std::move(notifier)) {}
    Services services() {
        Services base = headless_.services();
        return {urls_, base.clock, notifier_ ? *notifier_ : base.notifications, base.ads, sound_};
    }
    DeviceSound& sound() { return sound_; }

private:
    HeadlessServices headless_;
    SdlUrlOpener urls_;
    DeviceSound sound_;
    std::unique_ptr<Notifier> notifier_;
};

WindowHost::WindowHost(DesktopOptions options) : options_(std::move(options)) {}

std::unique_ptr<WindowHost> WindowHost::open(EngineOptions engine_options,
                                               std::optional<std::chrono::sys_seconds> fixed_clock,
                                               DesktopOptions options, std::string& error) {
    std::unique_ptr<WindowHost> host(new WindowHost(std::move(options)));
    host->services_ = std::make_unique<DesktopServices>(
        fixed_clock, host->options_.person_plays, host->options_.notifier ? host->options_.notifier() : nullptr);
    // The engine needs nothing of the window, and its store waits on the disk (a first run makes
    // it and syncs it there): it is made and started (its first scene loaded) on a worker while
    // the GL driver loads. On a failure below it is waited for and goes before the host.
    // The first frame's texts are rendered there too (SDL2_ttf needs no GL), so that frame only
    // hands them to the GL; the renderer takes them over once the worker is done.
    auto texts = std::make_unique<TextPictures>(host->options_.font_file);
    auto engine = std::async(std::launch::async, [&engine_options, services = host->services_->services(),
                                                   start = std::move(host->options_.start_engine), texts = texts.get(),
                                                   width = host->options_.width, height = host->options_.height,
                                                   touch = host->options_.touch] {
        auto made = std::make_unique<Engine>(std::move(engine_options), services);
        made->ui().set_touch_layout(touch);
        if (start) start(*made);
        if (texts->error().empty()) GlRenderer::prepare_texts(*made, width, height, *texts);
        return made;
    });
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    host->screen_.window = SDL_CreateWindow("Tharvos", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            host->options_.width, host->options_.height,
                                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!host->screen_.window) {
        error = fmt::format("window: {}", SDL_GetError());
        return nullptr;
    }
    host->screen_.context = SDL_GL_CreateContext(host->screen_.window);
    if (!host->screen_.context) {
        error = fmt::format("window: no OpenGL 3.3 context: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(host->options_.vsync ? 1 : 0);
    SDL_DisplayMode mode{};
    const int refresh_hz = SDL_GetWindowDisplayMode(host->screen_.window, &mode) == 0 && mode.refresh_rate > 0
                               ? mode.refresh_rate : kDefaultRefreshHz;
    host->refresh_interval_ = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / refresh_hz));
    host->engine_ = engine.get();
    host->renderer_ = std::make_unique<GlRenderer>("#version 330 core", std::move(texts));
    if (!host->renderer_->error().empty()) {
        error = host->renderer_->error();
        return nullptr;
    }
    host->fit_canvas();
    host->last_frame_ = SteadyClock::now();
    return host;
}

WindowHost::~WindowHost() = default;

void WindowHost::fit_canvas() {
    SDL_GL_GetDrawableSize(screen_.window, &pixel_width_, &pixel_height_);
    SDL_GetWindowSize(screen_.window, &window_width_, &window_height_);
    engine_->canvas().set_screen(pixel_width_, pixel_height_);
}

float WindowHost::to_pixels_x(float x) const { return x * static_cast<float>(pixel_width_) / std::max(1, window_width_); }
float WindowHost::to_pixels_y(float y) const { return y * static_cast<float>(pixel_height_) / std::max(1, window_height_); }

void WindowHost::toggle_full_screen() {
    const bool full = (SDL_GetWindowFlags(screen_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(screen_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    fit_canvas();
}

void WindowHost::handle_window_event(const void* raw) {
    const auto& event = *static_cast<const SDL_WindowEvent*>(raw);
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: engine_->set_background(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            engine_->set_background(false);
            exposed_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED: exposed_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: fit_canvas(); break;
        case SDL_WINDOWEVENT_CLOSE: engine_->quit(); break;
        default: break;
    }
}

void WindowHost::handle_key(int scancode, bool down, bool repeat) {
    if (scancode == SDL_SCANCODE_F11) {
        if (down && !repeat) toggle_full_screen();
        return;
    }
    const char* name = scancode >= 0 && scancode < SDL_NUM_SCANCODES ? key_names()[static_cast<std::size_t>(scancode)] : nullptr;
    if (!name || repeat) return;
    if (down) engine_->input().press_key(InputSource::Keyboard, name);
    else engine_->input().release_key(InputSource::Keyboard, name);
}

void WindowHost::handle_pointer_button(int button, bool down, float x, float y) {
    Input& input = engine_->input();
    if (captured_) {
        // Playing: the buttons are the gun's.
        if (const char* name = mouse_button_name(button)) {
            if (down) input.press_key(InputSource::Mouse, name);
            else input.release_key(InputSource::Mouse, name);
        }
        return;
    }
    if (button != SDL_BUTTON_LEFT) return;
    const Vec2 at{to_pixels_x(x), to_pixels_y(y)};
    if (take_ad_click(at, down)) return;
    const InputSource source = options_.touch ? InputSource::Touch : InputSource::Mouse;
    mouse_down_ = down;
    // The UI's buttons take the press first, then whoever reads pointers (the touch controls).
    if (down) {
        engine_->ui().pointer_down(0, at);
        input.pointer_down(source, kMouseFinger, at);
    } else {
        engine_->ui().pointer_up(0, at);
        input.pointer_up(source, kMouseFinger);
    }
}

// A full-screen ad waiting for the player takes every press; its close control closes it.
// Releases go on as usual, so a finger that was down before the ad came up lets go.
bool WindowHost::take_ad_click(Vec2 at, bool down) {
    AdNetworks& ads = engine_->ads();
    if (!down || ads.screen() != AdNetworks::Screen::ClosedByPlayer) return false;
    const CanvasScaler& canvas = engine_->canvas();
    return click_ad_cards(ads, engine_->time().unscaled_now(), canvas.to_canvas(at), canvas.canvas());
}

void WindowHost::update_pointer_capture() {
    const bool wanted = !options_.touch && !engine_->in_background() && engine_->ads().on_screen().empty() &&
                        wants_pointer_captured(engine_->world());
    if (wanted == captured_) return;
    captured_ = wanted;
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
    if (wanted) {
        // A press that began over a panel ends there, not in the gun.
        if (mouse_down_) engine_->ui().pointer_up(0, {-1.0f, -1.0f});
        mouse_down_ = false;
    } else {
        for (const char* name : {"Mouse Left", "Mouse Right", "Mouse Middle"})
            engine_->input().release_key(InputSource::Mouse, name);
    }
}

void WindowHost::pump_events() {
    update_pointer_capture();
    SDL_Event event;
    // In the background nothing is drawn: wait for the window to come back rather than spin.
    // The event waited for is handled here, not pushed back: one pushed back can be lost, and
    // with it the window's return.
    bool waited = engine_->in_background() && SDL_WaitEventTimeout(&event, kBackgroundWaitMs);
    while (std::exchange(waited, false) || SDL_PollEvent(&event)) handle_event(&event);
}

void WindowHost::handle_event(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    Input& input = engine_->input();
    switch (event.type) {
        case SDL_QUIT: engine_->quit(); break;
        case SDL_WINDOWEVENT: handle_window_event(&event.window); break;
        case SDL_APP_WILLENTERBACKGROUND: engine_->set_background(true); break;
        case SDL_APP_DIDENTERFOREGROUND: engine_->set_background(false); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(event.key.keysym.scancode, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse_ = {to_pixels_x(static_cast<float>(event.motion.x)), to_pixels_y(static_cast<float>(event.motion.y))};
            if (captured_) {
                input.move_axis(InputSource::Mouse, "Mouse X", static_cast<float>(event.motion.xrel));
                input.move_axis(InputSource::Mouse, "Mouse Y", static_cast<float>(event.motion.yrel));
            } else if (mouse_down_) {
                input.pointer_move(options_.touch ? InputSource::Touch : InputSource::Mouse, kMouseFinger, mouse_);
            }
            break;
        case SDL_MOUSEWHEEL: input.move_axis(InputSource::Mouse, "Mouse Wheel", event.wheel.preciseY); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            handle_pointer_button(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                                  static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (!options_.touch) {  // a touch screen: the touch layout from now on
                options_.touch = true;
                engine_->ui().set_touch_layout(true);
            }
            const Vec2 at{event.tfinger.x * static_cast<float>(pixel_width_),
                          event.tfinger.y * static_cast<float>(pixel_height_)};
            const auto id = static_cast<int64_t>(event.tfinger.fingerId);
            const auto ui_id = static_cast<int32_t>(id & 0x7fffffff) + 1;  // 0 is the mouse's
            if (event.type != SDL_FINGERMOTION && take_ad_click(at, event.type == SDL_FINGERDOWN)) break;
            if (event.type == SDL_FINGERDOWN) {
                engine_->ui().pointer_down(ui_id, at);
                input.pointer_down(InputSource::Touch, id, at);
            } else if (event.type == SDL_FINGERUP) {
                engine_->ui().pointer_up(ui_id, at);
                input.pointer_up(InputSource::Touch, id);
            } else {
                input.pointer_move(InputSource::Touch, id, at);
            }
            break;
        }
        default: break;
    }
}

double WindowHost::frame_seconds() {
    if (options_.fixed_step) return HeadlessHost::kStepSeconds;
    const auto now = SteadyClock::now();
    const double seconds = std::chrono::duration<double>(now - last_frame_).count();
    last_frame_ = now;
    return std::clamp(seconds, 0.0, kLongestFrameSeconds);
}

void WindowHost::run_seconds(double seconds) {
    if (options_.fixed_step) {
        run_frames(HeadlessHost::frames_for(seconds));
        return;
    }
    const auto until = SteadyClock::now() + std::chrono::duration<double>(seconds);
    while (!engine_->quitting() && SteadyClock::now() < until) run_frame();
}

void WindowHost::draw() {
    if (engine_->in_background()) return;
    PointerLook look;
    if (!captured_ && mouse_.x >= 0.0f) {
        look.hovered = engine_->ui().button_at(mouse_);
        look.pressed = mouse_down_;
    }
    // On screen at the screen's pace, a frame that would look as the last one is not drawn
    // again (unless the window lost its picture); measured and scripted frames always are.
    if (paced() && !exposed_) {
        drawn_ = renderer_->draw_if_changed(*engine_, pixel_width_, pixel_height_, look);
    } else {
        renderer_->draw(*engine_, pixel_width_, pixel_height_, look);
        drawn_ = true;
    }
    exposed_ = false;
    // Programs are built as frames first need them: one that fails says so once, in the log.
    if (!renderer_error_logged_ && !renderer_->error().empty()) {
        engine_->log().write("window: " + renderer_->error());
        renderer_error_logged_ = true;
    }
}

bool WindowHost::paced() const { return options_.vsync && !options_.fixed_step; }

void WindowHost::present() {
    if (engine_->in_background()) return;
    if (drawn_) {
        renderer_->end_frame();
        SDL_GL_SwapWindow(screen_.window);
        // A software GL draws a frame on its own threads after the swap has returned (and an
        // offscreen swap shows nothing): the first frame is there once all its pixels are.
        if (!first_frame_done_) glFinish();
    }
    if (paced()) wait_for_refresh();
    if (!drawn_) return;
    const auto now = SteadyClock::now();
    if (!first_frame_done_) {
        first_frame_done_ = true;
        // The first frame waited for nothing it does not show: the sound device opens now, and
        // the world's programs are built while the player reads the menu.
        services_->sound().open_in_background();
        renderer_->prepare_world_programs(engine_->quality().current());
        first_frame_ms_ = std::chrono::duration<double, std::milli>(now - DesktopHost::process_start()).count();
    } else if (options_.record_frames) {
        frame_ms_.push_back(static_cast<float>(std::chrono::duration<double, std::milli>(now - last_present_).count()));
    }
    last_present_ = now;
}

// Where the swap does not wait for the screen (offscreen, a driver that ignores the swap
// interval, or a frame not drawn again), the loop would run as fast as it can and burn a core
// on frames nobody sees: sleep out the rest of the refresh instead. A swap that did wait is
// already there.
void WindowHost::wait_for_refresh() {
    const auto due = last_refresh_ + refresh_interval_;
    if (SteadyClock::now() + kPacingSlack < due) std::this_thread::sleep_until(due);
    last_refresh_ = SteadyClock::now();
}

FrameStats WindowHost::stats() const {
    FrameStats stats;
    stats.frames = frame_ms_.size() + (first_frame_done_ ? 1 : 0);  // the first has no time before it
    stats.first_frame_ms = first_frame_ms_;
    if (frame_ms_.empty()) return stats;
    double sum = 0.0;
    for (const float ms : frame_ms_) sum += ms;
    stats.mean_ms = sum / static_cast<double>(frame_ms_.size());
    std::vector<float> sorted = frame_ms_;
    const auto p99 = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(p99), sorted.end());
    stats.p99_ms = sorted[p99];
    return stats;
}

std::string WindowHost::screenshot(const std::string& path) const {
    // Drawn again as it stands: the back buffer of a presented frame is gone.
    PointerLook none;
    renderer_->draw(*engine_, pixel_width_, pixel_height_, none);
    return write_png(path, pixel_width_, pixel_height_, renderer_->read_pixels(pixel_width_, pixel_height_));
}

}  // namespace tharvos

// The window module's entry (DesktopHost::open opens the module and calls it).
extern "C" tharvos::DesktopHost* tharvos_open_window(tharvos::EngineOptions& engine_options,
                                                     std::optional<std::chrono::sys_seconds> fixed_clock,
                                                     tharvos::DesktopOptions& options, std::string& error) {
    return tharvos::WindowHost::open(std::move(engine_options), fixed_clock, std::move(options), error).release();
}
