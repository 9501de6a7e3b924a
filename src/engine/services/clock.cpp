#include "engine/services/clock.hpp"

#include <algorithm>

namespace tharvos {

namespace {
constexpr std::chrono::seconds kSpan = Clock::kLatest - Clock::kEarliest;
}  // namespace

Clock::Micros Clock::moved() const {
    return std::chrono::floor<std::chrono::microseconds>(device_.now()) + offset_;
}

Clock::TimePoint Clock::now() const {
    const Micros earliest{kEarliest}, latest{kLatest};
    return std::clamp(moved(), earliest, latest);
}

bool Clock::advance(std::chrono::seconds by) {
    if (by < -kSpan || by > kSpan) return false;
    const Micros target = moved() + by;
    if (target < Micros{kEarliest} || target > Micros{kLatest}) return false;
    offset_ += by;
    return true;
}

bool Clock::set(std::chrono::sys_seconds at) {
    if (at < kEarliest || at > kLatest) return false;
    offset_ = Micros{at} - std::chrono::floor<std::chrono::microseconds>(device_.now());
    return true;
}

std::string Clock::range_text() { return format_utc(kEarliest) + " to " + format_utc(kLatest); }

}  // namespace tharvos
