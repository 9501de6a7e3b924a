/*
 * Turns the argument list into a CommandLine or a single error text, driven by one table that also
 * supplies the help. The parser finds each option's entry by name, takes the value from behind '='
 * or from the next argument, and passes it to the entry's apply function, which checks and stores
 * it. Parsing stops at the first error. Rules about which options go together are checked only
 * after every argument has been read, so the order of options does not matter to them.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <functional>
#include <string_view>

#include <fmt/format.h>

namespace tharvos {

namespace {

// One option as the parser and the help both see it. An empty value_name makes the parser refuse a
// value; any other makes it demand one. The views point at string literals, so they stay valid for
// the whole run.
struct OptionEntry {
    std::string_view name;
    std::string_view value_name;  // empty: a flag without a value
    std::string_view help;
    // Returns what is wrong with the value, or "".
    std::function<std::string(CommandLine&, const std::string&)> apply;
};

// from_chars skips no spaces and takes no plus sign, nor a minus for an unsigned type, so " 5",
// "+5" and "-1" all fail. For "5x" it succeeds but stops at the x, which the comparison with the
// end of the text catches. `out` is written only on success.
std::string read_count(std::optional<uint64_t>& out, const std::string& text) {
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        return fmt::format("expected a whole number >= 0, got \"{}\"", text);
    out = value;
    return {};
}

// A whole number from 1 to `max`.
std::string read_choice(std::optional<int32_t>& out, const std::string& text, int32_t max) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for 32 bits fails through `ec`, one merely outside the range through the
    // comparisons: with a max of 100, "0" and "101" are both refused.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > max)
        return fmt::format("expected a whole number from 1 to {}, got \"{}\"", max, text);
    out = value;
    return {};
}

std::string read_seconds(std::optional<double>& out, const std::string& text) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "nan" and "inf". NaN fails every comparison, so the negated form
    // !(value >= 0.0) refuses it where value < 0.0 would let it through; infinity falls to the
    // upper limit.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !(value >= 0.0) || value > 86400.0)
        return fmt::format("expected seconds from 0 to 86400, got \"{}\"", text);
    out = value;
    return {};
}

// For "1280x720" the first read stops at the x and the second starts just after it and must use up
// the rest. "1280" has no x to stop at, and "1280x" leaves the second read nothing, so both end in
// the error below.
std::string read_window(std::optional<std::pair<int, int>>& out, const std::string& text) {
    int width = 0, height = 0;
    const char* end = text.data() + text.size();
    auto [x, ec] = std::from_chars(text.data(), end, width);
    // The test against `end` has to come before *x, since the width may be the last thing in the
    // text.
    if (ec == std::errc{} && x != end && *x == 'x') {
        auto [tail, ec2] = std::from_chars(x + 1, end, height);
        if (ec2 == std::errc{} && tail == end && width >= 64 && height >= 64 && width <= 16384 && height <= 16384) {
            out = std::pair{width, height};
            return {};
        }
    }
    return fmt::format("expected WIDTHxHEIGHT, each 64 to 16384, got \"{}\"", text);
}

// An empty value can arrive as "--script=" or as an empty argument of its own.
std::string read_optional_text(std::optional<std::string>& out, const std::string& text) {
    if (text.empty()) return "expected a value, got an empty one";
    out = text;
    return {};
}

// The table is built on the first call and kept, so the entry pointers find_option returns stay
// valid. Its order is the order of the help text. A new option needs an entry here and a field in
// CommandLine to store into.
const std::vector<OptionEntry>& option_table() {
    static const std::vector<OptionEntry> table = {
        {"--headless", "",
         "run without a window, at a fixed 1/60 s step (without it the game opens its window)",
         [](CommandLine& c, const std::string&) {
             c.headless = true;
             return std::string();
         }},
        {"--script", "FILE", "run a QA driver script, one command a line (\"-\": standard input); see docs/driver.md",
         [](CommandLine& c, const std::string& v) { return read_optional_text(c.script, v); }},
        {"--seed", "N", "seed the random streams and fix the device clock, so a run can be replayed",
         [](CommandLine& c, const std::string& v) { return read_count(c.seed, v); }},
        {"--data-dir", "DIR", "keep the saved progress and the log file in DIR (created if missing)",
         [](CommandLine& c, const std::string& v) { return read_optional_text(c.data_dir, v); }},
        {"--assets", "DIR", "read scenes and texts from DIR instead of the assets next to the executable",
         [](CommandLine& c, const std::string& v) { return read_optional_text(c.assets_dir, v); }},
        {"--quiet", "", "do not echo the debug log to stderr (the log file still gets it)",
         [](CommandLine& c, const std::string&) {
             c.quiet = true;
             return std::string();
         }},
        {"--frames", "N", "without --script: run N frames, then exit (default: run until the game quits)",
         [](CommandLine& c, const std::string& v) { return read_count(c.frames, v); }},
        {"--ads", "on|off", "off: no ad network can be reached this run (the game plays the same, without ads)",
         [](CommandLine& c, const std::string& v) {
             if (v != "on" && v != "off") return fmt::format("expected on or off, got \"{}\"", v);
             c.ads_off = v == "off";
             return std::string();
         }},
        {"--autoplay", "",
         "the bot plays: it turns, moves, aims, fires, reloads and heals through the player's own controls",
         [](CommandLine& c, const std::string&) {
             c.autoplay = true;
             return std::string();
         }},
        {"--map", "M", "with --stage: start stage S of map M (1 to 3) directly, without the menu",
         [](CommandLine& c, const std::string& v) { return read_choice(c.map, v, 3); }},
        {"--stage", "S", "with --map: the stage to start (1 to 100)",
         [](CommandLine& c, const std::string& v) { return read_choice(c.stage, v, 100); }},
        {"--screenshot", "FILE", "write the frame shown --after seconds in (after the --script, if any) as a PNG, then exit",
         [](CommandLine& c, const std::string& v) { return read_optional_text(c.screenshot, v); }},
        {"--after", "SECONDS", "with --screenshot: how long the game runs before the picture (default 1)",
         [](CommandLine& c, const std::string& v) { return read_seconds(c.after, v); }},
        {"--measure", "SECONDS", "play SECONDS uncapped, without vsync, then print frame times and memory as JSON",
         [](CommandLine& c, const std::string& v) { return read_seconds(c.measure, v); }},
        {"--window", "WxH", "open the window WIDTH by HEIGHT (default 1280x720)",
         [](CommandLine& c, const std::string& v) { return read_window(c.window, v); }},
        {"--touch", "", "turn the touch layout on, with the mouse as a finger",
         [](CommandLine& c, const std::string&) {
             c.touch = true;
             return std::string();
         }},
        {"--help", "", "print this list and exit",
         [](CommandLine& c, const std::string&) {
             c.help = true;
             return std::string();
         }},
    };
    return table;
}

// Only the full name matches; a shortened option counts as unknown.
const OptionEntry* find_option(std::string_view name) {
    for (const OptionEntry& entry : option_table())
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

CommandLineResult parse_command_line(const std::vector<std::string>& args) {
    CommandLineResult result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Splits at the first '=' only, so "--data-dir=a=b" gives the value "a=b". Without an '='
        // the position is npos and substr returns the whole argument as the name.
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionEntry* entry = find_option(name);
        if (!entry) {
            result.error = arg.starts_with("-") ? fmt::format("{}: unknown option (see --help)", name)
                                                : fmt::format("\"{}\": unexpected argument (see --help)", arg);
            return result;
        }
        std::string value;
        if (entry->value_name.empty()) {
            if (equals != std::string::npos) {
                result.error = fmt::format("{}: takes no value", name);
                return result;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Takes the next argument whatever it looks like, which lets "--script -" work. It
            // also means "--seed --quiet" reads "--quiet" as the seed and fails. Moving `i` on
            // keeps the value from being parsed as an option itself.
            value = args[++i];
        } else {
            result.error = fmt::format("{}: needs a value ({})", name, entry->value_name);
            return result;
        }
        // The readers report only what is wrong with the value; the option's name is put in front
        // here. A repeated option is applied again, so the last value given wins.
        if (auto error = entry->apply(result.options, value); !error.empty()) {
            result.error = fmt::format("{}: {}", name, error);
            return result;
        }
    }
    const CommandLine& o = result.options;
    // Only the first broken rule is reported. Because map and stage are paired here first, the
    // later rules need to look at map alone. The optionals are tested for being given, not for
    // their value, so "--after 0" without --screenshot is still an error.
    if (result.options.map.has_value() != result.options.stage.has_value())
        result.error = result.options.map ? "--map: needs --stage S too" : "--stage: needs --map M too";
    else if (result.options.script && (result.options.autoplay || result.options.map))
        result.error = fmt::format("{}: cannot be combined with --script (the script's `autoplay on` hands over)",
                                   result.options.autoplay ? "--autoplay" : "--map");
    else if (result.options.script && result.options.frames)
        result.error = "--frames: cannot be combined with --script (the script says how long to run)";
    else if (o.after && !o.screenshot)
        result.error = "--after: only with --screenshot";
    else if (o.headless && (o.screenshot || o.measure))
        result.error = fmt::format("{}: needs the window, not --headless", o.screenshot ? "--screenshot" : "--measure");
    else if (o.screenshot && o.measure)
        result.error = "--measure: cannot be combined with --screenshot";
    return result;
}

std::string command_line_help() {
    std::string text = "usage: tharvos [options]\n\noptions:\n";
    for (const OptionEntry& entry : option_table()) {
        std::string left = entry.value_name.empty() ? std::string(entry.name)
                                                   : fmt::format("{} {}", entry.name, entry.value_name);
        // Pads the left column to 18 characters. "--measure SECONDS" has 17 and still fits; a
        // longer entry would push its own help text out of line.
        text += fmt::format("  {:<18} {}\n", left, entry.help);
    }
    text += "\nexit codes: 0 done, 1 the game could not start or a script expectation failed,\n"
            "            2 a bad option or a bad script command, 3 no display to open the window on\n";
    return text;
}

}  // namespace tharvos
