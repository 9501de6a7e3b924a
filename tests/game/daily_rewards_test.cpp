// The daily rewards on a small window of their own: the round-trip time text, the 24- and
// 48-hour rules, claims, the countdown, the reward clock, the one instance per run, and the
// developer tools. The shipped window is played by the driver scenarios.
//   - the round-trip text and the countdown
//   - a window of three rewards: claims, the rules as a table, an unreadable claim time, the
//     reward clock, the device's zone, one window per run, the scroll view, the stored offset
//   - the developer tools
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/services/ad_networks.hpp"
#include "engine/services/notifier.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/frontend/daily_reward_ui.hpp"
#include "game/frontend/daily_rewards.hpp"
#include "game/frontend/daily_rewards_interface.hpp"
#include "game/frontend/reward_time.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using namespace std::chrono;
using reward_time::Ticks;
using reward_time::TimePoint;
using testing::PrintTo;
using State = DailyRewardUI::DailyRewardState;

// ---- the round-trip text ----

struct RoundTripCase {
    // Names the case in the failure trace only.
    const char* what;
    TimePoint at;
    // Positive is ahead of UTC, and the written clock time is the instant plus this offset.
    seconds offset;
    const char* text;
};

// Used as a UTC instant throughout the table, so each expected text can be worked out by adding
// the offset to 12:00.
const TimePoint kNoon = TimePoint{sys_days{year{2026} / 1 / 1} + hours{12}};

// One tick is the seventh decimal, a ten-millionth of a second. In the midnight case the instant
// is 00:00 UTC plus one tick; taking off 5:30 gives 18:30 on the previous day with the tick kept.
// The 1050-second offset is 17 minutes 30 seconds, and the text carries 18 minutes in both the
// clock time and the offset.
TEST(RewardTime, WritesLocalTimeWithItsOffsetAndReadsBackTheSameInstant) {
    const RoundTripCase cases[] = {
        {"UTC", kNoon, seconds{0}, "2026-01-01T12:00:00.0000000+00:00"},
        {"an hour ahead", kNoon, hours{1}, "2026-01-01T13:00:00.0000000+01:00"},
        {"behind, across midnight", kNoon + hours{-12} + Ticks{1}, -(hours{5} + minutes{30}),
         "2025-12-31T18:30:00.0000001-05:30"},
        {"a tenth of a microsecond", kNoon + Ticks{1234567}, hours{5} + minutes{45},
         "2026-01-01T17:45:00.1234567+05:45"},
        {"seconds of an offset are dropped", kNoon, seconds{1050}, "2026-01-01T12:18:00.0000000+00:18"},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reward_time::to_round_trip(c.at, c.offset), c.text);
        // Reading back is checked for whole-minute offsets only; 1050 seconds leaves a remainder
        // of 30, so that row checks the writing alone.
        if (c.offset % minutes{1} == seconds{0}) {
            EXPECT_EQ(reward_time::from_round_trip(c.text), c.at);
        }
    }
}

// The fraction may be missing and `Z` may stand for the offset, but an offset of some kind is
// required. The year is exactly four digits without a sign, the date must exist in the calendar,
// hour 24 is refused, and so is a trailing space.
TEST(RewardTime, ReadsOnlyRoundTripTexts) {
    struct Case {
        const char* text;
        bool readable;
    };
    const Case cases[] = {
        {"2026-01-01T12:00:00.0000000Z", true},      {"2026-01-01T12:00:00+00:00", true},
        {"0000-01-01T00:00:00.0000000+00:00", true}, {"9999-12-31T23:59:59.9999999+00:00", true},
        {"", false},                                 {"yesterday", false},
        {"2026-13-01T12:00:00.0000000+00:00", false}, {"2026-02-30T12:00:00.0000000+00:00", false},
        {"2026-01-01T24:00:00.0000000+00:00", false}, {"-2026-01-01T12:00:00.0000000+00:00", false},
        {"+2026-01-01T12:00:00.0000000+00:00", false}, {"12026-01-01T12:00:00.0000000+00:00", false},
        {"2026-01-01T12:00:00.0000000+00:00 ", false}, {"2026-01-01T12:00:00.0000000", false},
        {"1/1/2026 12:00:00 PM", false},
    };
    // Checks only whether the text is accepted, not which instant it gives.
    for (const Case& c : cases) EXPECT_EQ(reward_time::from_round_trip(c.text).has_value(), c.readable) << c.text;
}

