/*
 * Decides which reward can be claimed by comparing a running clock with the stored time of the
 * last claim. The clock is read from the device at start and on return, and in between TickTime
 * advances it. CheckRewards works out the available reward afresh from the store each time, so a
 * claim counts once ClaimPrize has written it there.
 */
#include "game/frontend/daily_rewards.hpp"

#include <fmt/format.h>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

namespace {
constexpr std::chrono::hours kDay{24};
}  // namespace

void DailyRewards::on_create() {
    if (!isSingleton) return;
    if (instance_ && instance_ != this) {
        engine().world().destroy(object());
        return;
    }
    instance_ = this;
    object().keep_across_loads();
}

void DailyRewards::on_destroy() {
    // A duplicate being destroyed must not clear the pointer to the instance that stays.
    if (instance_ == this) instance_ = nullptr;
}

DailyRewards::TimePoint DailyRewards::device_now() const {
    return std::chrono::floor<Ticks>(engine().clock().now());
}

void DailyRewards::on_start() {
    // CheckRewards needs both the clock and the offset, and the onInitialize handlers read its
    // result, so the order matters.
    now = device_now();
    isInitialized = true;
    read_debug_time();
    CheckRewards();
    onInitialize(false, std::string());
}

void DailyRewards::on_return() {
    now = device_now();
    CheckRewards();
}

void DailyRewards::read_debug_time() {
    const int32_t hours = store().get_int(keys::kDebugTime);
    if (hours < -kMaxDebugHours || hours > kMaxDebugHours) {
        engine().log().write_once(
            fmt::format("Daily rewards: \"DebugTime\" holds {} hours, more than a century; the reward clock keeps "
                        "no offset",
                        hours));
        debugTime = Ticks{0};
        return;
    }
    debugTime = std::chrono::hours{hours};
}

void DailyRewards::CheckRewards() {
    const std::string claimed_text = store().get_text(keys::kLastRewardTime);
    lastReward = store().get_int(keys::kLastReward);
    if (claimed_text.empty()) {
        availableReward = 1;
        return;
    }
    const auto claimed = reward_time::from_round_trip(claimed_text);
    if (!claimed) {
        // Kept as it is: the next claim writes a good one.
        engine().log().write_once(fmt::format(
            "Daily rewards: \"LastRewardTime\" holds \"{}\", which is not a date and time; counted as never claimed",
            claimed_text));
        lastRewardTime = reward_time::kEarliest;
        availableReward = 1;
        lastReward = 0;
        return;
    }
    lastRewardTime = *claimed;
    // Set back by a day or more, the clock counts like time passing.
    const auto days = std::chrono::abs(now + debugTime - lastRewardTime) / kDay;
    const auto count = static_cast<int32_t>(rewards.size());
    // Whole days, rounded down: 23 hours give 0, 24 to just under 48 give 1. With seven rewards
    // and lastReward 3, one day offers reward 4; with lastReward 7 it offers reward 1.
    if (days == 0) {
        availableReward = 0;
    } else if (days == 1 && lastReward >= 0 && lastReward < count) {
        availableReward = lastReward + 1;
    } else {
        // Two days or more: the streak is lost. After the last reward (or a stored number past
        // the end of the sequence) it starts again.
        availableReward = 1;
        // Cleared in memory only; the store keeps the old number until the next claim.
        lastReward = 0;
    }
}

void DailyRewards::ClaimPrize() {
    if (availableReward >= 1) {
        // The copy fixes the number before any handler runs, so the handlers and the store get the
        // same one.
        const int32_t claimed = availableReward;
        onClaimPrize(claimed);
        const TimePoint at = now + debugTime;
        store().set_int(keys::kLastReward, claimed);
        store().set_text(keys::kLastRewardTime,
                         reward_time::to_round_trip(at, engine().clock().utc_offset(
                                                            std::chrono::floor<std::chrono::seconds>(at))));
        // The claim time above includes the offset, so the offset is stored with it. Otherwise a
        // claim made 24 hours ahead would lie in the future after a restart.
        store().set_int(keys::kDebugTime,
                        static_cast<int32_t>(std::chrono::duration_cast<std::chrono::hours>(debugTime).count()));
    } else {
        debug_log("Error! The player is trying to claim the same reward twice.");
    }
    // The claim time now equals the clock, so this sets availableReward to 0 and a second press is
    // refused.
    CheckRewards();
}

// Five hours after a claim this gives 19 hours.
DailyRewards::Ticks DailyRewards::GetTimeDifference() const { return lastRewardTime + kDay - (now + debugTime); }

const Reward* DailyRewards::GetReward(int32_t number) const {
    if (number < 1 || number > static_cast<int32_t>(rewards.size())) return nullptr;
    return &rewards[static_cast<std::size_t>(number - 1)];
}

void DailyRewards::TickTime() {
    // Unscaled time keeps the clock running while the game is slowed or paused; before on_start
    // there is no device time to add to.
    if (isInitialized) now += reward_time::from_seconds(time().unscaled_delta());
}

// availableReward and lastReward keep their values until the next CheckRewards, which finds no
// claim time and offers reward 1.
void DailyRewards::Reset() {
    store().erase(keys::kLastReward);
    store().erase(keys::kLastRewardTime);
    store().erase(keys::kDebugTime);
    debugTime = Ticks{0};
    lastRewardTime = reward_time::kEarliest;
}

THARVOS_BEHAVIOUR(DailyRewards) {
    type.field("rewards", &DailyRewards::rewards)
        .field("keepOpen", &DailyRewards::keepOpen)
        .field("isSingleton", &DailyRewards::isSingleton)
        .op("CheckRewards", &DailyRewards::CheckRewards)
        .op("ClaimPrize", &DailyRewards::ClaimPrize)
        .op("TickTime", &DailyRewards::TickTime)
        .op("Reset", &DailyRewards::Reset);
}

}  // namespace tharvos
