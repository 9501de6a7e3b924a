#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "game/ads/live_ref.hpp"

namespace tharvos {

class Engine;
class primaryads;
class videoads;

// The one door through which the game asks for ads: each request names what it wants and
// the facade picks the network wrapper that serves it. End-of-stage requests rotate over a
// process-wide counter: two complete ads, then one plain video. Nothing is reported back, so
// a caller that pays for a rewarded video pays when it asks.
class showads final : public Behaviour {
public:
    // Shared by every facade in every scene; 0 at launch, never saved.
    static inline int32_t counter = 0;

    // Found by type at scene start; empty when the loaded scenes hold none, or once it is gone.
    LiveRef<primaryads> ads;
    LiveRef<videoads> showvideoads;

    void Show_Ads();
    void ShowCompleteAds();
    void videoadsvideo();
    void videoadsrewarded();
    void showvideoadsbanner();
    void primaryrewarded();
    void Showads();
    void ShowPartnerBanner();
    void partner_rewarded();
    void ShowPartnerAd();

private:
    void on_start() override;  // finds the wrappers of the loaded scenes

    // A request whose wrapper is not in the loaded scenes does nothing but say so.
    void log_missing(std::string_view wrapper, std::string_view operation) const;
};

// For the behaviours that ask for ads: the scene's facade, found by type when they start, and a
// request to it that, in a scene without one, does nothing but say so in a line.
LiveRef<showads> find_facade(Engine& engine);
void ask_facade(const LiveRef<showads>& facade, void (showads::*request)(), const Behaviour& asker);

}  // namespace tharvos
