// The device clock as the game sees it: UTC text both ways, the fixed start of a replayable
// run, and the range it stays in, whatever it is asked or the device reports.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/services/clock.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

using namespace std::chrono;

struct UtcCase {
    const char* text;
    bool valid;
};

// 2024 is a leap year and 2026 is not, which decides the two 29 February rows. The signed years
// and the "1 " minus its second digit are there because lenient number parsing would take them.
// "2026-1-01T10:00:00ZZ" has the right length of 20 characters, so a length check alone would not
// refuse it.
const UtcCase kUtcTexts[] = {
    {"2026-01-01T10:00:00Z", true},  {"0000-01-01T00:00:00Z", true},  {"9999-12-31T23:59:59Z", true},
    {"2024-02-29T12:00:00Z", true},  {"2026-02-29T12:00:00Z", false}, {"2026-13-01T10:00:00Z", false},
    {"2026-00-10T10:00:00Z", false}, {"2026-01-01T24:00:00Z", false}, {"2026-01-01T10:60:00Z", false},
    {"2026-01-01T10:00:60Z", false}, {"+026-01-01T10:00:00Z", false}, {"-026-01-01T10:00:00Z", false},
    {"2026-01-01 10:00:00Z", false}, {"2026-01-01T10:00:00", false},  {"2026-1-01T10:00:00ZZ", false},
    {"20x6-01-01T10:00:00Z", false}, {"2026-01-01T1 :00:00Z", false}, {"", false},
};

TEST(DeviceClock, ReadsUtcTextAndWritesItBackTheSame) {
    for (const UtcCase& c : kUtcTexts) {
        SCOPED_TRACE(c.text);
        const auto at = parse_utc(c.text);
        // Ends the whole test at the first wrong answer, so later texts in the table are then not
        // tried; the trace names the one that failed.
        ASSERT_EQ(at.has_value(), c.valid);
        if (at) {
            EXPECT_EQ(format_utc(*at), c.text);
        }
    }
    // One day of 86400 seconds plus one. The round trip above would still pass if reading and
    // writing were off by the same amount; this ties the reading to the epoch.
    EXPECT_EQ(parse_utc("1970-01-02T00:00:01Z")->time_since_epoch(), seconds(86401));
}

// A device clock that reports whatever the test says, even what no real one would.
class StuckClock final : public DeviceClock {
public:
    TimePoint at;
    TimePoint now() const override { return at; }
};

// The device is declared before the clock so that it exists when the clock is built on it and
// outlives it. The constructor body sets the date only after both are built, so the clock has to
// ask the device at each reading instead of keeping what it saw at construction.
class GameClock : public ::testing::Test {
protected:
    GameClock() { device.at = sys_days{year{2026} / 1 / 1}; }
    StuckClock device;
    Clock clock{device};
};

TEST_F(GameClock, StaysInsideItsRangeAndRefusesMovesOutOfIt) {
    const auto start = clock.now();
    EXPECT_FALSE(clock.set(Clock::kLatest + seconds(1)));
    EXPECT_FALSE(clock.set(Clock::kEarliest - seconds(1)));
    EXPECT_FALSE(clock.set(*parse_utc("9999-12-31T23:59:59Z")));
    EXPECT_FALSE(clock.set(*parse_utc("0000-01-01T00:00:00Z")));
    // Adding seconds::max() to a time in 2026 would overflow, so the refusal has to come without
    // relying on that sum.
    EXPECT_FALSE(clock.advance(seconds::max()));
    EXPECT_FALSE(clock.advance(seconds::min()));
    EXPECT_FALSE(clock.advance(days(106751)));
    EXPECT_EQ(clock.now(), start) << "a refused move leaves the clock as it was";

    // Both ends belong to the range: each can be set, and one second further is refused. Advancing
    // from the earliest by the full width lands exactly on the latest.
    ASSERT_TRUE(clock.set(Clock::kLatest));
    EXPECT_EQ(clock.now(), Clock::kLatest);
    EXPECT_FALSE(clock.advance(seconds(1)));
    ASSERT_TRUE(clock.set(Clock::kEarliest));
    EXPECT_FALSE(clock.advance(seconds(-1)));
    ASSERT_TRUE(clock.advance(Clock::kLatest - Clock::kEarliest));
    EXPECT_EQ(clock.now(), Clock::kLatest);
}

