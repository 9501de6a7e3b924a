#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "game/frontend/handlers.hpp"
#include "game/frontend/reward.hpp"
#include "game/frontend/reward_time.hpp"

namespace tharvos {

// The rules of the daily rewards and their clock. A reward can be claimed once 24 hours have
// passed since the last claim, and the next claim pays the next reward of the sequence; after
// 48 hours without a claim, or after the last reward, the sequence starts again at reward 1.
// One lives for the whole run: its object is kept across scene loads, and a second one that
// comes with a later load of the menu removes its own object as it is created.
class DailyRewards : public Behaviour {
public:
    using TimePoint = reward_time::TimePoint;
    using Ticks = reward_time::Ticks;
    // A stored clock offset beyond this many hours (a century) either way is not taken.
    static constexpr int32_t kMaxDebugHours = 24 * 366 * 100;

    std::vector<Reward> rewards;  // reward n is rewards[n - 1]
    TimePoint lastRewardTime = reward_time::kEarliest;
    int32_t availableReward = 0;  // 0: none can be claimed now
    int32_t lastReward = 0;       // 0: none claimed in the current run of the sequence
    bool keepOpen = true;         // the window stays open after a reward panel closes
    Handlers<int32_t> onClaimPrize;
    Ticks debugTime{0};  // added to the clock in every comparison; 0 but for the developer tools
    bool isSingleton = true;
    TimePoint now{};  // the reward clock
    bool isInitialized = false;
    Handlers<bool, const std::string&> onInitialize;

    void CheckRewards();
    void ClaimPrize();
    // Until the next reward is due; zero or less when it is.
    Ticks GetTimeDifference() const;
    // Null for a number outside the sequence.
    const Reward* GetReward(int32_t number) const;
    static std::string GetFormattedTime(Ticks span) { return reward_time::countdown(span); }
    void TickTime();
    void Reset();

protected:
    void on_create() override;
    void on_start() override;
    void on_background() override { CheckRewards(); }
    void on_return() override;
    void on_destroy() override;

private:
    TimePoint device_now() const;
    void read_debug_time();

    static inline DailyRewards* instance_ = nullptr;
};

}  // namespace tharvos
