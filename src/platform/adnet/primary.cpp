/*
 * Offers one ad network's banners, interstitials and rewarded video over the engine's ad service,
 * without attaching a listener, so callers poll the loaded state or simply ask for a show. Banners
 * and interstitials each create their own network ad, while rewarded handles fetch one
 * process-wide ad by a fixed key. A load passes on whether the request names a test device, not
 * which one.
 */
#include "platform/adnet/primary.hpp"

#include "engine/engine.hpp"

namespace tharvos::adnet::primary {

namespace {

constexpr AdNetwork kNetwork = AdNetwork::Primary;
// The key of the network's one rewarded-video object.
const std::string kSharedRewarded = "rewarded";

bool names_test_device(const AdRequest& request) { return !request.test_devices().empty(); }

}  // namespace

void initialize(Engine& engine, const std::string&) { engine.ads().initialise(kNetwork); }

// build() copies the list, so adding devices later does not alter requests already built.
AdRequest::Builder& AdRequest::Builder::add_test_device(std::string device_id) {
    test_devices_.push_back(std::move(device_id));
    return *this;
}

BannerView::BannerView(Engine& engine, std::string unit_id, AdSize size, AdPosition position)
    : engine_(&engine),
      ad_(engine.ads().create(kNetwork, AdKind::Banner, std::move(unit_id))),
      size_(size),
      position_(position) {}

void BannerView::load(const AdRequest& request) { engine_->ads().load(ad_, names_test_device(request)); }

// A destroyed banner still hears every call, in the journal too, and does nothing with it.
void BannerView::show() {
    // Center counts as bottom here, along with the three bottom positions. The edge is worked out
    // at each show, so a position set afterwards takes effect with the next show().
    const bool top = position_ == AdPosition::Top || position_ == AdPosition::TopLeft || position_ == AdPosition::TopRight;
    ad_->set_edge(top ? NetworkAd::Edge::Top : NetworkAd::Edge::Bottom);
    engine_->ads().show(ad_);
}
void BannerView::hide() { engine_->ads().hide(*ad_); }

void BannerView::set_position(AdPosition position) {
    // Noted before the destroyed check, so the journal has the call even when the position stays
    // as it was.
    engine_->ads().note(kNetwork, "position", AdKind::Banner, ad_->unit());
    if (!destroyed()) position_ = position;
}

void BannerView::destroy() { engine_->ads().release(*ad_, "destroy"); }

bool BannerView::visible() const { return ad_->visible(); }
bool BannerView::destroyed() const { return ad_->released(); }

InterstitialAd::InterstitialAd(Engine& engine, std::string unit_id)
    : engine_(&engine), ad_(engine.ads().create(kNetwork, AdKind::Interstitial, std::move(unit_id))) {}

void InterstitialAd::load(const AdRequest& request) { engine_->ads().load(ad_, names_test_device(request)); }
bool InterstitialAd::is_loaded() const { return ad_->loaded(); }
void InterstitialAd::show() { engine_->ads().show(ad_); }

void InterstitialAd::destroy() { engine_->ads().release(*ad_, "destroy"); }

RewardBasedVideoAd RewardBasedVideoAd::instance(Engine& engine) {
    return RewardBasedVideoAd(engine, engine.ads().process_wide(kNetwork, AdKind::Rewarded, kSharedRewarded));
}

void RewardBasedVideoAd::load(const AdRequest& request, const std::string& unit_id) {
    // The unit is set before the load because the shared ad is fetched by key, not by unit. It
    // belongs to every handle: the latest load's unit replaces the one before.
    ad_->set_unit(unit_id);
    engine_->ads().load(ad_, names_test_device(request));
}

bool RewardBasedVideoAd::is_loaded() const { return ad_->loaded(); }
void RewardBasedVideoAd::show() { engine_->ads().show(ad_); }

}  // namespace tharvos::adnet::primary