TEST(RewardTime, CountdownShowsHoursWithinTheDayMinutesAndSecondsInTwoDigits) {
    struct Case {
        Ticks span;
        const char* text;
    };
    const Case cases[] = {
        {hours{24} - Ticks{1}, "23:59:59"},
        {hours{1} + minutes{2} + seconds{3}, "01:02:03"},
        {seconds{59} + milliseconds{999}, "00:00:59"},
        {Ticks{0}, "00:00:00"},
        {hours{25}, "01:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(reward_time::countdown(c.span), c.text);
}

// ---- a window of three rewards ----

std::string rewards_scene(bool debug = false) {
    // The tile refers to its parts by child name (`Day`, `Amount`, `Picture`), while the window
    // further down uses full paths from the root object.
    const std::string tile = R"({"name": "Tile", "components": [
        {"type": "UiRect", "size": [120, 120]}, {"type": "Image"},
        {"type": "DailyRewardUI", "showRewardName": true, "textDay": "Day", "textReward": "Amount",
         "imageRewardBackground": "", "imageReward": "Picture",
         "colorClaim": "#20C040", "colorUnclaimed": "#606060"}],
      "children": [
        {"name": "Day", "components": [{"type": "UiRect"}, {"type": "Text"}]},
        {"name": "Amount", "components": [{"type": "UiRect"}, {"type": "Text"}]},
        {"name": "Picture", "components": [{"type": "UiRect"}, {"type": "Image"}]}]})";
    // Three components joined by commas without the surrounding brackets, because it is spliced
    // into a component list for every button below.
    const std::string button = R"({"type": "UiRect"}, {"type": "Image"}, {"type": "Button"})";
    // The paths in the component fields must match the names in the `children` tree, so renaming
    // an object means changing both. `keep` lets the root outlive a scene change, which the
    // one-window test relies on. `TimeInMenu` sits beside `Window`, not inside it, so hiding the
    // window does not hide the countdown text.
    return R"({"templates": [)" + tile + R"(], "objects": [
      {"name": "Rewards", "keep": true, "components": [
        {"type": "DailyRewards", "rewards": [
          {"unit": "coins", "reward": 100}, {"unit": "coins", "reward": 200}, {"unit": "a hug", "reward": 0}]},
        {"type": "DailyRewardsInterface", "dailyRewardTemplate": "Tile", "isDebug": )" +
           std::string(debug ? "true" : "false") + R"(,
         "view": "Rewards/View", "canvas": "Rewards/View/Window", "textTimeDue": "Rewards/View/Window/Due",
         "scrollRect": "Rewards/View/Window/Scroll", "dailyRewardsGroup": "Rewards/View/Window/Scroll/Grid",
         "buttonClaim": "Rewards/View/Window/Claim", "buttonClose": "Rewards/View/Window/Close",
         "buttonCloseWindow": "Rewards/View/Window/X", "panelReward": "Rewards/View/Prize",
         "textReward": "Rewards/View/Prize/Text", "imageReward": "Rewards/View/Prize/Picture",
         "buttonCloseReward": "Rewards/View/Prize/Ok", "TimeInMenu": "Rewards/View/TimeInMenu",
         "panelDebug": "Rewards/View/Debug", "buttonAdvanceDay": "Rewards/View/Debug/Day",
         "buttonAdvanceHour": "Rewards/View/Debug/Hour", "buttonReset": "Rewards/View/Debug/Reset",
         "buttonReloadScene": "Rewards/View/Debug/Reload"}],
       "children": [{"name": "View", "children": [
         {"name": "Window", "children": [
           {"name": "Due", "components": [{"type": "Text"}]},
           {"name": "Scroll", "components": [{"type": "ScrollRect", "content": "Rewards/View/Window/Scroll/Grid"}],
            "children": [{"name": "Grid", "components": [{"type": "UiRect"}]}]},
           {"name": "Claim", "components": [)" + button + R"(]},
           {"name": "Close", "components": [)" + button + R"(]},
           {"name": "X", "components": [)" + button + R"(]}]},
         {"name": "Prize", "active": false, "children": [
           {"name": "Text", "components": [{"type": "Text"}]},
           {"name": "Picture", "components": [{"type": "Image"}]},
           {"name": "Ok", "components": [)" + button + R"(]}]},
         {"name": "TimeInMenu", "components": [{"type": "Text", "text": "--:--:--"}]},
         {"name": "Debug", "children": [
           {"name": "Day", "components": [)" + button + R"(]},
           {"name": "Hour", "components": [)" + button + R"(]},
           {"name": "Reset", "components": [)" + button + R"(]},
           {"name": "Reload", "components": [)" + button + R"(]}]}]}]}]})";
}

