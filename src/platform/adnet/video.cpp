#include "platform/adnet/video.hpp"

#include <memory>

#include "engine/engine.hpp"

namespace tharvos::adnet::video {

namespace {

constexpr AdNetwork kNetwork = AdNetwork::Video;
// A placement whose load failed loads again once this much unscaled time has passed, when next
// asked whether it is ready.
constexpr double kRetrySeconds = 30.0;
// 1/60 s frames add up to a hair under whole seconds.
constexpr double kSlack = 1e-6;

const VideoPlacement* find_placement(Engine& engine, const std::string& name) {
    for (const VideoPlacement& p : engine.ads().settings().video_placements)
        if (p.name == name) return &p;
    return nullptr;
}

// What the journal calls a placement: its kind; a placement the network does not have, a video.
AdKind journal_kind(Engine& engine, const std::string& name) {
    const VideoPlacement* placement = find_placement(engine, name);
    return placement ? placement->kind : AdKind::Video;
}

std::shared_ptr<NetworkAd> placement_ad(Engine& engine, const std::string& name) {
    if (!engine.ads().initialised(kNetwork) || !find_placement(engine, name)) return nullptr;
    return engine.ads().find_process_wide(kNetwork, name);
}

bool ready(Engine& engine, const std::string& name, AdKind what) {
    AdNetworks& ads = engine.ads();
    ads.note(kNetwork, "ready?", what, name);
    const auto ad = placement_ad(engine, name);
    if (!ad) return false;
    if (ad->state() == NetworkAd::State::Failed && engine.time().unscaled_now() - ad->answered_at() >= kRetrySeconds - kSlack)
        ads.load(ad);
    return ad->loaded();
}

bool showable(AdKind kind) { return kind != AdKind::Banner; }

// Shows the placement's ad and starts loading its next one at once.
void show_placement(Engine& engine, const std::shared_ptr<NetworkAd>& ad, AdKind what, ShowListener listener) {
    AdNetworks& ads = engine.ads();
    // Set before the show: its impression is told as it happens.
    ad->listen([listener = std::move(listener)](AdEvent event, const std::string&) {
        if (event == AdEvent::Impression && listener.on_start) listener.on_start();
        if (event == AdEvent::Closed && listener.on_finish) listener.on_finish();
    });
    if (ads.show(ad, what)) ads.load(ad);
}

}  // namespace

void initialize(Engine& engine, const std::string&, bool test_mode) {
    AdNetworks& ads = engine.ads();
    ads.initialise(kNetwork, test_mode);
    for (const VideoPlacement& p : ads.settings().video_placements) {
        const auto ad = ads.process_wide(kNetwork, p.kind, p.name);
        if (ad->state() == NetworkAd::State::Idle) ads.load(ad);
    }
}

bool is_ready(Engine& engine, const std::string& placement) {
    return ready(engine, placement, journal_kind(engine, placement));
}

std::optional<PlacementContent> placement_content(Engine& engine, const std::string& placement) {
    if (!placement_ad(engine, placement)) return std::nullopt;
    const AdKind kind = find_placement(engine, placement)->kind;
    return PlacementContent(placement, showable(kind) ? ContentKind::ShowAd : ContentKind::Banner);
}

void show(Engine& engine, const PlacementContent& content, ShowListener listener) {
    const auto ad = placement_ad(engine, content.placement());
    if (!ad || content.kind() != ContentKind::ShowAd) {
        engine.ads().note(kNetwork, "show", journal_kind(engine, content.placement()), content.placement());
        return;
    }
    show_placement(engine, ad, ad->kind(), std::move(listener));
}

namespace plain {

bool is_ready(Engine& engine, const std::string& placement) { return video::is_ready(engine, placement); }

bool is_ready(Engine& engine) {
    return ready(engine, engine.ads().settings().video_default_placement, AdKind::Default);
}

void show(Engine& engine) {
    const std::string& name = engine.ads().settings().video_default_placement;
    const auto ad = placement_ad(engine, name);
    if (!ad) {
        engine.ads().note(kNetwork, "show", AdKind::Default, name);
        return;
    }
    show_placement(engine, ad, AdKind::Default, {});
}

}  // namespace plain

}  // namespace tharvos::adnet::video
