/*
 * Gives one ad network's interstitials, rewarded videos and banners the shape of handles over the
 * engine's ad service. Constructing an ad creates the network ad and a shared callback block, then
 * attaches one listener that passes events into that block; the on_ setters only fill it in.
 * Copies of a handle therefore share both the ad and its callbacks. An object must be registered
 * before any event gets through.
 */
#include "platform/adnet/partner.hpp"

#include <array>

#include "engine/engine.hpp"

namespace tharvos::adnet::partner {

namespace {
constexpr AdNetwork kNetwork = AdNetwork::Partner;
}  // namespace

struct Ad::Callbacks {
    std::weak_ptr<const void> receiver;  // the registered object
    std::function<void()> loaded, impression, clicked, closed;
    std::function<void(const std::string&)> failed;

    // The callback of each event without an argument, in AdEvent's order (failed has its own).
    static constexpr std::array<std::function<void()> Callbacks::*, 5> kPlain{
        &Callbacks::loaded, nullptr, &Callbacks::impression, &Callbacks::clicked, &Callbacks::closed};

    // Failed has to be branched off first: its slot in kPlain is null, and reading through a null
    // member pointer is undefined. Other events index the table by value, so 2 picks impression; a
    // callback that was never set is skipped.
    void deliver(AdEvent event, const std::string& error) const {
        if (receiver.expired()) return;  // never registered, or the object is gone
        // Copies: a callback may replace itself while it runs.
        if (event == AdEvent::Failed) {
            if (auto callback = failed) callback(error);
        } else if (auto callback = this->*kPlain[static_cast<std::size_t>(event)]) {
            callback();
        }
    }
};

void initialize(Engine& engine) { engine.ads().initialise(kNetwork); }

Ad::Ad(Engine& engine, AdKind kind, std::string placement)
    : engine_(&engine),
      ad_(engine.ads().create(kNetwork, kind, std::move(placement))),
      callbacks_(std::make_shared<Callbacks>()) {
    // The listener holds the callback block itself, not this handle, so events can still be
    // delivered after the handle is moved or dropped.
    ad_->listen([callbacks = callbacks_](AdEvent event, const std::string& error) { callbacks->deliver(event, error); });
}

void Ad::register_object(Object& object) { callbacks_->receiver = object.lifetime(); }
void Ad::on_loaded(std::function<void()> callback) { callbacks_->loaded = std::move(callback); }
void Ad::on_failed(std::function<void(const std::string&)> callback) { callbacks_->failed = std::move(callback); }
void Ad::on_impression(std::function<void()> callback) { callbacks_->impression = std::move(callback); }
void Ad::on_clicked(std::function<void()> callback) { callbacks_->clicked = std::move(callback); }

void Ad::load() { engine_->ads().load(ad_); }
bool Ad::is_loaded() const { return ad_->loaded(); }

void Ad::release() { engine_->ads().release(*ad_); }

bool Ad::released() const { return ad_->released(); }

void FullScreenAd::on_closed(std::function<void()> callback) { callbacks_->closed = std::move(callback); }
void FullScreenAd::show() { engine_->ads().show(ad_); }

Interstitial::Interstitial(Engine& engine, std::string placement)
    : FullScreenAd(engine, AdKind::Interstitial, std::move(placement)) {}

RewardedVideo::RewardedVideo(Engine& engine, std::string placement)
    : FullScreenAd(engine, AdKind::Rewarded, std::move(placement)) {}

BannerView::BannerView(Engine& engine, std::string placement, int height)
    : Ad(engine, AdKind::Banner, std::move(placement)), height_(height) {}

namespace {
constexpr int kScreenHeight = 720;
}  // namespace

// Only the half of the screen that y falls in reaches the network ad: 359 gives the top edge, 360
// the bottom. The exact x, y and width are kept for the getters.
void BannerView::show(int x, int y, int width) {
    x_ = x;
    y_ = y;
    width_ = width;
    // The network lays its screen out like a phone held sideways, 720 units high.
    ad_->set_edge(y < kScreenHeight / 2 ? NetworkAd::Edge::Top : NetworkAd::Edge::Bottom);
    engine_->ads().show(ad_);
}

bool BannerView::visible() const { return ad_->visible(); }

}  // namespace tharvos::adnet::partner
