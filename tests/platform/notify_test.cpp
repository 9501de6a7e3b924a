// The local notification package on the device clock: what it schedules, cancels and, once the
// clock has passed a notification's time, shows; the driver's view of it; and the desktop form
// where no notification service runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/state_snapshot.hpp"
#include "engine/engine.hpp"
#include "platform/notify/desktop_notifier.hpp"
#include "platform/notify/local_notifications.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

using namespace std::chrono_literals;

constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// One step of a player's day with the game.
using Step = std::function<void(Engine&)>;

// Builds a step that schedules when it is run, so the delay counts from the clock's time at that
// moment. Only the title's pointer is captured, so the text has to outlive the table, as a string
// literal does.
Step away(std::chrono::seconds delay, const char* title = "Tharvos") {
    return [delay, title](Engine& e) { notify::schedule(e, delay, title, "come back", kRed, notify::SmallIcon::Bell); };
}
// The player's return. What has already fallen due counts as shown and only the rest as cancelled,
// even if no frame ran in between.
Step back() {
    return [](Engine& e) { notify::cancel_all(e); };
}
// Moves the device clock alone, without stepping the engine, so a case can tell time passing from
// a frame running.
Step clock(std::chrono::seconds by) {
    return [by](Engine& e) { ASSERT_TRUE(e.clock().advance(by)); };
}
Step frame() {
    return [](Engine& e) { e.step(1.0 / 60.0); };
}

// The steps run in order on a fresh engine, and the other fields give the state after the last
// one. In each case scheduled equals cancelled plus shown plus those still pending. In "away again
// after a return" the second notification is scheduled at 13:00, falls due at 15:00 and is still
// waiting at 14:00.
struct DayCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> pending_due;  // UTC, by due time
    uint64_t scheduled, cancelled, shown;
};

// The device clock of a test engine starts at 2026-01-01T12:00:00Z.
const DayCase kDays[] = {
    {"back within two hours", {away(2h), clock(2h - 1s), frame(), back()}, {}, 1, 1, 0},
    {"away longer than two hours", {away(2h), clock(3h), frame(), back()}, {}, 1, 0, 1},
    {"away exactly two hours", {away(2h), clock(2h), frame()}, {}, 1, 0, 1},
    {"back after its time, before a frame ran", {away(2h), clock(3h), back()}, {}, 1, 0, 1},
    {"still away, not yet due", {away(2h), clock(1h), frame()}, {"2026-01-01T14:00:00Z"}, 1, 0, 0},
    {"away again after a return", {away(2h), clock(1h), back(), away(2h), clock(1h), frame()},
     {"2026-01-01T15:00:00Z"}, 2, 1, 0},
    {"the second time away long enough", {away(2h), clock(1h), back(), away(2h), clock(2h), frame()}, {}, 2, 1, 1},
    {"while the game stands still", {away(2h), [](Engine& e) { e.time().set_scale(0.0); }, clock(2h), frame()}, {}, 1,
     0, 1},
};

class NotificationDays : public ::testing::TestWithParam<DayCase> {};

TEST_P(NotificationDays, FollowTheDeviceClock) {
    testing::TempGame game;
    Engine& engine = game.engine();
    for (const Step& step : GetParam().steps) step(engine);
    const Notifier& notifications = engine.notifications();
    // Due times are cut to whole seconds and compared as text, so a failure prints readable dates.
    std::vector<std::string> due;
    for (const auto& p : notifications.pending())
        due.push_back(format_utc(std::chrono::floor<std::chrono::seconds>(p.due)));
    EXPECT_EQ(due, GetParam().pending_due);
    EXPECT_EQ(notifications.scheduled(), GetParam().scheduled);
    EXPECT_EQ(notifications.cancelled(), GetParam().cancelled);
    EXPECT_EQ(notifications.shown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotificationDays, ::testing::ValuesIn(kDays), testing::case_name<DayCase>);

// Keeps the titles it was asked to show.
class TitleNotifier final : public Notifier {
public:
    std::vector<std::string> shown_titles;

protected:
    // Only records the title; the count that shown() returns is kept by the base class.
    void show_on_device(const LocalNotification& n) override { shown_titles.push_back(n.title); }
};

TEST(Notifier, ShowsWhatFallsDueInTheOrderItFallsDue) {
    TitleNotifier notifier;
    const Notifier::TimePoint start{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}};
    // Scheduled out of order on purpose. Delivery at two hours must leave this one waiting and
    // show the two due at one hour in the order in which they were scheduled.
    notifier.schedule({"late", "", "bell", kRed, "tharvos"}, start + 3h);
    notifier.schedule({"early", "", "bell", kRed, "tharvos"}, start + 1h);
    notifier.schedule({"also early", "", "bell", kRed, "tharvos"}, start + 1h);
    notifier.deliver_due(start + 2h);
    EXPECT_EQ(notifier.shown_titles, (std::vector<std::string>{"early", "also early"}));
    ASSERT_EQ(notifier.pending().size(), 1u);
    EXPECT_EQ(notifier.pending()[0].notification.title, "late");
    // A second delivery at the same instant must find nothing new to show.
    notifier.deliver_due(start + 2h);
    EXPECT_EQ(notifier.shown(), 2u) << "each once";
}

