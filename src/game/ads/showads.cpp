/*
 * Forwards ad requests to the network wrappers and writes a log line when the wrapper asked for is
 * absent. The primary and video wrappers are looked up once in on_start and checked again at each
 * use through LiveRef, while the partner is read from its static instance at the moment of the
 * request. ShowCompleteAds is the one request that first tries a network directly. Other
 * behaviours keep the result of find_facade and pass it to ask_facade with the operation they
 * want.
 */
#include "game/ads/showads.hpp"

#include <fmt/format.h>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "game/ads/partnerads.hpp"
#include "game/ads/primaryads.hpp"
#include "game/ads/videoads.hpp"
#include "platform/adnet/video.hpp"

namespace tharvos {

void showads::on_start() {
    const World& world = engine().world();
    if (auto* primary = world.find_first_live<primaryads>()) ads = LiveRef(*primary);
    if (auto* video = world.find_first_live<videoads>()) showvideoads = LiveRef(*video);
}

void showads::log_missing(std::string_view wrapper, std::string_view operation) const {
    debug_log(fmt::format("showads.{}: no {} in the loaded scenes, so no ad", operation, wrapper));
}

// The counter only ever holds 0 to 3 by itself; one set higher from outside (the QA driver) ends
// its turn at once rather than never showing an ad again and running into overflow.
void showads::Show_Ads() {
    // From 0, three calls run as follows: 1 and 2 ask for a complete ad, 3 asks for the plain
    // video and puts the counter back to 0. A turn is spent even when nothing could be shown,
    // because no result comes back.
    ++counter;
    if (counter == 1 || counter == 2) {
        ShowCompleteAds();
    } else if (counter >= 3) {
        videoadsvideo();
        counter = 0;
    }
}

// The video network's default placement is asked of the network itself, by no name; the
// partner's interstitial is the only fallback.
void showads::ShowCompleteAds() {
    if (adnet::video::plain::is_ready(engine())) {
        adnet::video::plain::show(engine());
        return;
    }
    if (partnerads* partner = partnerads::instance) partner->ShowInterstitial();
    else log_missing("partnerads", "ShowCompleteAds");
}

void showads::videoadsvideo() {
    if (videoads* video = showvideoads.get()) video->Video_Ads();
    else log_missing("videoads", "videoadsvideo");
}

void showads::videoadsrewarded() {
    if (videoads* video = showvideoads.get()) video->Rewarded_Ads();
    else log_missing("videoads", "videoadsrewarded");
}

void showads::showvideoadsbanner() {
    if (videoads* video = showvideoads.get()) video->Banner_show();
    else log_missing("videoads", "showvideoadsbanner");
}

void showads::primaryrewarded() {
    if (primaryads* primary = ads.get()) primary->show_rewardedad();
    else log_missing("primaryads", "primaryrewarded");
}

void showads::Showads() {
    primaryads* primary = ads.get();
    if (!primary) {
        log_missing("primaryads", "Showads");
        return;
    }
    // Show before request: requestintersitial replaces the interstitial object, so the other order
    // would swap a loaded ad for one that has only begun to load.
    primary->showinterstialad();
    primary->requestintersitial();
}

void showads::ShowPartnerBanner() {
    if (partnerads* partner = partnerads::instance) partner->LoadBanner();
    else log_missing("partnerads", "ShowPartnerBanner");
}

void showads::partner_rewarded() {
    if (partnerads* partner = partnerads::instance) partner->ShowRewardedVideo();
    else log_missing("partnerads", "partner_rewarded");
}

void showads::ShowPartnerAd() {
    if (partnerads* partner = partnerads::instance) partner->ShowInterstitial();
    else log_missing("partnerads", "ShowPartnerAd");
}

// An empty LiveRef is a valid result: ask_facade turns it into a log line, so callers need no test
// of their own.
LiveRef<showads> find_facade(Engine& engine) {
    showads* facade = engine.world().find_first_live<showads>();
    return facade ? LiveRef(*facade) : LiveRef<showads>();
}

// For example, ask_facade(facade, &showads::Show_Ads, *this) advances the rotation. Without a live
// facade the line is written through the asker's engine and carries the asker's type name, which
// tells which behaviour went without.
void ask_facade(const LiveRef<showads>& facade, void (showads::*request)(), const Behaviour& asker) {
    if (showads* found = facade.get()) (found->*request)();
    else asker.engine().log().write(fmt::format("{}: no showads in the scene, so no ad", asker.type().name));
}

THARVOS_BEHAVIOUR(showads) {
    type.op("Show_Ads", &showads::Show_Ads)
        .op("ShowCompleteAds", &showads::ShowCompleteAds)
        .op("videoadsvideo", &showads::videoadsvideo)
        .op("videoadsrewarded", &showads::videoadsrewarded)
        .op("showvideoadsbanner", &showads::showvideoadsbanner)
        .op("primaryrewarded", &showads::primaryrewarded)
        .op("Showads", &showads::Showads)
        .op("ShowPartnerBanner", &showads::ShowPartnerBanner)
        .op("partner_rewarded", &showads::partner_rewarded)
        .op("ShowPartnerAd", &showads::ShowPartnerAd)
        .static_field("counter", &showads::counter);
}

}  // namespace tharvos
