/*
 * Turns the ads now showing into cards with a place, texts and an optional close box, and handles
 * clicks on them. Banners come first and full-screen ads after them, so the last card is the one
 * on top. Nothing is kept between calls: a click rebuilds the cards from the time and canvas it is
 * given, so both should match what was drawn.
 */
#include "engine/ui/ad_cards.hpp"

#include <fmt/format.h>

#include "engine/services/ad_networks.hpp"

namespace tharvos {

namespace {

constexpr std::pair<AdNetwork, const char*> kRoles[] = {
    {AdNetwork::Primary, "PRIMARY NETWORK"}, {AdNetwork::Partner, "PARTNER NETWORK"}, {AdNetwork::Video, "VIDEO NETWORK"}};
constexpr std::pair<AdKind, const char*> kKinds[] = {{AdKind::Interstitial, "INTERSTITIAL"},
                                                     {AdKind::Rewarded, "REWARDED VIDEO"},
                                                     {AdKind::Video, "VIDEO"},
                                                     {AdKind::Banner, "BANNER"},
                                                     {AdKind::Default, "VIDEO"}};

// A key missing from the table gets the first entry's name, so an unlisted kind would read as
// INTERSTITIAL.
template <class Key, std::size_t N>
const char* name_of(const std::pair<Key, const char*> (&table)[N], Key key) {
    for (const auto& [k, name] : table)
        if (k == key) return name;
    return table[0].second;
}

// A banner's strip: the network's standard banner, scaled up to be read on a desktop.
constexpr Vec2 kBannerSize{640.0f, 100.0f};
constexpr Vec2 kCloseSize{200.0f, 70.0f};
constexpr float kCloseMargin = 30.0f;

std::string detail_of(const NetworkAd& ad, bool test) {
    return test ? fmt::format("{} · test ad", ad.unit()) : ad.unit();
}

}  // namespace

std::vector<AdCard> ad_cards(const AdNetworks& ads, double unscaled_now, Vec2 canvas) {
    std::vector<AdCard> cards;
    for (const auto& banner : ads.visible_banners()) {
        // y grows downwards: on a 1920x1080 canvas a bottom banner spans y 980 to 1080 and x 640
        // to 1280.
        const float top = banner->edge() == NetworkAd::Edge::Top ? 0.0f : canvas.y - kBannerSize.y;
        const float left = (canvas.x - kBannerSize.x) * 0.5f;
        AdCard card;
        card.box = {{left, top}, {left + kBannerSize.x, top + kBannerSize.y}};
        card.title = name_of(kRoles, banner->network());
        card.what = name_of(kKinds, AdKind::Banner);
        card.detail = detail_of(*banner, banner->test());
        cards.push_back(std::move(card));
    }
    for (const auto& shown : ads.on_screen()) {
        AdCard card;
        card.box = {{0.0f, 0.0f}, canvas};
        card.full_screen = true;
        card.title = name_of(kRoles, shown->network());
        card.what = name_of(kKinds, shown->kind());
        card.detail = detail_of(shown->ad(), shown->test());
        card.countdown = shown->countdown(unscaled_now);
        if (shown->close_control_shown(unscaled_now)) {
            // The top right corner: a canvas 1920 wide gives a box from (1690, 30) to (1890, 100).
            const Vec2 max{canvas.x - kCloseMargin, kCloseMargin + kCloseSize.y};
            card.close = UiRect::Box{max - kCloseSize, max};
        }
        card.close_label = shown->kind() == AdKind::Interstitial ? "CLOSE" : "SKIP";
        // A plain pointer that does not keep the ad alive, so a card must not be used after its ad
        // is gone.
        card.shown = shown.get();
        cards.push_back(std::move(card));
    }
    return cards;
}

bool click_ad_cards(AdNetworks& ads, double unscaled_now, Vec2 canvas_point, Vec2 canvas) {
    // Banners alone take no clicks. Past this check the last card is a full-screen one, so its
    // shown pointer is set.
    if (ads.on_screen().empty()) return false;
    const std::vector<AdCard> cards = ad_cards(ads, unscaled_now, canvas);
    const AdCard& top = cards.back();  // the newest full-screen ad covers the others
    if (top.close && top.close->contains(canvas_point)) ads.close(*top.shown);
    // The click is used up even when it misses the close box or none is shown yet, so nothing
    // under the ad reacts.
    return true;
}

}  // namespace tharvos
