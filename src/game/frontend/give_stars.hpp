#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// The star rating of a rating panel: the player picks a number of stars, then confirms. More
// than three stars opens the store page and the game counts as rated; three or fewer thank
// the player and close the panel, so it is offered again.
class GiveStars : public Behaviour {
public:
    static constexpr int32_t kMostStarsThanked = 3;
    static constexpr double kThanksSeconds = 2.0;

    std::vector<Object*> Stars;  // the filled stars, first to last
    Object* OkBtnLock = nullptr;  // covers the confirm button until stars are picked
    Object* ThankPanel = nullptr;
    Object* RatePanel = nullptr;
    int32_t CountStar = 0;

    void ShowStars(int32_t stars);
    void RateFun(const std::string& AdLink);
    void HideRatePanel();

protected:
    void on_start() override;

private:
    Routine thank_and_close();
    void show_first(int32_t stars) const;
};

}  // namespace tharvos