class DailyRewardsWindow : public ::testing::Test {
protected:
    // Writes the scenes but loads none, so a test can put values in the store before `open()`
    // starts the rules. `Other` has no rewards object and serves for leaving the menu.
    void SetUp() override {
        game.write_scene("Menu", rewards_scene());
        game.write_scene("Other", R"({"objects": [{"name": "Nothing"}]})");
    }
    Engine& engine() { return game.engine(); }
    Store& store() { return engine().store(); }
    // The menu, one frame in, as the player first sees it.
    void open(const std::string& scene = "Menu") {
        // A failed assertion here ends only this helper; the calling test goes on.
        ASSERT_EQ(game.load(scene), "");
        game.frames(1);
    }
    // Looked up on every call, since a relaunch replaces the object; a reference kept from before
    // it must not be used. The lookup is dereferenced unchecked, so a scene holding the window has
    // to be loaded first.
    DailyRewards& rules() { return *engine().world().find_first_live<DailyRewards>(); }
    DailyRewardsInterface& window() { return *engine().world().find_first_live<DailyRewardsInterface>(); }
    Object& view() { return *engine().world().find("Rewards/View"); }
    // Paths are relative to `Rewards/View`. Hidden objects are found too, which is how `live()`
    // can report false for them.
    Object& at(const std::string& path) { return *view().find(path); }
    std::string text(const std::string& path) { return at(path).get<Text>()->text(); }
    bool live(const std::string& path) { return at(path).live(); }
    // Collected in the order of `dailyRewardsUI`, so index 0 is the tile of day 1.
    std::vector<State> states() {
        std::vector<State> found;
        for (const DailyRewardUI* tile : window().dailyRewardsUI) found.push_back(tile->state);
        return found;
    }
    void click(const std::string& path) { ASSERT_TRUE(at(path).get<Button>()->click()) << path; }
    // How many log lines start so.
    long logged(const std::string& start) {
        // Looks at the last 200 lines only; an older match is not counted.
        const auto lines = engine().log().tail(200);
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(start); });
    }
    // A claim made `hours_ago` hours before the device clock's time.
    void claimed_before(double hours_ago, int32_t reward) {
        // Fractional hours allow cases such as 24 - 1/3600, which is 23:59:59. The result is
        // rounded to whole ticks, the finest step the stored text can hold. A negative argument
        // puts the claim after the device's present time.
        const auto at = floor<Ticks>(engine().clock().now()) - round<Ticks>(duration<double, std::ratio<3600>>{hours_ago});
        store().set_text("LastRewardTime", reward_time::to_round_trip(at, seconds{0}));
        store().set_int("LastReward", reward);
    }

    testing::TempGame game;
};

