#include "engine/host/web_host.hpp"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <fmt/format.h>

#include "engine/audio/mixer_output.hpp"
#include "engine/engine.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/looks.hpp"
#include "engine/render/text_pictures.hpp"
#include "engine/services/services.hpp"
#include "engine/store/store.hpp"

// Sections: the page's side (JavaScript) · the device's services · opening · the event pump ·
// frames.

namespace tharvos {

namespace {

// --- the page's side ---------------------------------------------------------------------------

// A new tab that cannot reach back into the game's page.
EM_JS(void, open_in_new_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

// Browsers keep a page's sound suspended until the player touches it. SDL resumes on a touch's
// start, which is not yet a gesture that allows sound in every browser: its end and a click
// are, so those resume the sound too.
EM_JS(void, start_sound_on_first_touch, (), {
    const resume = function() {
        const sound = Module["SDL2"] && Module["SDL2"].audioContext;
        if (sound && sound.state === "suspended") sound.resume();
    };
    for (const kind of ["touchend", "pointerup", "click", "keydown"])
        document.addEventListener(kind, resume, {capture : true, passive : true});
});

EM_JS(void, set_sound_suspended, (int suspended), {
    const sound = Module["SDL2"] && Module["SDL2"].audioContext;
    if (!sound) return;
    if (suspended) sound.suspend();
    else sound.resume();
});

// Copies the saved progress to the browser's storage (web/saves.js).
EM_JS(void, copy_saves_to_browser, (), {
    if (Module["tharvosSaves"]) Module["tharvosSaves"].request();
});

// A moment of the page's start on its timeline, for the browser's tools and the page's benchmark
// (bench/web_page.mjs): "tharvos: main", "engine open", "screen asked", "screen open", "first
// frame".
EM_JS(void, mark_start, (const char* moment), { performance.mark("tharvos: " + UTF8ToString(moment)); });

// The canvas's WebGL2 context, which SDL then takes over (web/gl_context.js).
EM_JS(void, make_game_context, (), {
    if (Module["makeGameContext"]) Module["makeGameContext"]();
});

// What the page and its tests wait for: the first frame of the game is on the canvas.
EM_JS(void, signal_first_frame, (), {
    window.tharvosReady = true;
    window.tharvosFirstFrameMs = performance.now();
    performance.mark("tharvos: first frame");
    console.log("Tharvos: first frame drawn");
    if (Module["onFirstFrame"]) Module["onFirstFrame"]();
});

// A page cannot close itself: the page says the game has ended instead.
EM_JS(void, signal_quit, (), {
    if (Module["onQuit"]) Module["onQuit"]();
});

constexpr const char* kCanvas = "#canvas";
// The most pixels the canvas has in play (the player's gun out): a phone's screen at its
// device pixel ratio has far more (2.5 million at 412 × 915 CSS pixels and 2.6), and a
// software GL pays for every one of them each frame. In play the browser stretches the canvas
// over the page, the world fills it and the HUD is small and bold; the menus, all text and
// still, are drawn at the device's own pixels.
constexpr double kPlayPixels = 700'000.0;
constexpr double kLongestFrameSeconds = 0.25;  // a stall never jumps the game ahead by seconds
constexpr int64_t kMousePointer = -1;          // the browser numbers fingers from 0
constexpr int32_t kMouseUiPointer = 0;

}  // namespace

// --- the device's services ---------------------------------------------------------------------

// The page's forms of the device's services: addresses open in a new tab, sounds play on the
// page's sound device; the clock, notifications and ads as headless, as on the desktop, with a
// full-screen ad staying until the player closes it.
class WebServices {
public:
    WebServices() : headless_(std::nullopt, AdNetworks::Screen::ClosedByPlayer) {}
    Services services() {
        Services base = headless_.services();
        return {urls_, base.clock, base.notifications, base.ads, sound_};
    }
    void open_sound() { sound_.open(); }

private:
    class TabUrlOpener final : public UrlOpener {
    protected:
        void hand_to_device(const std::string& url) override { open_in_new_tab(url.c_str()); }
    };
    // The page's sound device, opened once the first frame is up: opening it (the browser's
    // audio, every sound made) takes a good part of a second on a phone, and the page is silent
    // until the player's first touch anyway. Sounds before that are dropped.
    class PageSound final : public SoundOutput {
    public:
        void open() {
            if (!mixer_) mixer_ = std::make_unique<MixerOutput>();
        }

    protected:
        void play_on_device(std::span<const PlayedSound> sounds, float volume) override {
            if (mixer_) mixer_->play(sounds, volume);
        }

