#pragma once
#include <chrono>
#include <string>

#include "engine/services/device_clock.hpp"

namespace tharvos {

// The date and time as the game sees it (daily rewards, reminders): the device clock, moved by
// the QA driver. It stays inside a range that every date calculation of the game can take
// without overflowing, and a move that would leave it is refused.
class Clock {
public:
    using TimePoint = DeviceClock::TimePoint;
    static constexpr std::chrono::sys_seconds kEarliest{std::chrono::sys_days{std::chrono::year{1970} / 1 / 1}};
    static constexpr std::chrono::sys_seconds kLatest{std::chrono::sys_days{std::chrono::year{2200} / 1 / 1} -
                                                      std::chrono::seconds{1}};

    explicit Clock(const DeviceClock& device) : device_(device) {}

    // Kept inside [kEarliest, kLatest] even when the device reports a time outside it.
    TimePoint now() const;
    // The device's local time is this far ahead of UTC at `at` (its time zone).
    std::chrono::seconds utc_offset(std::chrono::sys_seconds at) const { return device_.utc_offset(at); }
    // False, and the clock stays as it was, when the result would fall outside the range.
    bool advance(std::chrono::seconds by);
    bool set(std::chrono::sys_seconds at);

    // "1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z", for error messages.
    static std::string range_text();

private:
    using Micros = std::chrono::sys_time<std::chrono::microseconds>;
    // Microseconds: the device's reading and the offset both fit. Where the device's clock counts
    // microseconds itself (libc++), its ends are this type's ends, so sums saturate there.
    Micros moved() const;

    const DeviceClock& device_;
    std::chrono::microseconds offset_{0};
};

}  // namespace tharvos
