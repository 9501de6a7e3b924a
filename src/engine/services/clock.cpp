/*
 * Shifts the device clock by a stored offset and keeps the result in range. Only the offset is
 * stored, so the time runs on with the device; advance adds to it, set replaces it.
 */
#include "engine/services/clock.hpp"

#include <algorithm>

namespace tharvos {

namespace {
constexpr std::chrono::seconds kSpan = Clock::kLatest - Clock::kEarliest;

template <class TimePoint>
TimePoint saturating_add(TimePoint at, std::chrono::microseconds by) {
    // Compares against the limit less the step, as the sum itself could overflow.
    if (by.count() > 0 && at > TimePoint::max() - by) return TimePoint::max();
    if (by.count() < 0 && at < TimePoint::min() - by) return TimePoint::min();
    return at + by;
}
}  // namespace

Clock::Micros Clock::moved() const {
    return saturating_add(std::chrono::floor<std::chrono::microseconds>(device_.now()), offset_);
}

Clock::TimePoint Clock::now() const {
    const Micros earliest{kEarliest}, latest{kLatest};
    return std::clamp(moved(), earliest, latest);
}

bool Clock::advance(std::chrono::seconds by) {
    // Refused before the step is turned into microseconds, which a huge count of seconds would
    // overflow.
    if (by < -kSpan || by > kSpan) return false;
    // Starts from the unclamped time: with the device in 1960, advancing one day is refused
    // although now() reads 1970.
    const Micros target = saturating_add(moved(), by);
    if (target < Micros{kEarliest} || target > Micros{kLatest}) return false;
    offset_ += by;
    return true;
}

bool Clock::set(std::chrono::sys_seconds at) {
    if (at < kEarliest || at > kLatest) return false;
    const Micros device = std::chrono::floor<std::chrono::microseconds>(device_.now());
    // A device at the far end of its clock is further from the range than an offset can hold.
    if (device < Micros{} && Micros{at} > Micros::max() + device.time_since_epoch()) return false;
    offset_ = Micros{at} - device;
    return true;
}

std::string Clock::range_text() { return format_utc(kEarliest) + " to " + format_utc(kLatest); }

}  // namespace tharvos