// Follows one claim from a store without any claim to the running countdown. The rows of checks
// depend on their order, because the claim changes the buttons at once while the countdown text
// and the hiding of the window are checked a frame later.
TEST_F(DailyRewardsWindow, AFreshInstallOffersTheFirstRewardAndAClaimPaysItAndStartsTheCountdown) {
    open();
    EXPECT_EQ(rules().availableReward, 1);
    EXPECT_EQ(states(), (std::vector<State>{State::UNCLAIMED_AVAILABLE, State::UNCLAIMED_UNAVAILABLE,
                                             State::UNCLAIMED_UNAVAILABLE}));
    EXPECT_TRUE(live("Window"));
    EXPECT_TRUE(live("Window/Claim"));
    EXPECT_FALSE(live("Window/Close"));
    EXPECT_EQ(text("Window/Due"), "You can claim your reward!");
    // The tile object is numbered from 0, but its label counts days from 1.
    const Object& first = window().dailyRewardsUI.front()->object();
    EXPECT_EQ(first.path(), "Rewards/View/Window/Scroll/Grid/dailyRewardsUI 0");
    EXPECT_EQ(first.find("Day")->get<Text>()->text(), "Day 1");
    EXPECT_EQ(first.find("Amount")->get<Text>()->text(), "100 coins");
    EXPECT_EQ(window().dailyRewardsUI.back()->object().find("Amount")->get<Text>()->text(), "a hug");

    // Set after the window opened, so the payment must add to the balance stored at the time of
    // the claim: 50 + 100 = 150.
    store().set_int("cash", 50);
    click("Window/Claim");
    EXPECT_EQ(store().get_int("cash"), 150);
    EXPECT_EQ(store().get_int("LastReward"), 1);
    // The reward clock has run one frame past the device clock's fixed noon.
    EXPECT_EQ(store().get_text("LastRewardTime"), "2026-01-01T12:00:00.0166667+00:00");
    EXPECT_EQ(store().get_int("DebugTime"), 0);
    EXPECT_TRUE(live("Prize"));
    EXPECT_EQ(text("Prize/Text"), "You got 100 coins!");
    EXPECT_EQ(states(), (std::vector<State>{State::CLAIMED, State::UNCLAIMED_UNAVAILABLE,
                                             State::UNCLAIMED_UNAVAILABLE}));
    // `Claim` and `Close` trade places: one is live while a reward is due, the other once it is
    // taken.
    EXPECT_FALSE(live("Window/Claim"));
    EXPECT_TRUE(live("Window/Close"));

    // One frame takes a sixtieth of a second off the 24 hours, and the cut-off fraction makes that
    // 23:59:59.
    game.frames(1);
    EXPECT_EQ(text("Window/Due"), "Come back in 23:59:59 for your next reward");
    EXPECT_EQ(text("TimeInMenu"), "23:59:59");
    EXPECT_FALSE(live("Window")) << "hidden at the first countdown";
    EXPECT_TRUE(live("Prize")) << "the reward panel stays until the player closes it";
    click("Prize/Ok");
    EXPECT_FALSE(live("Prize"));
    EXPECT_TRUE(live("Window")) << "keepOpen";

    // One frame plus 61 seconds have passed since the claim, which leaves a little under 23:58:59,
    // shown as 23:58:58.
    game.seconds(61);
    EXPECT_EQ(text("TimeInMenu"), "23:58:58");

    // The same reward twice: refused, nothing stored.
    const std::string claimed_at = store().get_text("LastRewardTime");
    // Called directly because the claim button is hidden by now and could not be clicked.
    rules().ClaimPrize();
    EXPECT_EQ(engine().log().tail(1).front(), "Error! The player is trying to claim the same reward twice.");
    EXPECT_EQ(store().get_text("LastRewardTime"), claimed_at);
    EXPECT_EQ(store().get_int("cash"), 150);
}

struct RuleCase {
    const char* what;
    double hours_ago;  // of the stored claim; negative: the clock was set back
    // Counted from 1; the table also stores numbers outside 1 to 3 to see them handled.
    int32_t last_reward;
    // The number of the reward on offer, counted from 1, or 0 when none is due.
    int32_t available;
    std::vector<State> tiles;
};

// GoogleTest finds this overload beside the type and prints the case's name in failures instead of
// its raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.what; }

// Builds on the window fixture, so the parameterised test has `claimed_before()`, `open()` and the
// state helpers.
class DailyRewardRules : public DailyRewardsWindow, public ::testing::WithParamInterface<RuleCase> {};

// Short names keep the expected tile rows readable; tests after the table use them too.
constexpr State kFree = State::UNCLAIMED_AVAILABLE, kLater = State::UNCLAIMED_UNAVAILABLE, kDone = State::CLAIMED;

