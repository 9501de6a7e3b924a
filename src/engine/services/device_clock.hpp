#pragma once
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace tharvos {

// The device's own date and time, as the platform reports it.
class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~DeviceClock() = default;
    virtual TimePoint now() const = 0;
    // How far the device's local time is ahead of UTC at `at` (its time zone, summer time
    // included). A device that does not know its zone keeps UTC.
    virtual std::chrono::seconds utc_offset(std::chrono::sys_seconds /*at*/) const { return {}; }
};

// The real form: the system clock, in the zone that TZ names, else the system's own zone
// (/etc/localtime), else UTC.
// The zone is looked up when first asked for: finding it reads the whole zone database, which
// would cost every start of the game several milliseconds that most runs never need.
class SystemClock final : public DeviceClock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds utc_offset(std::chrono::sys_seconds at) const override;

private:
    mutable std::once_flag zone_found_;
    mutable const date::time_zone* zone_ = nullptr;  // none: UTC
};

// The recording form for replayable runs (--seed, a driver script): a stated time that stands
// still, so date-driven behaviour (the daily rewards) plays the same on every run. Its zone is
// UTC, so a replay does not depend on the machine's zone either.
class FixedClock final : public DeviceClock {
public:
    explicit FixedClock(std::chrono::sys_seconds at) : at_(at) {}
    TimePoint now() const override { return at_; }

private:
    TimePoint at_;
};

// Where a replayable run's clock starts; the driver's `clock` command moves it from there.
inline constexpr std::chrono::sys_seconds kReplayClockStart{
    std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::hours{12}};

// "2026-01-01T10:00:00Z" (UTC only, whole seconds, years 0000 to 9999).
std::optional<std::chrono::sys_seconds> parse_utc(std::string_view text);
// The same spelling; a fraction of a second is dropped.
std::string format_utc(std::chrono::sys_seconds at);

}  // namespace tharvos