    private:
        std::unique_ptr<MixerOutput> mixer_;
    };
    HeadlessServices headless_;
    TabUrlOpener urls_;
    PageSound sound_;
};

// --- opening -----------------------------------------------------------------------------------

// The engine opens first, with no screen: the browser's GPU side is still starting up for the
// first few hundred milliseconds of a page, and asking it for a GL context stops the page's own
// thread until it is ready. The page thread's own work goes first (the game's download and
// compile, the engine, the first scene), the context after it (open_screen).
std::unique_ptr<WebHost> WebHost::open(EngineOptions engine_options, std::string& error) {
    mark_start("main");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("page: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<WebHost> host(new WebHost());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    host->screen_.window = SDL_CreateWindow("Tharvos", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720,
                                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!host->screen_.window) {
        error = fmt::format("page: {}", SDL_GetError());
        return nullptr;
    }
    host->services_ = std::make_unique<WebServices>();
    host->engine_ = std::make_unique<Engine>(std::move(engine_options), host->services_->services());
    host->engine_->ui().set_touch_layout(true);
    // The store may have made its file, or moved a damaged one aside, while it opened.
    host->engine_->store().set_on_commit(copy_saves_to_browser);
    copy_saves_to_browser();
    start_sound_on_first_touch();

    WebHost* self = host.get();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, false,
                                   [](int, const EmscriptenUiEvent*, void* user) -> EM_BOOL {
                                       static_cast<WebHost*>(user)->fit_canvas();
                                       return EM_FALSE;
                                   });
    emscripten_set_visibilitychange_callback(self, false,
                                             [](int, const EmscriptenVisibilityChangeEvent* event, void* user) -> EM_BOOL {
                                                 static_cast<WebHost*>(user)->set_hidden(event->hidden != 0);
                                                 return EM_FALSE;
                                             });
    host->fit_canvas();
    mark_start("engine open");
    return host;
}

bool WebHost::open_screen(const std::string& font_file, std::string& error) {
    mark_start("screen asked");
    make_game_context();
    screen_.context = SDL_GL_CreateContext(screen_.window);
    if (!screen_.context) {
        error = fmt::format("page: no WebGL2 context: {}", SDL_GetError());
        return false;
    }
    // The browser builds the shaders in its GPU process while the first frame's texts are
    // rendered here (they need no GL): asking whether the shaders built waits for them.
    auto texts = std::make_unique<TextPictures>(font_file);
    TextPictures& first_texts = *texts;
    renderer_ = std::make_unique<GlRenderer>("#version 300 es", std::move(texts));
    renderer_->build_ui_programs(*engine_, pixel_width_, pixel_height_);
    if (first_texts.error().empty()) GlRenderer::prepare_texts(*engine_, pixel_width_, pixel_height_, first_texts);
    if (!renderer_->error().empty()) {
        error = renderer_->error();
        return false;
    }
    last_frame_ms_ = emscripten_get_now();
    mark_start("screen open");
    return true;
}

WebHost::~WebHost() = default;

// The canvas's drawing buffer: its size on the page (the page's stylesheet makes that the
// whole page) times the device pixel ratio, at most kPlayPixels in play.
void WebHost::fit_canvas() {
    double css_width = 0.0, css_height = 0.0;
    emscripten_get_element_css_size(kCanvas, &css_width, &css_height);
    double ratio = emscripten_get_device_pixel_ratio();
    if (const double device_pixels = css_width * css_height * ratio * ratio; in_play_ && device_pixels > kPlayPixels)
        ratio *= std::sqrt(kPlayPixels / device_pixels);
    pixel_width_ = std::max(1, static_cast<int>(std::lround(css_width * ratio)));
    pixel_height_ = std::max(1, static_cast<int>(std::lround(css_height * ratio)));
    // Setting the size makes the drawing buffer again even when it stays the same (SDL has
    // set it already when the window opened): a tenth of a second on a phone's screen.
    int width_now = 0, height_now = 0;
    emscripten_get_canvas_element_size(kCanvas, &width_now, &height_now);
    if (width_now != pixel_width_ || height_now != pixel_height_)
        emscripten_set_canvas_element_size(kCanvas, pixel_width_, pixel_height_);
    engine_->canvas().set_screen(pixel_width_, pixel_height_);
}

// The page hidden (another tab, the phone locked) is the game in the background, at once: the
// browser runs no frames for a hidden page, so waiting for the next one would be too late.
void WebHost::set_hidden(bool hidden) {
    engine_->set_background(hidden);
    set_sound_suspended(hidden ? 1 : 0);
    // The time away is no frame time.
    if (!hidden) last_frame_ms_ = emscripten_get_now();
}

void WebHost::run_in_browser(std::unique_ptr<WebHost> host) {
    static std::unique_ptr<WebHost> running;
    running = std::move(host);
    emscripten_set_main_loop_arg(
        [](void* user) {
            auto* self = static_cast<WebHost*>(user);
            try {
                self->run_frame();
            } catch (const std::exception& e) {
                // Game code is not meant to throw; if it does, stop with a line, not a broken loop.
                self->engine().log().write(fmt::format("stopped: {}", e.what()));
                emscripten_cancel_main_loop();
                return;
            }
            if (self->engine().quitting()) {
                emscripten_cancel_main_loop();
                signal_quit();
            }
        },
        running.get(), 0, 1);
}

// --- the event pump ----------------------------------------------------------------------------

void WebHost::finger(uint32_t type, int64_t id, Vec2 at) {
    Input& input = engine_->input();
    const auto ui_id = static_cast<int32_t>(id & 0x7fffffff) + 1;  // 0 is the mouse's
    // The UI's buttons take the press first, then whoever reads pointers (the touch controls).
    if (type == SDL_FINGERDOWN) {
        engine_->ui().pointer_down(ui_id, at);
        input.pointer_down(InputSource::Touch, id, at);
    } else if (type == SDL_FINGERUP) {
        engine_->ui().pointer_up(ui_id, at);
        input.pointer_up(InputSource::Touch, id);
    } else {
        input.pointer_move(InputSource::Touch, id, at);
    }
}

// A mouse (a desktop browser) is one more finger.
void WebHost::mouse_button(bool down, Vec2 at) {
    mouse_down_ = down;
    if (down) {
        engine_->ui().pointer_down(kMouseUiPointer, at);
        engine_->input().pointer_down(InputSource::Touch, kMousePointer, at);
    } else {
        engine_->ui().pointer_up(kMouseUiPointer, at);
        engine_->input().pointer_up(InputSource::Touch, kMousePointer);
    }
}

void WebHost::pump_events() {
    int window_width = 1, window_height = 1;
    SDL_GetWindowSize(screen_.window, &window_width, &window_height);
    // The mouse comes in the page's units, fingers as fractions of the canvas.
    const auto mouse_at = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * static_cast<float>(pixel_width_) / static_cast<float>(std::max(1, window_width)),
                    static_cast<float>(y) * static_cast<float>(pixel_height_) / static_cast<float>(std::max(1, window_height))};
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: engine_->quit(); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
                finger(event.type, static_cast<int64_t>(event.tfinger.fingerId),
                       {event.tfinger.x * static_cast<float>(pixel_width_), event.tfinger.y * static_cast<float>(pixel_height_)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches come as fingers; SDL's mouse copies of them are dropped.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                mouse_button(event.type == SDL_MOUSEBUTTONDOWN, mouse_at(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
                engine_->input().pointer_move(InputSource::Touch, kMousePointer, mouse_at(event.motion.x, event.motion.y));
                break;
            default: break;
        }
    }
}

