#include "platform/loader/scene_loader.hpp"

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/ui/image.hpp"

namespace tharvos::loader {

namespace {
// Thirty frames of 1/60 s add up to a hair under half a second; they still fill a 0.5 s bar.
constexpr double kSlack = 1e-9;
}  // namespace

void SceneLoader::load(const std::string& scene_name) {
    if (scene_name.empty()) return;
    scene_ = scene_name;
    elapsed_ = 0.0;
    asked_ = false;
    if (panel) panel->show();
    show_progress(0.0f);
}

void SceneLoader::on_frame() {
    if (!loading()) return;
    // The engine loads at the end of the frame it was asked in; still being here a frame later
    // means the scene did not load (the engine has logged why).
    if (asked_) return stop();
    elapsed_ += time().unscaled_delta();
    const double done = seconds > 0.0f ? elapsed_ / seconds : 1.0;
    if (done + kSlack < 1.0) return show_progress(static_cast<float>(done));
    show_progress(1.0f);
    engine().request_load(scene_);
    asked_ = true;
}

void SceneLoader::show_progress(float progress) {
    if (bar) bar->fill = progress;
}

void SceneLoader::stop() {
    scene_.clear();
    asked_ = false;
    if (panel) panel->hide();
}

THARVOS_BEHAVIOUR(loader::SceneLoader) {
    type.field("panel", &loader::SceneLoader::panel)
        .field("bar", &loader::SceneLoader::bar)
        .field("seconds", &loader::SceneLoader::seconds)
        .op("load", &loader::SceneLoader::load);
}

}  // namespace tharvos::loader