// A claim opens the next reward from 24 hours on and loses the streak from 48 hours on, so 24
// belongs to the passing range and 48 does not. Tiles up to the last claimed reward show as
// claimed, unless the offer returns to 1: then every tile is unclaimed again. That happens after a
// lost streak, after the third and last reward, and for a stored number such as 9 or -4. A claim
// 30 hours in the future counts like one 30 hours in the past.
INSTANTIATE_TEST_SUITE_P(
    Claims, DailyRewardRules,
    ::testing::Values(RuleCase{"just claimed", 0, 1, 0, {kDone, kLater, kLater}},
                      RuleCase{"a second short of a day", 24 - 1.0 / 3600, 1, 0, {kDone, kLater, kLater}},
                      RuleCase{"a day", 24, 1, 2, {kDone, kFree, kLater}},
                      RuleCase{"30 hours", 30, 1, 2, {kDone, kFree, kLater}},
                      RuleCase{"a second short of two days", 48 - 1.0 / 3600, 2, 3, {kDone, kDone, kFree}},
                      RuleCase{"two days: the streak is lost", 48, 2, 1, {kFree, kLater, kLater}},
                      RuleCase{"50 hours", 50, 2, 1, {kFree, kLater, kLater}},
                      RuleCase{"30 hours after the last reward", 30, 3, 1, {kFree, kLater, kLater}},
                      RuleCase{"clock set back 30 hours counts as passing", -30, 1, 2, {kDone, kFree, kLater}},
                      RuleCase{"a stored number past the end starts again", 30, 9, 1, {kFree, kLater, kLater}},
                      RuleCase{"a negative stored number starts again", 30, -4, 1, {kFree, kLater, kLater}}),
    testing::case_name<RuleCase>);

TEST_P(DailyRewardRules, OfferTheRewardThatTheTimeSinceTheLastClaimAllows) {
    const RuleCase& c = GetParam();
    // Stored before the window opens, so that the rules start from this claim.
    claimed_before(c.hours_ago, c.last_reward);
    open();
    EXPECT_EQ(rules().availableReward, c.available);
    EXPECT_EQ(states(), c.tiles);
    EXPECT_EQ(live("Window"), c.available > 0) << "open when a reward is due, else hidden at the countdown";
    EXPECT_EQ(live("Window/Claim"), c.available > 0);
}

// The stored number 2 is ignored together with the bad time, so `lastReward` is 0 and the first
// reward is offered. Checking alone does not overwrite the text; only the claim replaces it.
TEST_F(DailyRewardsWindow, AnUnreadableClaimTimeCountsAsNeverClaimedAndIsKeptUntilTheNextClaim) {
    store().set_text("LastRewardTime", "last Tuesday");
    store().set_int("LastReward", 2);
    open();
    EXPECT_EQ(rules().availableReward, 1);
    EXPECT_EQ(rules().lastReward, 0);
    EXPECT_EQ(states(), (std::vector<State>{kFree, kLater, kLater}));
    EXPECT_EQ(store().get_text("LastRewardTime"), "last Tuesday");
    EXPECT_EQ(logged("Daily rewards: \"LastRewardTime\" holds \"last Tuesday\", which is not a date and time; "
                     "counted as never claimed"),
              1)
        << "once, though the rules are checked again and again";

    click("Window/Claim");
    EXPECT_EQ(reward_time::from_round_trip(store().get_text("LastRewardTime")).has_value(), true);
    // The claim restarts the count at 1 and does not continue from the stored 2.
    EXPECT_EQ(store().get_int("LastReward"), 1);
}

TEST_F(DailyRewardsWindow, TheRewardClockRunsWithFramesAndReadsTheDeviceAgainOnReturn) {
    open();
    click("Window/Claim");
    // Only the device clock jumps; the reward clock has no part in it until the app returns from
    // the background.
    engine().clock().advance(hours{30});
    game.seconds(10);
    EXPECT_EQ(rules().availableReward, 0) << "the device clock is read at start and on return only";
    // The reward clock is slightly more than ten seconds past the claim, so the cut-off remainder
    // reads 49 and not 50.
    EXPECT_EQ(text("TimeInMenu"), "23:59:49");
    EXPECT_FALSE(live("Window"));

    // The time scale does not hold the reward clock.
    engine().time().set_scale(0.0);
    game.seconds(1);
    EXPECT_EQ(text("TimeInMenu"), "23:59:48");
    engine().time().set_scale(1.0);

    // Leaving reads nothing, so the offer stays at 0. Returning reads the device clock, sees the
    // 30 hours and offers reward 2.
    engine().set_background(true);
    EXPECT_EQ(rules().availableReward, 0);
    engine().set_background(false);
    EXPECT_EQ(rules().availableReward, 2);
    // The rules already know the offer, but the window is checked after a frame has run.
    game.frames(1);
    EXPECT_TRUE(live("Window")) << "opens by itself once a reward is due";
    EXPECT_EQ(states(), (std::vector<State>{kDone, kFree, kLater}));
    EXPECT_EQ(text("Window/Due"), "You can claim your reward!");
}

