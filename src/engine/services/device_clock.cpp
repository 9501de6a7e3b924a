/*
 * Finds the device's time zone and converts between UTC times and their fixed 20-character text.
 * The zone is looked up once, on the first request for an offset, and kept by the clock; a failed
 * lookup is kept too and means UTC.
 */
#include "engine/services/device_clock.hpp"

#include <cstdlib>
#include <stdexcept>

#include <date/tz.h>
#include <fmt/format.h>

namespace tharvos {

namespace {

// The digits of text[at, at + count) as a number, or -1 when any of them is not a digit.
int digits(std::string_view text, std::size_t at, std::size_t count) {
    // Signs and spaces count as non-digits, so a negative result can only mean a fault. The caller
    // makes sure the range lies inside the text.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

const date::time_zone* zone_named(std::string_view name) {
    if (name.starts_with(':')) name.remove_prefix(1);  // POSIX allows ":Europe/Paris"
    if (name.empty()) return nullptr;
    try {
        return date::locate_zone(name);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

const date::time_zone* device_zone() {
    // An unset, empty or unknown TZ falls through to the system's own zone.
    if (const char* tz = std::getenv("TZ"))
        if (const date::time_zone* zone = zone_named(tz)) return zone;
    try {
        return date::current_zone();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace

std::chrono::seconds SystemClock::utc_offset(std::chrono::sys_seconds at) const {
    // call_once lets several threads ask at the same time: one does the lookup, the others wait
    // for its result.
    std::call_once(zone_found_, [this] { zone_ = device_zone(); });
    return zone_ ? zone_->get_info(at).offset : std::chrono::seconds{};
}

std::optional<std::chrono::sys_seconds> parse_utc(std::string_view text) {
    using namespace std::chrono;
    // The length comes first, as it makes every index below valid.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const int y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const int h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    // A -1 must be caught before the casts to unsigned below. Hour 24 and a leap second, 60, are
    // refused.
    if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // Catches what the digits alone allow, such as month 13 or 2023-02-29.
    if (!date.ok()) return std::nullopt;
    // In seconds from the day on: minutes are 32 bits where long is (wasm32), too few for the
    // years past 6000.
    return sys_seconds{sys_days{date}} + hours{h} + minutes{mi} + seconds{s};
}

std::string format_utc(std::chrono::sys_seconds at) {
    using namespace std::chrono;
    // floor rounds towards the past, so the time of day is not negative before 1970: -1 second
    // gives 1969-12-31 and 23:59:59.
    const sys_days day_start = floor<days>(at);
    const year_month_day date{day_start};
    const hh_mm_ss time{at - day_start};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

}  // namespace tharvos
