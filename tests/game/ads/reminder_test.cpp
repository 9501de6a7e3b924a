// The return reminder's notification as the device gets it, and a scene without the reminder.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/notify/local_notifications.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using namespace std::chrono_literals;

TEST(Reminder, IsTheRedBellWithTheAppsIconTwoHoursAfterLeaving) {
    testing::TempGame game;
    // Two components share the object: `notify` carries the texts and `notificctionnew` goes with
    // it. The next test leaves `notify` out and expects no reminder.
    game.write_scene("Reminded", R"({"objects": [{"name": "Reminder", "components": [
        {"type": "notify", "title": "Come back", "Content": "Soldier"}, {"type": "notificctionnew"}]}]})");
    ASSERT_EQ(game.load("Reminded"), "");
    game.frames(1);
    // The clock is read after the last frame and directly before leaving, so the due time can be
    // compared exactly.
    const auto left_at = game.engine().clock().now();
    game.engine().set_background(true);
    const auto& pending = game.engine().notifications().pending();
    // Must hold before `pending[0]` is read below.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].due, left_at + 2h);
    const LocalNotification& shown = pending[0].notification;
    EXPECT_EQ(shown.title, "Come back");
    EXPECT_EQ(shown.text, "Soldier");
    EXPECT_EQ(shown.small_icon, "bell");
    EXPECT_EQ(shown.small_icon_colour, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(shown.large_icon, "tharvos");
}

TEST(Reminder, ASceneWithoutOneSchedulesAndCancelsNothing) {
    testing::TempGame game;
    game.write_scene("Quiet", R"({"objects": [{"name": "Nothing", "components": [{"type": "notificctionnew"}]}]})");
    ASSERT_EQ(game.load("Quiet"), "");
    // A notification that does not come from the scene acts as the control. Leaving must not raise
    // `scheduled` to 2, and returning must not cancel this one.
    notify::schedule(game.engine(), 1h, "Elsewhere", "Scheduled by another part of the app", Color{},
                     notify::SmallIcon::Default);
    game.engine().set_background(true);
    game.engine().set_background(false);
    EXPECT_EQ(game.engine().notifications().scheduled(), 1u);
    EXPECT_EQ(game.engine().notifications().cancelled(), 0u);
    EXPECT_EQ(game.engine().notifications().pending().size(), 1u);
}

}  // namespace
}  // namespace tharvos
