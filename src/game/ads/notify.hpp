#pragma once
#include <chrono>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"

// The local notification package owns the namespace tharvos::notify, so the reminder's
// behaviours, which must be called "notify" in scenes, live in a namespace of their own.
namespace tharvos::reminder {

// Invites the player back two hours after the app goes to the background; coming back earlier
// withdraws the invitation. At most one is ever pending.
class notify final : public Behaviour {
public:
    static constexpr std::chrono::seconds kDelay = std::chrono::hours(2);
    static constexpr Color kSmallIconColour{1.0f, 0.0f, 0.0f, 1.0f};

    std::string title = "Tharvos";
    std::string Content = "Soldier, A New Mission Unlocked, Let's Play!";

private:
    void on_background() override;
    void on_return() override;
};

// Has no fields and does nothing; scenes may still carry it.
class notificctionnew final : public Behaviour {};

}  // namespace tharvos::reminder
