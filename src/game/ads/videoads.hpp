#pragma once
#include <string>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// The video network's three named placements, shown on request when ready, and the free-coins
// object that is visible only while the rewarded placement is ready. Nothing comes back from a
// shown video.
class videoads final : public Behaviour {
public:
    std::string gameId = "1234567";
    bool testMode = false;
    std::string video_ad = "video";
    std::string banner_ad = "Banner";
    std::string rewarded_video_ad = "rewardedVideo";
    Object* freecoins = nullptr;

    void Video_Ads();
    void Rewarded_Ads();
    void Banner_show();
    void checkload();

private:
    enum class Readiness { PlacementContent, Plain };

    void on_start() override;  // starts the network with this scene's settings
    void on_frame() override { checkload(); }
    void show_placement(const std::string& placement, Readiness asked_through);
};

}  // namespace tharvos
