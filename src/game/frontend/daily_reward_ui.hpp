#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "game/frontend/reward.hpp"

namespace tharvos {

class Image;
class Text;

// One tile of the daily-reward window: a reward of the sequence and whether it is claimed.
class DailyRewardUI : public Behaviour {
public:
    enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };
    // By the state's value.
    static constexpr std::string_view kStateNames[] = {"UNCLAIMED_AVAILABLE", "UNCLAIMED_UNAVAILABLE", "CLAIMED"};
    std::string_view state_name() const { return kStateNames[static_cast<int>(state)]; }

    bool showRewardName = false;  // the unit after the amount
    Text* textDay = nullptr;
    Text* textReward = nullptr;
    Image* imageRewardBackground = nullptr;
    Image* imageReward = nullptr;
    Color colorClaim;
    Color colorUnclaimed;
    int32_t day = 0;  // the reward number of this tile
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_AVAILABLE;

    // The day, the amount and the picture.
    void Initialize();
    // The background for the state.
    void Refresh();
};

}  // namespace tharvos
