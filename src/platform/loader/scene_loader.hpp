#pragma once
#include <cstdint>
#include <string>

#include "engine/core/behaviour.hpp"

namespace tharvos {
class Image;
}

namespace tharvos::loader {

// Loads a scene by name behind a loading screen. `load` shows the loading panel and fills its
// bar over `seconds` of unscaled time (so a stopped game loads too); in the frame the bar is
// full the engine is asked for the scene, which it loads at the end of that frame in place of
// everything here, the panel included. The same frames run on every host: the desktop draws
// the panel, headless the bar moves unseen. A scene that does not load leaves the player where
// they were, with the panel gone, rather than behind a full bar for good.
class SceneLoader : public Behaviour {
public:
    Object* panel = nullptr;  // the loading screen; hidden in the scene until a load
    Image* bar = nullptr;     // its progress bar, filled from 0 to 1
    float seconds = 0.5f;     // 0 or less: the load is asked for in the next frame

    // A second call while loading starts over with the new name.
    void load(const std::string& scene_name);
    bool loading() const { return !scene_.empty(); }

protected:
    void on_frame() override;

private:
    void show_progress(float progress);
    void stop();

    std::string scene_;  // empty while no load is under way
    double elapsed_ = 0.0;
    bool asked_ = false;  // the engine was asked for the scene in an earlier frame
};

}  // namespace tharvos::loader
