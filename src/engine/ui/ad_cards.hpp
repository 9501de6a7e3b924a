#pragma once
// Where the ads on the screen show, so a person sees them: a card over everything for each
// full-screen ad (its network's role, what it is, the placement, a rewarded video's countdown,
// the close control once the network offers it), and a strip along its edge for each visible
// banner. Laid out on the canvas from what the ad networks say is on screen; the renderer draws
// the cards and a window where a person plays hands them its clicks first.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tharvos {

class AdNetworks;
class ShownAd;

struct AdCard {
    UiRect::Box box;  // canvas units
    bool full_screen = false;
    std::string title;   // "PARTNER NETWORK"
    std::string what;    // "INTERSTITIAL", "REWARDED VIDEO", "VIDEO", "BANNER"
    std::string detail;  // the placement or ad unit, and whether it is a test ad
    std::optional<int> countdown;
    std::optional<UiRect::Box> close;  // shown once the network offers it
    std::string close_label;           // "CLOSE" for an interstitial, "SKIP" for a video
    ShownAd* shown = nullptr;          // full-screen cards
};

// Oldest first: the newest full-screen card is drawn last, on top; banners before the cards.
std::vector<AdCard> ad_cards(const AdNetworks& ads, double unscaled_now, Vec2 canvas);

// A click at a canvas point while a full-screen card is up: the card takes it, and its close
// control closes the ad. False when no full-screen card is on screen (the click goes on to the UI).
bool click_ad_cards(AdNetworks& ads, double unscaled_now, Vec2 canvas_point, Vec2 canvas);

}  // namespace tharvos