TEST(LocalNotifications, CarryTheBellInItsColourAndTheAppsIcon) {
    testing::TempGame game;
    const int32_t first = notify::schedule(game.engine(), 2h, "Tharvos", "Soldier", kRed, notify::SmallIcon::Bell);
    const int32_t second = notify::schedule(game.engine(), 2h, "Tharvos", "Soldier", kRed, notify::SmallIcon::Default);
    // Two notifications with the same text and time still get ids of their own.
    EXPECT_NE(first, second);
    const auto& pending = game.engine().notifications().pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].notification.small_icon, "bell");
    EXPECT_EQ(pending[0].notification.small_icon_colour, kRed);
    EXPECT_EQ(pending[0].notification.large_icon, "tharvos");
    EXPECT_EQ(pending[1].notification.small_icon, "default");
}

TEST(LocalNotifications, ADelayPastTheClocksEndFallsDueAtItsEnd) {
    testing::TempGame game;
    // Added to the current time, this delay would run past what the clock can hold, so the due
    // time has to stop at kLatest and not wrap into the past.
    notify::schedule(game.engine(), std::chrono::seconds::max(), "Tharvos", "", kRed, notify::SmallIcon::Bell);
    ASSERT_EQ(game.engine().notifications().pending().size(), 1u);
    EXPECT_EQ(game.engine().notifications().pending()[0].due, Notifier::TimePoint{Clock::kLatest});
}

TEST(LocalNotifications, TheDriverSeesThemAsOfTheDeviceClockNow) {
    testing::TempGame game;
    Engine& engine = game.engine();
    notify::schedule(engine, 2h, "Tharvos", "Soldier, A New Mission Unlocked, Let's Play!", kRed,
                     notify::SmallIcon::Bell);
    EXPECT_EQ(state_snapshot(engine)["notifications"],
              nlohmann::json::parse(R"({"pending": [{"title": "Tharvos", "text": "Soldier, A New Mission Unlocked, Let's Play!",
                                       "due": "2026-01-01T14:00:00Z"}], "scheduled": 1, "cancelled": 0, "shown": 0})"));
    // The engine is not stepped after this, so taking the snapshot must itself settle what has
    // fallen due.
    ASSERT_TRUE(engine.clock().advance(2h));
    EXPECT_EQ(state_snapshot(engine)["notifications"]["shown"], 1) << "no frame needed";
}

// Where no notification service answers, a due notification is counted as shown and goes nowhere.
// The desktop form is not in the web build.
#ifndef __EMSCRIPTEN__
TEST(DesktopNotifier, WithoutANotificationServiceDoesNothingHarmful) {
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A copy, because the pointer from getenv may no longer be valid once setenv has changed the
    // variable.
    const std::string kept = before ? before : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tharvos-test-bus", 1);
    {
        // Lives in a block of its own, so it is destroyed while the unreachable bus address is
        // still set.
        notify::DesktopNotifier notifier("Tharvos");
        const Notifier::TimePoint start{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}};
        notifier.schedule({"Tharvos", "come back", "bell", kRed, "tharvos"}, start + 2h);
        notifier.deliver_due(start + 2h);
        // The two counters differ here: shown counts what fell due, while delivered stays at 0
        // because no service took it.
        EXPECT_EQ(notifier.shown(), 1u);
        EXPECT_EQ(notifier.delivered(), 0);
        notifier.cancel_all(start + 3h);
    }
    // An empty variable is not the same as an unset one, so the pointer, used here only as a flag,
    // decides which state to put back.
    if (before) setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
#endif

}  // namespace
}  // namespace tharvos