TEST_F(GameClock, FollowsTheDeviceFromWhereItWasMoved) {
    // Thirty hours after midnight on 1 January is 06:00 on the 2nd, and the device's own five
    // minutes make it 06:05. A move shifts the clock against the device and does not stop it, and
    // the same holds after set.
    ASSERT_TRUE(clock.advance(hours(30)));
    device.at += minutes(5);
    EXPECT_EQ(clock.now(), sys_days{year{2026} / 1 / 2} + hours(6) + minutes(5));
    ASSERT_TRUE(clock.set(*parse_utc("2030-06-01T00:00:00Z")));
    device.at += seconds(7);
    EXPECT_EQ(clock.now(), *parse_utc("2030-06-01T00:00:07Z"));
}

TEST_F(GameClock, ADeviceReportingTheEndsOfTimeIsHeldInsideTheRange) {
    ASSERT_TRUE(clock.advance(days(365 * 170)));  // far ahead of the device, near the top
    // The clock is already shifted forward, so the device's largest time plus that shift would
    // overflow if simply added. The second half mirrors this: setting the earliest time while the
    // device reads its maximum gives a large backward shift, which then meets the device's
    // minimum.
    device.at = DeviceClock::TimePoint::max();
    EXPECT_EQ(clock.now(), Clock::kLatest);
    ASSERT_TRUE(clock.set(Clock::kEarliest));
    device.at = DeviceClock::TimePoint::min();
    EXPECT_EQ(clock.now(), Clock::kEarliest);
    EXPECT_FALSE(clock.advance(seconds(1))) << "still outside the range, so any move is";
}

TEST(ReplayClock, AnEngineWithoutAHostStartsAtTheStatedTimeAndStandsStill) {
    testing::TempGame game;
    game.write_scene("Empty", R"({"objects": []})");
    ASSERT_EQ(game.load("Empty"), "");
    EXPECT_EQ(game.engine().clock().now(), kReplayClockStart);
    game.frames(120);
    EXPECT_EQ(game.engine().clock().now(), kReplayClockStart);
    // Pins the constant itself, since the comparisons above would follow it to any other value.
    EXPECT_EQ(format_utc(kReplayClockStart), "2026-01-01T12:00:00Z");
}

// TZ set for one test, as it was afterwards.
class ZoneInEnvironment {
public:
    explicit ZoneInEnvironment(const char* zone) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* was = std::getenv("TZ")) was_ = was;
        setenv("TZ", zone, 1);
    }
    ~ZoneInEnvironment() {
        if (was_) setenv("TZ", was_->c_str(), 1);
        else unsetenv("TZ");
    }

private:
    // Empty when TZ was not set at all, which is restored with unsetenv and is not the same as TZ
    // set to an empty string.
    std::optional<std::string> was_;
};

TEST(DeviceZone, TheSystemClockKeepsTheZoneThatTzNamesWithItsSummerTime) {
    const sys_seconds winter = sys_days{year{2026} / 1 / 15}, summer = sys_days{year{2026} / 7 / 15};
    struct Case {
        const char* tz;
        seconds winter, summer;
    };
    // Mid-January and mid-July lie on either side of the northern change to summer time, so Paris
    // and New York differ by an hour and Kolkata does not. The leading colon before Europe/Paris
    // is a form POSIX allows in TZ and has to be accepted.
    const Case cases[] = {
        {"Asia/Kolkata", hours(5) + minutes(30), hours(5) + minutes(30)},
        {":Europe/Paris", hours(1), hours(2)},
        {"America/New_York", hours(-5), hours(-4)},
        {"UTC", seconds(0), seconds(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        // TZ must be set before the SystemClock is made; it is put back at the end of each round.
        ZoneInEnvironment zone(c.tz);
        const SystemClock device;
        EXPECT_EQ(device.utc_offset(winter), c.winter);
        EXPECT_EQ(device.utc_offset(summer), c.summer);
    }
    // A zone the database does not know: the system's own, whatever it is, and no failure.
    ZoneInEnvironment unknown("Nowhere/Atlantis");
    const SystemClock device;
    EXPECT_EQ(device.utc_offset(winter), SystemClock{}.utc_offset(winter));
}

TEST(DeviceZone, AReplayableRunKeepsUtc) {
    // With this zone in force, a clock that heeded TZ would answer 19800 seconds, not 0.
    ZoneInEnvironment zone("Asia/Kolkata");
    const FixedClock device(kReplayClockStart);
    EXPECT_EQ(device.utc_offset(kReplayClockStart), seconds(0));
}

}  // namespace

}  // namespace tharvos