// A claim of 2 made 30 hours ago brings up the third reward, whose amount is 0. The claim still
// counts, so `LastReward` moves on to 3 while the cash stays at 700.
TEST_F(DailyRewardsWindow, AZeroRewardShowsItsUnitAloneAndPaysNothing) {
    claimed_before(30, 2);
    store().set_int("cash", 700);
    open();
    click("Window/Claim");
    EXPECT_EQ(text("Prize/Text"), "You got a hug!");
    EXPECT_EQ(store().get_int("cash"), 700);
    EXPECT_EQ(store().get_int("LastReward"), 3);
}

TEST_F(DailyRewardsWindow, TheClaimTimeIsWrittenInTheDevicesZoneAndReadsBackTheSameInstant) {
    // Stands still at noon UTC and is 5 hours 30 minutes ahead, which makes the local time 17:30.
    class KolkataClock final : public DeviceClock {
    public:
        TimePoint now() const override { return sys_days{year{2026} / 1 / 1} + hours{12}; }
        seconds utc_offset(sys_seconds) const override { return hours{5} + minutes{30}; }
    };
    // The services are declared before the engine, so they are destroyed after it.
    KolkataClock device;
    RecordingUrlOpener urls;
    RecordingNotifier notifications;
    RecordingSoundOutput sounds;
    AdNetworks ads(AdNetworks::Screen::ClosesByItself);
    EngineOptions options;
    // The scenes that `SetUp` wrote are reused, so `Menu` loads in the second engine as well.
    options.assets_dir = (game.dir() / "assets").string();
    options.data_dir = game.dir().string();
    options.echo_log = false;
    Engine kolkata(options, Services{urls, device, notifications, ads, sounds});
    ASSERT_EQ(kolkata.load_now("Menu"), "");
    // Claimed without running a frame, so the reward clock still stands at exactly noon and the
    // text ends in zeros.
    kolkata.world().find_first_live<DailyRewards>()->ClaimPrize();
    EXPECT_EQ(kolkata.store().get_text("LastRewardTime"), "2026-01-01T17:30:00.0000000+05:30");
    auto& rules = *kolkata.world().find_first_live<DailyRewards>();
    EXPECT_EQ(rules.lastRewardTime, rules.now);
    // Straight after a claim the difference is the full day still to wait, not the time already
    // passed.
    EXPECT_EQ(rules.GetTimeDifference(), hours{24});
}

TEST_F(DailyRewardsWindow, OneWindowLivesForTheRunAndARelaunchStartsAFreshOne) {
    open();
    // Kept to compare identities across scene changes; it points to a dead object once the engine
    // relaunches.
    DailyRewards* first = &rules();
    click("Window/Claim");
    open("Other");
    EXPECT_EQ(&rules(), first);
    EXPECT_FALSE(view().live()) << "the window shows only in the scene it came with";
    EXPECT_TRUE(engine().world().find("Rewards")->live());

    open();  // the menu again brings a second window, which goes at once
    EXPECT_EQ(engine().world().find_all_live<DailyRewards>().size(), 1u);
    EXPECT_EQ(&rules(), first);
    EXPECT_TRUE(view().live());
    // Three tiles, not six: loading the menu again must not build a second set in the kept window.
    EXPECT_EQ(window().dailyRewardsUI.size(), 3u);
    EXPECT_EQ(at("Window/Scroll/Grid").children().size(), 3u);

    // Serves as a marker. If the old window survived the relaunch, the value would still be false
    // afterwards.
    first->keepOpen = false;
    engine().relaunch();  // the test's menu is not "MainMenu": it is loaded as the launch would
    open();
    EXPECT_TRUE(rules().keepOpen) << "a new window, with the values of a launch";
    // The claim itself comes back from the store, so the new window offers nothing and shows the
    // first tile as claimed.
    EXPECT_EQ(rules().availableReward, 0);
    EXPECT_EQ(states(), (std::vector<State>{kDone, kLater, kLater}));
}

