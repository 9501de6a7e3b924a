/*
 * Starts the video network at scene start and funnels the three show operations into
 * show_placement, which gives up silently at the first check that fails. The operations differ
 * only in the placement they name and the readiness query they use. Separately, checkload runs
 * every frame to keep the free-coins object in step with the rewarded placement.
 */
#include "game/ads/videoads.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "platform/adnet/video.hpp"

namespace tharvos {

namespace video = adnet::video;

void videoads::on_start() { video::initialize(engine(), gameId, testMode); }

void videoads::show_placement(const std::string& placement, Readiness asked_through) {
    const bool ready = asked_through == Readiness::Plain ? video::plain::is_ready(engine(), placement)
                                                         : video::is_ready(engine(), placement);
    if (!ready) return;
    const auto content = video::placement_content(engine(), placement);
    // Readiness alone is not enough: the content may be absent or of another kind, and only ShowAd
    // content is passed on.
    if (!content || content->kind() != video::ContentKind::ShowAd) return;
    video::show(engine(), *content);
}

void videoads::Video_Ads() { show_placement(video_ad, Readiness::PlacementContent); }
void videoads::Rewarded_Ads() { show_placement(rewarded_video_ad, Readiness::PlacementContent); }
void videoads::Banner_show() { show_placement(banner_ad, Readiness::Plain); }

void videoads::checkload() {
    const bool ready = video::is_ready(engine(), rewarded_video_ad);
    // Works in both directions, so the object disappears again when readiness is lost. A scene may
    // leave freecoins unset.
    if (freecoins) freecoins->set_active(ready);
}

THARVOS_BEHAVIOUR(videoads) {
    type.field("gameId", &videoads::gameId)
        .field("testMode", &videoads::testMode)
        .field("video_ad", &videoads::video_ad)
        .field("banner_ad", &videoads::banner_ad)
        .field("rewarded_video_ad", &videoads::rewarded_video_ad)
        .field("freecoins", &videoads::freecoins)
        .op("Video_Ads", &videoads::Video_Ads)
        .op("Rewarded_Ads", &videoads::Rewarded_Ads)
        .op("Banner_show", &videoads::Banner_show)
        .op("checkload", &videoads::checkload);
}

}  // namespace tharvos
