#pragma once
#include <optional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "platform/adnet/partner.hpp"

namespace tharvos {

// The partner network's interstitial, rewarded video and banner. The first two load as soon as
// the wrapper exists and again after every show request; the banner loads on request and shows
// itself once loaded. One loaded flag serves both full-screen ads, so a show request may ask an
// ad that has not loaded to show: the network then shows nothing.
class partnerads final : public Behaviour {
public:
    // The partner wrapper created most recently; none once it is destroyed.
    static inline partnerads* instance = nullptr;
    // Fixed in the build, not a scene setting.
    static constexpr const char* kInterstitialPlacement = "100000000000001_200000000000002";
    static constexpr int kBannerHeight = 50;
    static constexpr int kBannerTop = 100;  // network screen units down from the top edge

    std::string Rewardedad_Id;
    std::string BannerAd_Id;
    // Set when either full-screen ad has loaded, cleared when either is shown.
    bool isLoaded = false;

    void LoadInterstitial();
    void LoadRewardedVideo();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void LoadBanner();
    void HideBanner();

    bool holds_rewarded_video() const { return rewardedVideoAd.has_value(); }
    const adnet::partner::BannerView* banner() const { return adView ? &*adView : nullptr; }

private:
    void on_create() override;   // publishes itself, starts the network, loads both full-screen ads
    void on_destroy() override;  // lets the banner and the interstitial go, not the rewarded video

    template <class FullScreen>
    void log_events(FullScreen& ad, const char* name);

    // Each is registered with the wrapper's own object: the network tells an ad's events later,
    // through the frame's work queue, and only while that object exists, so the callbacks, which
    // hold `this`, never reach a destroyed wrapper.
    std::optional<adnet::partner::Interstitial> interstitialAd;
    std::optional<adnet::partner::RewardedVideo> rewardedVideoAd;
    std::optional<adnet::partner::BannerView> adView;
};

}  // namespace tharvos