// The third reward is due, so its tile has index 2 of 3, and the expected position is 2/3.
TEST_F(DailyRewardsWindow, TheScrollViewMovesToTheTileOfTheNextReward) {
    claimed_before(30, 2);
    open();
    EXPECT_FLOAT_EQ(at("Window/Scroll").get<ScrollRect>()->verticalNormalizedPosition, 2.0f / 3.0f);
}

TEST_F(DailyRewardsWindow, AStoredClockOffsetCountsUnlessItIsPastACentury) {
    // Twenty hours alone would be too early; the stored offset of 10 makes it 30, which opens
    // reward 2.
    claimed_before(20, 1);
    store().set_int("DebugTime", 10);
    open();
    EXPECT_EQ(rules().availableReward, 2);
    click("Window/Claim");
    // The claim keeps the offset in the store, so the shifted clock carries on.
    EXPECT_EQ(store().get_int("DebugTime"), 10);

    // The limit is 878400 hours, that is 100 × 366 × 24. One hour more is ignored with a log line,
    // and the offset becomes zero. The relaunch is needed to have a new window read the changed
    // value.
    store().set_int("DebugTime", DailyRewards::kMaxDebugHours + 1);
    engine().relaunch();
    open();
    EXPECT_EQ(rules().debugTime, Ticks{0});
    EXPECT_EQ(logged("Daily rewards: \"DebugTime\" holds 878401 hours"), 1);
}

// ---- the developer tools ----

TEST_F(DailyRewardsWindow, DeveloperToolsAreHiddenAndDoNothingUnlessTheWindowIsInDebug) {
    // One hour after a claim nothing is due, yet one advanced day would make 25 hours and offer
    // reward 2. An offer of 0 therefore shows that the clock did not move.
    claimed_before(1, 1);
    open();
    EXPECT_FALSE(live("Debug"));
    // The button has no listener at all, and calling `AdvanceDay()` directly must change nothing
    // either.
    EXPECT_TRUE(at("Debug/Day").get<Button>()->onClick.empty());
    window().AdvanceDay();
    EXPECT_EQ(rules().debugTime, Ticks{0});
    EXPECT_EQ(rules().availableReward, 0);
}

TEST_F(DailyRewardsWindow, DeveloperToolsMoveTheRewardClockAndResetTheRules) {
    // Replaces the scene from `SetUp` with one in debug mode, before it is loaded.
    game.write_scene("Menu", rewards_scene(true));
    claimed_before(1, 1);
    open();
    EXPECT_TRUE(live("Debug"));
    click("Debug/Hour");
    EXPECT_EQ(rules().debugTime, hours{1});
    click("Debug/Day");
    // The claim was one hour ago; the two buttons add 1 and 24 hours, which makes 26 and falls
    // between the 24- and 48-hour limits.
    EXPECT_EQ(rules().availableReward, 2);
    EXPECT_TRUE(live("Window"));
    click("Window/Claim");
    // The claim stores the offset in hours: 1 + 24 = 25.
    EXPECT_EQ(store().get_int("DebugTime"), 25);

    click("Debug/Reset");
    // The reset removes the keys instead of writing zeros, so the store is back to a state without
    // any claim.
    EXPECT_FALSE(store().has("LastReward"));
    EXPECT_FALSE(store().has("LastRewardTime"));
    EXPECT_FALSE(store().has("DebugTime"));
    EXPECT_EQ(rules().debugTime, Ticks{0});
    // After a frame the rules offer the first reward again, as on a fresh install.
    game.frames(1);
    EXPECT_EQ(rules().availableReward, 1);
    EXPECT_EQ(states(), (std::vector<State>{kFree, kLater, kLater}));
}

}  // namespace
}  // namespace tharvos
