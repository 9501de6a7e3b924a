#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "platform/adnet/primary.hpp"

namespace tharvos {

// The primary network's banner, interstitial and the process-wide rewarded video. It hears
// nothing back from the network: a show of an ad that has not loaded shows nothing. The banner
// is shown only with the player's consent ("privacyvalue" not 0), and follows the two scenes
// that place it.
class primaryads final : public Behaviour {
public:
    // The scenes whose banner is placed and shown again every frame.
    static constexpr const char* kBottomBannerScene = "ads";
    static constexpr const char* kTopLeftBannerScene = "EndslessGame";

    std::string appid;
    std::string bannerid;
    std::string intersitialid;
    std::string primaryrewardedvideoid;

    std::string agefilter;     // "agecheck", read but no request depends on it
    std::string m_scene;       // the active scene's name, this frame
    int32_t privacyvalue = 0;  // "privacyvalue" at scene start: 0 never shows the banner

    void requestbanner();
    void requestintersitial();
    void requestrewardbasedvideo();
    void show_rewardedad();
    void showinterstialad();
    void showBanner();
    void HideBanner();
    void OnDestroybanner();

    const adnet::primary::BannerView* banner() const { return bannerview ? &*bannerview : nullptr; }

private:
    void on_start() override;  // the network, then the first banner, interstitial and video loads
    void on_frame() override;  // the scene check
    void read_agefilter();
    static adnet::primary::AdRequest request_for_test_device();

    std::optional<adnet::primary::RewardBasedVideoAd> rewardbasedad;
    std::optional<adnet::primary::BannerView> bannerview;  // made once, never replaced
    std::optional<adnet::primary::InterstitialAd> interstitial;
    std::optional<adnet::primary::AdRequest> bannerrequest;  // a banner was asked for
    std::optional<adnet::primary::AdRequest> interstialrequest;
};

}  // namespace tharvos