// --- frames ------------------------------------------------------------------------------------

double WebHost::frame_seconds() {
    if (fixed_step_) return HeadlessHost::kStepSeconds;
    const double now = emscripten_get_now();
    const double seconds = (now - last_frame_ms_) / 1000.0;
    last_frame_ms_ = now;
    return std::clamp(seconds, 0.0, kLongestFrameSeconds);
}

void WebHost::run_seconds(double seconds) {
    fixed_step_ = true;
    run_frames(HeadlessHost::frames_for(seconds));
    fixed_step_ = false;
    last_frame_ms_ = emscripten_get_now();
}

// A frame that would look just like the last one (the idle menu) draws nothing: the browser
// then keeps showing the last, and a phone's battery is spared.
void WebHost::draw() {
    if (engine_->in_background()) return;
    bool in_play = false;
    engine_->world().each_live<GunModel>([&in_play](const GunModel&) { in_play = true; });
    if (in_play != in_play_) {
        in_play_ = in_play;
        fit_canvas();
    }
    renderer_->draw_if_changed(*engine_, pixel_width_, pixel_height_, PointerLook{});
}

void WebHost::present() {
    // The browser shows the canvas when the frame's callback returns; the sound opens in the
    // next one, and the UI's other looks start building, for the frames that first show them.
    if (first_frame_done_) {
        services_->open_sound();
        renderer_->build_ui_programs();
    } else if (!engine_->in_background()) {
        first_frame_done_ = true;
        signal_first_frame();
    }
}

}  // namespace tharvos
