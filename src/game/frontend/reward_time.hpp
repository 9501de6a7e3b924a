#pragma once
// Dates and spans of the daily rewards. Times are kept to a tenth of a microsecond, the
// precision of the stored round-trip text ("2026-01-01T13:00:00.0000000+01:00": seven digits
// of fractional seconds and the offset from UTC), so a stored claim reads back to the very
// instant it was made.
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace tharvos::reward_time {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
using TimePoint = std::chrono::sys_time<Ticks>;

// Before any claim: the first instant of year 1.
inline constexpr TimePoint kEarliest{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

// `at` in the local time `utc_offset` ahead of UTC, with that offset (to the minute).
std::string to_round_trip(TimePoint at, std::chrono::seconds utc_offset);
// The instant a round-trip text names, its offset applied ("Z" reads as UTC); none for any
// other text, a year outside 0000 to 9999 included.
std::optional<TimePoint> from_round_trip(std::string_view text);

// "HH:MM:SS" of a span of 0 or more: its hours within the day (0 to 23), minutes and seconds.
std::string countdown(Ticks span);

// Frame time in seconds, to the nearest tick.
Ticks from_seconds(double seconds);

}  // namespace tharvos::reward_time
