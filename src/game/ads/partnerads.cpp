/*
 * Loads and shows a partner network's interstitial, rewarded video and banner for the scene's
 * buttons and other callers. Creation starts the network and loads both full-screen ads; each show
 * request then loads a replacement, while a banner appears by itself once loaded. Each ad lives in
 * an optional that a new load refills, and its callbacks reach back into this behaviour.
 */
#include "game/ads/partnerads.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

// The network's own words for each event, as the ad's name and a fixed ending.
template <class FullScreen>
void partnerads::log_events(FullScreen& ad, const char* name) {
    // Copied into a string that the callbacks capture by value, so they do not depend on the
    // caller's pointer.
    const std::string ad_name = name;
    ad.on_failed([this, ad_name](const std::string& error) {
        debug_log(ad_name + " ad failed to load with error: " + error);
    });
    ad.on_impression([this, ad_name] { debug_log(ad_name + " ad logged impression."); });
    ad.on_clicked([this, ad_name] { debug_log(ad_name + " ad clicked."); });
}

void partnerads::on_create() {
    instance = this;
    // The network is initialized before the first loads are requested.
    adnet::partner::initialize(engine());
    LoadInterstitial();
    LoadRewardedVideo();
}

void partnerads::on_destroy() {
    if (adView) adView->release();
    if (interstitialAd) interstitialAd->release();
    // Cleared only if it still points here, so that a newer partnerads which has taken over stays
    // registered.
    if (instance == this) instance = nullptr;
}

// The interstitial it replaces is dropped, not released: one on screen plays to its end.
void partnerads::LoadInterstitial() {
    auto& ad = interstitialAd.emplace(engine(), kInterstitialPlacement);
    ad.register_object(object());
    // The callbacks are attached before load(), so they are in place for whatever it reports.
    ad.on_loaded([this] {
        debug_log("Interstitial ad loaded.");
        isLoaded = true;
    });
    log_events(ad, "Interstitial");
    ad.load();
}

void partnerads::LoadRewardedVideo() {
    auto& ad = rewardedVideoAd.emplace(engine(), Rewardedad_Id);
    ad.register_object(object());
    ad.on_loaded([this] {
        debug_log("RewardedVideo ad loaded.");
        isLoaded = true;
    });
    log_events(ad, "RewardedVideo");
    // A show reloads at once, so what is held when a shown video closes is its replacement:
    // that is the one let go.
    ad.on_closed([this] {
        debug_log("Rewarded video ad did close.");
        if (rewardedVideoAd) rewardedVideoAd->release();
        rewardedVideoAd.reset();
    });
    ad.load();
}

void partnerads::ShowInterstitial() {
    if (isLoaded) {
        // Shown before the reload below, which replaces the object held in interstitialAd. The
        // reload runs even when nothing was shown.
        interstitialAd->show();
        isLoaded = false;
    }
    LoadInterstitial();
}

void partnerads::ShowRewardedVideo() {
    if (isLoaded) {
        // The check is needed because the close callback empties rewardedVideoAd; interstitialAd
        // is never reset, so its show has none.
        if (rewardedVideoAd) rewardedVideoAd->show();
        isLoaded = false;
    }
    LoadRewardedVideo();
}

void partnerads::LoadBanner() {
    // Releases a banner still held, as emplace alone would only drop it.
    HideBanner();
    auto& banner = adView.emplace(engine(), BannerAd_Id, kBannerHeight);
    banner.register_object(object());
    banner.on_loaded([this] {
        // The banner may have been hidden while it was loading, which leaves adView empty.
        if (adView) adView->show(0, kBannerTop, adnet::partner::BannerView::kFullWidth);
    });
    banner.load();
}

void partnerads::HideBanner() {
    if (!adView) return;
    adView->release();
    // Emptied after the release, so a second call does nothing and on_destroy does not release it
    // again.
    adView.reset();
}

THARVOS_BEHAVIOUR(partnerads) {
    type.field("Rewardedad_Id", &partnerads::Rewardedad_Id)
        .field("BannerAd_Id", &partnerads::BannerAd_Id)
        .op("LoadInterstitial", &partnerads::LoadInterstitial)
        .op("LoadRewardedVideo", &partnerads::LoadRewardedVideo)
        .op("ShowInterstitial", &partnerads::ShowInterstitial)
        .op("ShowRewardedVideo", &partnerads::ShowRewardedVideo)
        .op("LoadBanner", &partnerads::LoadBanner)
        .op("HideBanner", &partnerads::HideBanner);
}

}  // namespace tharvos
