/*
 * Runs a rating panel: picking stars records the count and uncovers the confirm button. Confirming
 * then either opens the link, closes the panel and stores the rating, or shows the thanks for two
 * seconds before closing.
 */
#include "game/frontend/give_stars.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

namespace {
void set_shown(Object* object, bool shown) {
    if (object) object->set_active(shown);
}
}  // namespace

void GiveStars::on_start() {
    show_first(0);
    set_shown(ThankPanel, false);
    set_shown(OkBtnLock, true);
}

// A count past the stars there are shows them all.
void GiveStars::show_first(int32_t stars) const {
    // With a count of 3, indices 0 to 2 are shown and the rest hidden. The signed comparison lets
    // zero or a negative count hide them all.
    for (std::size_t i = 0; i < Stars.size(); ++i) set_shown(Stars[i], static_cast<int64_t>(i) < stars);
}

void GiveStars::ShowStars(int32_t stars) {
    CountStar = stars;
    show_first(stars);
    set_shown(OkBtnLock, false);
}

void GiveStars::RateFun(const std::string& AdLink) {
    // Three stars still end in the thanks, four open the link. This branch leaves kRate as it was.
    if (CountStar <= kMostStarsThanked) {
        HideRatePanel();
        return;
    }
    engine().open_url(AdLink);
    set_shown(RatePanel, false);
    store().set_int(keys::kRate, 1);
}

void GiveStars::HideRatePanel() { start(thank_and_close()); }

// Scaled time: the thanks stay up while the game stands still. Each confirmation runs its own.
Routine GiveStars::thank_and_close() {
    set_shown(ThankPanel, true);
    co_await wait(kThanksSeconds);
    set_shown(RatePanel, false);
}

THARVOS_BEHAVIOUR(GiveStars) {
    type.field("Stars", &GiveStars::Stars)
        .field("OkBtnLock", &GiveStars::OkBtnLock)
        .field("ThankPanel", &GiveStars::ThankPanel)
        .field("RatePanel", &GiveStars::RatePanel)
        .op("ShowStars", &GiveStars::ShowStars)
        .op("RateFun", &GiveStars::RateFun)
        .op("HideRatePanel", &GiveStars::HideRatePanel);
}

}  // namespace tharvos
