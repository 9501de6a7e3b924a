#include "game/frontend/reward_time.hpp"

#include <sstream>

// GCC 12 takes a variable of the library's parser for possibly uninitialised (it is not);
// clang has no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <date/date.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include <fmt/format.h>

namespace tharvos::reward_time {

std::string to_round_trip(TimePoint at, std::chrono::seconds utc_offset) {
    const std::chrono::seconds offset = std::chrono::round<std::chrono::minutes>(utc_offset);
    const date::local_time<Ticks> local{(at + offset).time_since_epoch()};
    std::ostringstream out;
    date::to_stream(out, "%FT%T%Ez", local, nullptr, &offset);
    return std::move(out).str();
}

namespace {

std::optional<TimePoint> parse_whole(std::string_view text, const char* format) {
    std::istringstream in{std::string(text)};
    TimePoint at;
    in >> date::parse(format, at);
    if (in.fail() || in.peek() != std::istringstream::traits_type::eof()) return std::nullopt;
    return at;
}

}  // namespace

std::optional<TimePoint> from_round_trip(std::string_view text) {
    // Four digits of year first: a sign or a longer year is no round-trip text.
    if (text.size() < 5 || text[4] != '-' || text.find_first_not_of("0123456789") != 4) return std::nullopt;
    if (auto at = parse_whole(text, "%FT%T%Ez")) return at;
    return parse_whole(text, "%FT%TZ");
}

std::string countdown(Ticks span) {
    using namespace std::chrono;
    return fmt::format("{:02}:{:02}:{:02}", duration_cast<hours>(span).count() % 24,
                       duration_cast<minutes>(span).count() % 60, duration_cast<seconds>(span).count() % 60);
}

Ticks from_seconds(double seconds) { return std::chrono::round<Ticks>(std::chrono::duration<double>(seconds)); }

}  // namespace tharvos::reward_time
