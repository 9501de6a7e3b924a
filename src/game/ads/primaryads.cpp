/*
 * Creates and loads the ads at scene start, then serves the show and load requests that arrive
 * through the registered operations. requestbanner fills bannerview and bannerrequest together, so
 * a set bannerrequest also means there is a view to call. requestbanner and showBanner call each
 * other without looping: the first hands over once a view exists, the second asks for a view only
 * while no request has been made. The per-frame scene check goes through the same showBanner, so
 * the consent test covers it too.
 */
#include "game/ads/primaryads.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

namespace primary = adnet::primary;

void primaryads::on_start() {
    read_agefilter();
    // Read once: nothing in this class reads it from the store again, so a later change there does
    // not reach this wrapper's showBanner.
    privacyvalue = store().get_int(keys::kPrivacyValue);
    debug_log("adscalled");
    primary::initialize(engine(), appid);
    debug_log("againrun");
    requestbanner();
    requestintersitial();
    rewardbasedad = primary::RewardBasedVideoAd::instance(engine());
    requestrewardbasedvideo();
}

void primaryads::on_frame() {
    m_scene = engine().scene_name();
    if (m_scene == kBottomBannerScene) {
        if (bannerview) bannerview->set_position(primary::AdPosition::Bottom);
        showBanner();
    } else if (m_scene == kTopLeftBannerScene) {
        // requestbanner creates the view at the bottom, so this scene has to move it before
        // showing it.
        if (bannerview) bannerview->set_position(primary::AdPosition::TopLeft);
        showBanner();
    }
}

void primaryads::read_agefilter() { agefilter = store().get_text(keys::kAgeCheck); }

primary::AdRequest primaryads::request_for_test_device() {
    return primary::AdRequest::Builder().add_test_device(primary::kTestDeviceId).build();
}

void primaryads::requestbanner() {
    if (bannerview) {
        showBanner();
        return;
    }
    read_agefilter();
    bannerview.emplace(engine(), bannerid, primary::AdSize::kBanner, primary::AdPosition::Bottom);
    bannerrequest = request_for_test_device();
    bannerview->load(*bannerrequest);
}

// The interstitial it replaces is dropped, not destroyed.
void primaryads::requestintersitial() {
    read_agefilter();
    interstitial.emplace(engine(), intersitialid);
    interstialrequest = request_for_test_device();
    interstitial->load(*interstialrequest);
}

void primaryads::requestrewardbasedvideo() {
    if (rewardbasedad) rewardbasedad->load(primary::AdRequest::Builder().build(), primaryrewardedvideoid);
}

void primaryads::show_rewardedad() {
    if (rewardbasedad) rewardbasedad->show();
    // The load follows the show, so the next request has a new video on its way. It runs whether
    // or not anything was shown.
    requestrewardbasedvideo();
}

void primaryads::showinterstialad() {
    if (interstitial) interstitial->show();
}

void primaryads::showBanner() {
    if (privacyvalue == 0) return;
    if (bannerrequest) bannerview->show();
    else requestbanner();
}

void primaryads::HideBanner() {
    if (bannerrequest) bannerview->hide();
}

// The view stays: the wrapper never makes a second one, and the destroyed one ignores requests.
void primaryads::OnDestroybanner() {
    if (bannerrequest) bannerview->destroy();
}

THARVOS_BEHAVIOUR(primaryads) {
    type.field("appid", &primaryads::appid)
        .field("bannerid", &primaryads::bannerid)
        .field("intersitialid", &primaryads::intersitialid)
        .field("primaryrewardedvideoid", &primaryads::primaryrewardedvideoid)
        .op("requestbanner", &primaryads::requestbanner)
        .op("requestintersitial", &primaryads::requestintersitial)
        .op("requestrewardbasedvideo", &primaryads::requestrewardbasedvideo)
        .op("show_rewardedad", &primaryads::show_rewardedad)
        .op("showinterstialad", &primaryads::showinterstialad)
        .op("showBanner", &primaryads::showBanner)
        .op("HideBanner", &primaryads::HideBanner)
        .op("OnDestroybanner", &primaryads::OnDestroybanner);
}

}  // namespace tharvos
