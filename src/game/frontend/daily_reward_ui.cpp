/*
 * Draws one reward tile from values its owner fills in. The day and reward must be set before
 * Initialize and the state before Refresh; later changes show only after another call.
 */
#include "game/frontend/daily_reward_ui.hpp"

#include <fmt/format.h>

#include "engine/core/registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace tharvos {

void DailyRewardUI::Initialize() {
    if (textDay) textDay->set_text(fmt::format("Day {}", day));
    if (textReward) {
        // An amount below 1 means the reward has no count, so its unit stands alone. An amount of
        // 50 shows as "50", followed by the unit if showRewardName is set.
        if (reward.reward >= 1)
            textReward->set_text(showRewardName ? fmt::format("{} {}", reward.reward, reward.unit)
                                                : std::to_string(reward.reward));
        else
            textReward->set_text(reward.unit);
    }
    if (imageReward) imageReward->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
    if (imageRewardBackground)
        imageRewardBackground->color = state == DailyRewardState::UNCLAIMED_UNAVAILABLE ? colorUnclaimed : colorClaim;
}

THARVOS_BEHAVIOUR(DailyRewardUI) {
    type.field("showRewardName", &DailyRewardUI::showRewardName)
        .field("textDay", &DailyRewardUI::textDay)
        .field("textReward", &DailyRewardUI::textReward)
        .field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
        .field("imageReward", &DailyRewardUI::imageReward)
        .field("colorClaim", &DailyRewardUI::colorClaim)
        .field("colorUnclaimed", &DailyRewardUI::colorUnclaimed);
}

}  // namespace tharvos
