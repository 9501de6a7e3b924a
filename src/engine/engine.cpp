#include "engine/engine.hpp"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/asset_folders.hpp"
#include "engine/scene/scene_builder.hpp"
#include "engine/store/store.hpp"

namespace tharvos {

Engine::Engine(EngineOptions options)
    : Engine(std::move(options), std::make_unique<HeadlessServices>(kReplayClockStart)) {}

Engine::Engine(EngineOptions options, std::unique_ptr<HeadlessServices> own)
    : Engine(std::move(options), own->services()) {
    own_services_ = std::move(own);
}

Engine::Engine(EngineOptions options, Services services)
    : options_(std::move(options)),
      services_(services),
      random_(options_.seed),
      clock_(services_.clock),
      world_(scheduler_) {
    physics_.set_catch_up([this] { Collider::catch_up(world_); });
    log_.set_echo(options_.echo_log);
    if (options_.log_file && !options_.data_dir.empty()) log_.open_file(options_.data_dir + "/tharvos.log");
    // A test assets folder may fall back to the shipped one for its manifest and input map too.
    AssetFolders folders;
    if (auto error = read_asset_folders(options_.assets_dir, folders); !error.empty()) log_.write(error);
    const auto manifest_dir = std::filesystem::path(asset_path(folders, "manifest.json")).parent_path();
    if (auto error = assets_.load(manifest_dir.string()); !error.empty()) log_.write(error);
    open_store();
    load_input_map(asset_path(folders, "config/input.json"));
    services_.ads.attach(time_, random_, posted_);
    configure_ads(asset_path(folders, "config/ads.json"));
}

Engine::~Engine() {
    // Behaviours may still reach the store or the physics world while they are destroyed.
    world_.destroy_everything();
    scheduler_.clear();
    posted_.clear();
    services_.ads.detach();
}

// A relaunch reads the store again through the same Store, which keeps the data folder's lock:
// a fresh one would let the lock go, and another copy of the game could take the folder.
void Engine::open_store() {
    if (store_)
        store_->reload();
    else
        store_ = std::make_unique<Store>(store_path_in(options_.data_dir), log_);
}

// The player's own bindings are input.json in the data folder, when they keep one there; a
// faulty one is one line in the log and the game's own bindings instead. A game without any
// mapping still runs: the driver, the touch controls and the bot write named inputs directly.
void Engine::load_input_map(const std::string& file) {
    std::string error;
    if (!options_.data_dir.empty()) {
        const std::string own = options_.data_dir + "/input.json";
        std::error_code unknown;
        if (std::filesystem::exists(own, unknown)) {
            if (const auto map = read_input_map(own, error)) return input_.use_map(*map);
            log_.write(error + "; the game's own bindings this run");
        }
    }
    const auto map = read_input_map(file, error);
    if (map) input_.use_map(*map);
    else log_.write(error + "; no input mapping this run");
}

// The file is optional: without it every network keeps its defaults. Ads are no reason not to
// play, so a faulty file says why in one line and leaves the defaults too.
void Engine::configure_ads(const std::string& file) {
    std::error_code unknown;
    std::optional<AdSettings> settings;
    if (std::filesystem::exists(file, unknown) || unknown) {
        std::string error;
        settings = read_ad_settings(file, error);
        if (!settings) log_.write(error + "; default ad network settings this run");
    }
    services_.ads.configure(settings ? std::move(*settings) : AdSettings{});
    if (options_.ads_off) services_.ads.make_unreachable();
}

void Engine::step(double unscaled_seconds) {
    time_.advance(unscaled_seconds);
    input_.begin_frame(unscaled_seconds);
    world_.start_pending();
    while (time_.take_fixed_step()) world_.run_fixed_step();
    world_.run_frame();
    scheduler_.run_due(time_);
    // The device's services catch up with the clocks and hand their callbacks to the queue.
    services_.ads.frame();
    services_.notifications.deliver_due(clock_.now());
    posted_.run();
    world_.flush();
    if (!pending_load_.empty()) load_now(std::exchange(pending_load_, {}));
    // The camera is looked for only when a sound has a place to be heard from.
    audio_.hand_over(audio_.any_placed() ? main_camera() : nullptr, services_.sounds, time_.frame());
    // Colliders end each frame where their objects are, queried or not.
    Collider::catch_up(world_);
}

const SceneDesc* Engine::scene_desc(const std::string& scene_name, std::string& error) {
    if (auto it = scenes_.find(scene_name); it != scenes_.end()) return it->second.get();
    auto desc = load_scene(options_.assets_dir, scene_name, error);
    if (!desc) return nullptr;
    return scenes_.emplace(scene_name, std::move(desc)).first->second.get();
}

void Engine::adopt_scene(const std::string& scene_name, std::unique_ptr<SceneDesc> desc) {
    if (desc) scenes_.try_emplace(scene_name, std::move(desc));
}

std::string Engine::load_now(const std::string& scene_name) {
    std::string error = load_now_unlogged(scene_name);
    if (!error.empty()) log_.write(fmt::format("Scene \"{}\" not loaded: {}", scene_name, error));
    return error;
}

std::string Engine::load_now_unlogged(const std::string& scene_name) {
    std::string error;
    const SceneDesc* desc = scene_desc(scene_name, error);
    BuiltObjects built;
    // Build the new scene before the old one goes, so a broken file leaves the game playable.
    if (desc) error = SceneBuilder(*this, world_, *desc, assets_).build_scene(built);
    if (!error.empty()) return error;
    world_.destroy_scene();
    active_scene_ = desc;
    scene_name_ = scene_name;
    render_ = desc->render;
    effects_.clear();
    world_.adopt(std::move(built), true);
    return {};
}

Object* Engine::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation) {
    BuiltObjects built;
    const SceneDesc* scene = active_scene_;
    std::string error = scene ? SceneBuilder(*this, world_, *scene, assets_).build_copy(prefab, built) : "no scene is loaded";
    if (!error.empty()) {
        log_.write(fmt::format("Template \"{}\" not copied: {}", prefab.name, error));
        return nullptr;
    }
    Object* root = built.roots.front();
    root->set_local_position(position);
    root->set_local_rotation(rotation);
    world_.adopt(std::move(built), false);
    return root;
}

Object* Engine::main_camera() const {
    for (Object* o : world_.objects())
        if (o->live() && o->tag() == "MainCamera") return o;
    return nullptr;
}

void Engine::set_background(bool in_background) {
    if (in_background == in_background_) return;
    in_background_ = in_background;
    world_.background(in_background);
}

void Engine::open_url(std::string url) {
    log_.write("Opening " + url);
    services_.urls.open(std::move(url));
}

std::string Engine::relaunch() {
    world_.destroy_everything();
    scheduler_.clear();
    posted_.clear();  // it belonged to the process that went
    services_.ads.relaunch();
    Registry::global().reset_statics();
    time_.reset();
    quality_.reset();
    audio_.reset();
    effects_.clear();
    input_.clear();
    pending_load_.clear();
    active_scene_ = nullptr;
    scene_name_.clear();
    in_background_ = false;
    quitting_ = false;
    open_store();
    return load_now_unlogged(options_.menu_scene);
}

void Engine::clear_store() { store_->clear(); }

}  // namespace tharvos
