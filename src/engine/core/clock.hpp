#pragma once
#include <chrono>
#include <optional>
#include <string_view>

namespace tharvos {

// The device's wall clock as the game sees it (daily rewards, reminders). Tests and the QA
// driver move it forward or set it; the offset stays until the process ends.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint now() const { return std::chrono::system_clock::now() + offset_; }
    void advance(std::chrono::seconds by) { offset_ += by; }
    void set(TimePoint at) { offset_ = at - std::chrono::system_clock::now(); }

private:
    std::chrono::system_clock::duration offset_{0};
};

// "2026-01-01T10:00:00Z" (UTC only).
std::optional<Clock::TimePoint> parse_utc(std::string_view text);

}  // namespace tharvos
