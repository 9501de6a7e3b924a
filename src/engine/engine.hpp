#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/asset_catalog.hpp"
#include "engine/core/frame_queue.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/effects.hpp"
#include "engine/render/quality.hpp"
#include "engine/scene/scene_desc.hpp"
#include "engine/services/clock.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/ui_events.hpp"

namespace tharvos {

class Store;

struct EngineOptions {
    std::string assets_dir;  // holds scenes/; main finds it next to the executable
    std::string data_dir;  // where the store and the log file live
    uint64_t seed = 0;
    bool echo_log = true;  // log lines also go to stderr
    bool log_file = true;  // and to tharvos.log in data_dir (the page keeps its lines in the console)
    std::string menu_scene = "MainMenu";
    bool ads_off = false;  // every ad network unreachable this run (--ads off)
};

// One running game: the world of objects and every service its behaviours use. A host runs it
// (engine/host/host.hpp), calling `step` once per frame.
class Engine {
public:
    // On the services the host hands in.
    Engine(EngineOptions options, Services services);
    // Without a host (tests, benchmarks): the headless services, the clock fixed at
    // kReplayClockStart.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Store& store() { return *store_; }
    Time& time() { return time_; }
    // The random stream of one consumer ("spawns", "scenery"); see RandomStreams.
    Random& random(std::string_view stream) { return random_.stream(stream); }
    Input& input() { return input_; }
    Clock& clock() { return clock_; }
    // The ad networks the SDKs reach (config/ads.json) and the local notifications, both the host's.
    AdNetworks& ads() { return services_.ads; }
    Notifier& notifications() { return services_.notifications; }
    // Where the sounds asked for go as each frame ends: the host's device, or a record headless.
    SoundOutput& sound_output() { return services_.sounds; }
    PhysicsWorld& physics() { return physics_; }
    Scheduler& scheduler() { return scheduler_; }
    World& world() { return world_; }
    // The screen's size, set by the host, and the canvas fitted to it.
    CanvasScaler& canvas() { return canvas_; }
    // Clicks and touches, in screen pixels, to the UI's buttons.
    UiEvents& ui() { return ui_; }
    // The sprites, fonts, ... that scene fields may name: the assets folder's manifest.
    const AssetCatalog& assets() const { return assets_; }
    const EngineOptions& options() const { return options_; }

    // One frame: input (every source combined), scene starts, fixed steps, every-frame hooks,
    // routines and delayed calls that are due, the ad networks' answers and the notifications
    // that are due, work posted from outside the frame, destruction, the scene load asked for
    // during the frame, then the sounds asked for since the last frame (between frames too).
    void step(double unscaled_seconds);

    // Hands work in from outside the frame, from any thread; it runs in the next frame after
    // the routines and delayed calls, before a scene load.
    void post(std::function<void()> work) { posted_.post(std::move(work)); }

    // Loads at the end of the current frame; the last request in a frame wins.
    void request_load(std::string scene_name) { pending_load_ = std::move(scene_name); }
    // Loads at once (launch, the QA driver). On failure logs one line naming the file and the
    // place, keeps the current scene, and returns that line.
    std::string load_now(const std::string& scene_name);
    // The same without the log line, for a caller that shows the error itself (the QA driver
    // prints it as its script error, and one fault shown twice reads as two).
    std::string load_now_unlogged(const std::string& scene_name);
    // A scene read ahead of its load, elsewhere (main reads the first one while the host opens);
    // kept with those read already, unless that one was read before.
    void adopt_scene(const std::string& scene_name, std::unique_ptr<SceneDesc> desc);
    const std::string& scene_name() const { return scene_name_; }
    const SceneDesc* active_scene() const { return active_scene_; }
    const RenderSettings& render() const { return render_; }
    RenderSettings& render() { return render_; }
    // The graphics quality level in force, and the listener volume; both last across loads.
    Quality& quality() { return quality_; }
    Audio& audio() { return audio_; }
    // Sparks, tracers, blasts and grenades in flight, as the frameworks report them; a scene
    // load or a relaunch clears them.
    Effects& effects() { return effects_; }

    // A copy of a template of the active scene, live at once; its scene start comes before its
    // first frame. Null (with a log line) if the copy cannot be built.
    Object* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation);

    // The live object tagged "MainCamera", or null.
    Object* main_camera() const;

    // The app going to the background and coming back; repeats are ignored.
    void set_background(bool in_background);
    bool in_background() const { return in_background_; }

    // Opens an outside address (store page, privacy page) through the host's service, and logs it.
    void open_url(std::string url);
    const std::vector<std::string>& opened_urls() const { return services_.urls.opened(); }

    void quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }

    // A new launch of the process: every object gone, process-wide fields, the quality level
    // and the listener volume back to their start values, the store read again from disk, the
    // menu scene loaded as at launch. A menu that does not load is returned as one line and
    // not logged: the caller shows it (the QA driver, as its script error).
    std::string relaunch();
    // A fresh install: the store emptied on disk too.
    void clear_store();

private:
    Engine(EngineOptions options, std::unique_ptr<HeadlessServices> own);
    const SceneDesc* scene_desc(const std::string& scene_name, std::string& error);
    void open_store();
    void load_input_map(const std::string& file);
    void configure_ads(const std::string& file);

    EngineOptions options_;
    std::unique_ptr<HeadlessServices> own_services_;  // only without a host
    Services services_;
    Log log_;
    std::unique_ptr<Store> store_;
    Time time_;
    RandomStreams random_;
    Input input_;
    Clock clock_;
    PhysicsWorld physics_;
    Scheduler scheduler_;
    World world_;
    CanvasScaler canvas_;
    UiEvents ui_{world_, canvas_};
    AssetCatalog assets_;
    FrameQueue posted_;

    std::map<std::string, std::unique_ptr<SceneDesc>, std::less<>> scenes_;  // parsed once
    const SceneDesc* active_scene_ = nullptr;
    std::string scene_name_;
    std::string pending_load_;
    RenderSettings render_;
    Quality quality_;
    Audio audio_;
    Effects effects_;
    bool in_background_ = false;
    bool quitting_ = false;
};

}  // namespace tharvos
