// The driver commands around the game: saved progress, the device clock, the app's
// lifecycle, scene loads, process-wide fields, and reading the state back.
#include <array>
#include <chrono>
#include <string>
#include <ostream>

#include <fmt/format.h>

#include "app/driver_command.hpp"
#include "app/state_snapshot.hpp"
#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"

namespace tharvos {

namespace {

constexpr auto kRest = DriverCommand::kRestOfLine;

// "pref set KEY int 5" / "pref set KEY text some words"; a text may be empty.
void pref_set(DriverContext& ctx, const CommandArgs& args) {
    // The key is a single word, since the kind is expected right after it.
    const std::string key(args[0]);
    Store& store = ctx.engine.store();
    if (args[1] == "int") {
        // The row allows the rest of the line for the sake of text, so the int form has to check
        // its own length: key, kind and one value.
        if (args.size() != 3) bad_command("usage: pref set KEY int VALUE");
        store.set_int(key, read_int(args[2], "VALUE"));
    } else if (args[1] == "text") {
        // With nothing after "text" there is no tail to take, and an empty string is stored.
        store.set_text(key, std::string(args.size() > 2 ? args.tail(2) : std::string_view()));
    } else {
        bad_command(fmt::format("the kind must be int or text, not \"{}\"", args[1]));
    }
}

void pref_get(DriverContext& ctx, const CommandArgs& args) {
    const auto& entries = ctx.engine.store().entries();
    const auto it = entries.find(std::string(args[0]));
    nlohmann::json value;
    // A missing key leaves the JSON value null, so the command prints null instead of failing;
    // otherwise the visit keeps the stored type, number or text.
    if (it != entries.end()) std::visit([&](const auto& v) { value = v; }, it->second);
    ctx.out << print_json(value, ctx.engine.log()) << '\n';
}

void pref_clear(DriverContext& ctx, const CommandArgs&) { ctx.engine.clear_store(); }

struct ClockUnit {
    char suffix;
    int64_t seconds;
};
// The suffix is the last character of the move, and the seconds are what its amount is multiplied
// by: "+30h" is 30 times 3600, or 108000 seconds.
constexpr std::array<ClockUnit, 4> kClockUnits{{{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}}};


// "+30h", "-2h", "+15m", "+90s", "+1d".
void clock_move(DriverContext& ctx, const CommandArgs& args) {
    const std::string_view text = args[0];
    const char* const usage = "expected +N or -N with s, m, h or d (+30h), or set TIME";
    // Three characters are the least that can hold a sign, a digit and a unit, so "+h" is refused
    // here.
    if (text.size() < 3 || (text.front() != '+' && text.front() != '-')) bad_command(usage);
    const ClockUnit* unit = nullptr;
    for (const ClockUnit& u : kClockUnits)
        if (u.suffix == text.back()) unit = &u;
    if (!unit) bad_command(usage);
    // Cuts off the sign and the unit, leaving "30" from "+30h"; the sign is applied at the end.
    const uint64_t amount = read_count(text.substr(1, text.size() - 2), "the amount");
    const auto too_far = [&] {
        bad_command(fmt::format("{} would take the device clock outside its range, {}", text, Clock::range_text()));
    };
    // No move longer than the whole range can stay inside it; checking first keeps the product small.
    const auto span = std::chrono::seconds(Clock::kLatest - Clock::kEarliest).count();
    // Dividing the span, rather than multiplying the amount, means a huge amount cannot overflow;
    // past this check the cast and the product below both fit.
    if (amount > static_cast<uint64_t>(span / unit->seconds)) too_far();
    const auto by = std::chrono::seconds(static_cast<int64_t>(amount) * unit->seconds);
    // A move shorter than the range can still leave it from the current time, so the clock has the
    // last word.
    if (!ctx.engine.clock().advance(text.front() == '+' ? by : -by)) too_far();
}

void clock_set(DriverContext& ctx, const CommandArgs& args) {
    // A badly written time and a well-formed one outside the clock's range get separate messages.
    const auto at = parse_utc(args[0]);
    if (!at) bad_command(fmt::format("expected a UTC time like 2026-01-01T10:00:00Z, not \"{}\"", args[0]));
    if (!ctx.engine.clock().set(*at))
        bad_command(fmt::format("{} is outside the device clock's range, {}", args[0], Clock::range_text()));
}

void background(DriverContext& ctx, const CommandArgs&) { ctx.engine.set_background(true); }
// The command is "return", but that is a C++ keyword, so the handler has another name.
void come_back(DriverContext& ctx, const CommandArgs&) { ctx.engine.set_background(false); }

void relaunch(DriverContext& ctx, const CommandArgs&) {
    // Done first, so the queued writes are dropped even when the relaunch reports an error.
    ctx.input.forget();
    if (auto error = ctx.engine.relaunch(); !error.empty()) bad_command(error);
}

void load(DriverContext& ctx, const CommandArgs& args) {
    // The engine reports failure as text, and an empty string means success.
    if (auto error = ctx.engine.load_now_unlogged(std::string(args[0])); !error.empty()) bad_command(error);
}

// "quality 2": the engine's graphics quality level, 0 (lowest) to 5 (highest), applied at once
// as the settings panel applies its choices; for the levels the panel offers no button for.
void quality(DriverContext& ctx, const CommandArgs& args) {
    if (!ctx.engine.quality().apply(read_int(args[0], "LEVEL")))
        bad_command(fmt::format("the quality level must be 0 to {}, not {}", Quality::kLevels - 1, args[0]));
}

// Needs no context: the field is found through its type and belongs to the process, not to one
// engine's objects.
void set_static(DriverContext&, const CommandArgs& args) {
    const auto [type, field_name] = read_type_member(args[0]);
    const StaticInfo* field = type->static_field(field_name);
    if (!field) bad_command(fmt::format("{} has no process-wide field \"{}\"", type->name, field_name));
    // The error text follows the field's name in the message, so it has to read on from there.
    if (auto error = field->set(read_value(args.tail(1))); !error.empty())
        bad_command(fmt::format("{}.{} {}", type->name, field->name, error));
}

void state(DriverContext& ctx, const CommandArgs& args) {
    // Kept in a local because walk_state_path returns a pointer into it, which must stay valid
    // until the value is printed.
    const nlohmann::json snapshot = state_snapshot(ctx.engine);
    std::string error;
    const nlohmann::json* value = walk_state_path(snapshot, args.size() ? args.tail(0) : std::string_view(), error);
    if (!value) bad_command(error);
    ctx.out << print_json(*value, ctx.engine.log()) << '\n';
}

struct Comparison {
    std::string_view word;
    bool wants_equal;
};
constexpr std::array<Comparison, 2> kComparisons{{{"==", true}, {"!=", false}}};

// "expect PATH == VALUE": VALUE is JSON when it reads as JSON, else text; numbers compare by
// value (1 == 1.0). A path that leads nowhere fails either way.
void expect(DriverContext& ctx, const CommandArgs& args) {
    // Starts at 1 so the path has at least one word. The loop steps once more after finding the
    // operator, leaving at on the value's first word: in "expect a b == c d" the operator is word
    // 2, at ends as 3, the path is "a b" and the value "c d". The first operator ends the search,
    // so the value may itself contain "==".
    std::size_t at = 1;
    const Comparison* comparison = nullptr;
    for (; at < args.size() && !comparison; ++at)
        for (const Comparison& c : kComparisons)
            if (args[at] == c.word) comparison = &c;
    if (!comparison) bad_command("usage: expect PATH == VALUE (or PATH != VALUE)");
    if (at == args.size()) bad_command(fmt::format("needs a value after {}", comparison->word));
    const std::string_view path = args.span(0, at - 1);
    const std::string_view wanted_text = args.tail(at);
    const nlohmann::json snapshot = state_snapshot(ctx.engine);
    std::string error;
    const nlohmann::json* got = walk_state_path(snapshot, path, error);
    // The outcome of the equality test must match what the operator wants: for "!=" with 3 found
    // and 4 given, false equals false and the command passes.
    if (got && (*got == read_value(wanted_text)) == comparison->wants_equal) return;
    // Thrown with its own kind, so a failed expectation can be told apart from a badly written
    // command.
    throw CommandError{CommandError::kExpectFailed,
                       fmt::format("expect {} {} {}: got {}", path, comparison->word, wanted_text,
                                   got ? print_json(*got, ctx.engine.log()) : "nothing (" + error + ")")};
}

void echo(DriverContext& ctx, const CommandArgs& args) {
    ctx.out << (args.size() ? args.tail(0) : std::string_view()) << '\n';
}

// Both are set: the engine is told to quit, and done marks the end in the driver's own context.
void quit(DriverContext& ctx, const CommandArgs&) {
    ctx.engine.quit();
    ctx.done = true;
}

}  // namespace

// The minimum counts protect the handlers' direct indexing, as in pref_set, which reads args[0]
// and args[1] unchecked; rows with a minimum of 0 have handlers that either ignore args or test
// its size first.
void add_state_commands(std::vector<DriverCommand>& table) {
    table.insert(table.end(), {
        {"pref set", "KEY int|text VALUE", 2, kRest, pref_set},
        {"pref get", "KEY", 1, 1, pref_get},
        {"pref clear", "", 0, 0, pref_clear},
        {"clock", "+30h|-2h|+15m|+90s|+1d", 1, 1, clock_move},
        {"clock set", "2026-01-01T10:00:00Z", 1, 1, clock_set},
        {"background", "", 0, 0, background},
        {"return", "", 0, 0, come_back},
        {"relaunch", "", 0, 0, relaunch},
        {"load", "SCENE", 1, 1, load},
        {"quality", "LEVEL", 1, 1, quality},
        {"set", "CLASS.FIELD VALUE", 2, kRest, set_static},
        {"state", "[PATH]", 0, kRest, state},
        {"expect", "PATH == VALUE", 3, kRest, expect},
        {"echo", "[TEXT]", 0, kRest, echo},
        {"quit", "", 0, 0, quit},
    });
}

}  // namespace tharvos
