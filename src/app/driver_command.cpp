/*
 * Gives the driver's commands their shared table, the slicing of their argument text and the
 * readers that turn text into typed values. A reader either returns a value that passed its checks
 * or leaves through bad_command, which throws a CommandError, so a command can use the result
 * without testing it. The last functions lead from a type's name to its registry entry and from
 * there to a live component.
 */
#include "app/driver_command.hpp"

#include <charconv>

#include <fmt/format.h>

#include "engine/core/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

void bad_command(std::string message) { throw CommandError{CommandError::kBadCommand, std::move(message)}; }

// Each tail runs to the end of the line, so cutting off the length of tail `last` leaves the words
// before it and the blanks between. In "Joystick Move X 1", span(0, 3) drops "1" and then the
// trailing space. A `last` beyond the final word keeps the rest of the line; `first` must be a
// valid index.
std::string_view CommandArgs::span(std::size_t first, std::size_t last) const {
    std::string_view text = tails_[first];
    if (last < tails_.size()) text.remove_suffix(tails_[last].size());
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Built once, on the first call, with the groups in the order they are added.
const std::vector<DriverCommand>& driver_commands() {
    static const std::vector<DriverCommand> table = [] {
        std::vector<DriverCommand> t;
        add_play_commands(t);
        add_state_commands(t);
        add_ad_commands(t);
        add_language_commands(t);
        return t;
    }();
    return table;
}

namespace {

// The whole text as a T: "ok", or why not.
template <class T>
std::errc parse_whole(std::string_view text, T& out) {
    // The end of the text is checked before `ec`, so an out-of-range result means a well-formed
    // number that is too large, while "12x" is an invalid argument.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (text.empty() || end != text.data() + text.size()) return std::errc::invalid_argument;
    return ec;
}

}  // namespace

uint64_t read_count(std::string_view text, std::string_view what, uint64_t max) {
    uint64_t value = 0;
    if (parse_whole(text, value) == std::errc{} && value <= max) return value;
    // Without a real upper limit the message leaves the range out.
    if (max == std::numeric_limits<uint64_t>::max())
        bad_command(fmt::format("{} must be a whole number >= 0, not \"{}\"", what, text));
    bad_command(fmt::format("{} must be a whole number from 0 to {}, not \"{}\"", what, max, text));
}

int32_t read_int(std::string_view text, std::string_view what) {
    int32_t value = 0;
    if (parse_whole(text, value) != std::errc{})
        bad_command(fmt::format("{} must be a 32-bit whole number, not \"{}\"", what, text));
    return value;
}

double read_number(std::string_view text, std::string_view what, double min, double max) {
    double value = 0;
    const std::errc parsed = parse_whole(text, value);
    if (parsed == std::errc::invalid_argument) bad_command(fmt::format("{} must be a number, not \"{}\"", what, text));
    // Too large even for a double ("1e400") is out of range too; NaN fails every comparison.
    if (parsed != std::errc{} || !(value >= min && value <= max))
        bad_command(fmt::format("{} must be a number from {:g} to {:g}, not \"{}\"", what, min, max, text));
    return value;
}

nlohmann::json read_value(std::string_view text) {
    // The false turns exceptions off: text that is not JSON comes back as a discarded value and is
    // then kept as a plain string.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::json(std::string(text)) : parsed;
}

std::pair<const TypeInfo*, std::string_view> read_type_member(std::string_view text) {
    // A dot at either end would leave the type or the member empty, so ".damage" and "Player." are
    // refused. The returned member is a view into `text` and lives only as long as the caller's
    // string.
    const auto dot = text.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size())
        bad_command(fmt::format("expected TYPE.NAME, not \"{}\"", text));
    const std::string_view type_name = text.substr(0, dot);
    const TypeInfo* type = Registry::global().find(type_name);
    if (!type) bad_command(fmt::format("\"{}\" is not a registered type", type_name));
    return {type, text.substr(dot + 1)};
}

// Types are compared by the address of their TypeInfo, so a component with another TypeInfo, even
// a related one, does not match.
Behaviour* first_live_of(Engine& engine, const TypeInfo& type) {
    for (Object* o : engine.world().objects()) {
        if (!o->live()) continue;
        for (const auto& component : o->components())
            if (&component->type() == &type) return component.get();
    }
    return nullptr;
}

}  // namespace tharvos
