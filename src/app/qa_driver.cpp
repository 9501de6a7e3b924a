/*
 * Runs a script line by line: each line is read, trimmed, split into words, matched against the
 * command table and run with its arguments. Failures of a command travel as CommandError up to
 * QaDriver::run, which prints one line and returns the error's exit code, ending the script. While
 * the script runs, a scoped input hook feeds the driver's input, and the bot's when autoplay is
 * on, to the host through the shared DriverContext.
 */
#include "app/qa_driver.hpp"

#include <istream>
#include <ostream>

#include <fmt/format.h>

#include "app/autoplay_bot.hpp"
#include "app/driver_command.hpp"
#include "app/script_reader.hpp"
#include "engine/engine.hpp"
#include "engine/host/host.hpp"

namespace tharvos {

namespace {

// A word and where it starts in its line. The text is a view, so the line must outlive it.
struct Word {
    std::string_view text;
    std::size_t offset;
};

std::vector<Word> split_words(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
        words.push_back({line.substr(i, end - i), i});
        i = end;
    }
    return words;
}

const DriverCommand* find_command(std::string_view name) {
    for (const DriverCommand& entry : driver_commands())
        if (entry.name == name) return &entry;
    return nullptr;
}

std::string usage_of(const DriverCommand& entry) {
    return entry.usage.empty() ? std::string(entry.name) : fmt::format("{} {}", entry.name, entry.usage);
}

// Matches the longest command name first ("pref set" before "pref"); returns how many words
// the name took.
std::pair<const DriverCommand*, std::size_t> match_command(const std::vector<Word>& words) {
    // words must hold at least one entry; run guarantees it by skipping blank lines.
    if (words.size() >= 2) {
        const std::string two = fmt::format("{} {}", words[0].text, words[1].text);
        if (const DriverCommand* entry = find_command(two)) return {entry, 2};
    }
    if (const DriverCommand* entry = find_command(words[0].text)) return {entry, 1};
    // The space at the end keeps the search to whole first words: "pref " finds "pref set" but not
    // a command named "prefs".
    const std::string group = fmt::format("{} ", words[0].text);
    std::string choices;
    for (const DriverCommand& entry : driver_commands())
        if (entry.name.starts_with(group))
            choices += (choices.empty() ? "" : ", ") + usage_of(entry);
    if (choices.empty()) bad_command(fmt::format("unknown command \"{}\"", words[0].text));
    bad_command(fmt::format("{}: expected one of: {}", words[0].text, choices));
}

// Each argument is passed both as a word and as the tail of the line from that word on. For "pref
// set a b  c" with two words taken, the words are a, b, c and the tails "a b  c", "b  c", "c", so
// a command can take free text with its spacing kept.
void run_line(DriverContext& ctx, std::string_view line, const std::vector<Word>& words) {
    const auto [entry, taken] = match_command(words);
    std::vector<std::string_view> arg_words, tails;
    for (std::size_t i = taken; i < words.size(); ++i) {
        arg_words.push_back(words[i].text);
        tails.push_back(line.substr(words[i].offset));
    }
    const std::size_t count = arg_words.size();
    try {
        if (count < entry->min_args || count > entry->max_args) bad_command("usage: " + usage_of(*entry));
        entry->run(ctx, CommandArgs(std::move(arg_words), std::move(tails)));
    } catch (CommandError& e) {
        // A failed expectation already reads as the line it checks.
        if (e.exit_code == CommandError::kBadCommand) e.message = fmt::format("{}: {}", entry->name, e.message);
        // The exception was caught by reference, so this passes on the same object with the longer
        // message.
        throw;
    }
}

// Carriage returns are trimmed too, so a script with CRLF line ends reads the same.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The driver's inputs, and the bot's while it plays, reach the game through the host's input
// hook while the script runs. The bot writes after the script, as its own source; handing the
// controls back lets go of everything it held.
class InputHookScope {
public:
    InputHookScope(Host& host, DriverContext& ctx) : host_(host), bot_(host.engine()) {
        // The hook holds the addresses of this object and of ctx, which is why the class cannot be
        // copied and ctx must outlive it.
        host_.set_input_hook([this, &ctx](Input& in) {
            ctx.input.write_into(in);
            if (ctx.autoplay) bot_.write_into(in);
            else if (bot_was_playing_) bot_.release(in);
            // Remembering the last state makes release run once, at the first input write after
            // autoplay goes off.
            bot_was_playing_ = ctx.autoplay;
        });
    }
    // The hook is cleared before bot_ is destroyed, so the host is not left with a call into a
    // dead object.
    ~InputHookScope() { host_.set_input_hook({}); }
    InputHookScope(const InputHookScope&) = delete;
    InputHookScope& operator=(const InputHookScope&) = delete;

private:
    Host& host_;
    AutoplayBot bot_;
    bool bot_was_playing_ = false;
};

}  // namespace

int QaDriver::run(std::istream& script, const std::string& script_name) {
    DriverInput input;
    DriverContext ctx{host_, host_.engine(), input, out_};
    // Declared after input and ctx so that it is destroyed first, while what its hook refers to
    // still exists.
    const InputHookScope hook(host_, ctx);
    ScriptReader reader(script);
    std::string raw;
    auto got = reader.next(raw);
    for (; got == ScriptReader::Got::Line || got == ScriptReader::Got::TooLong; got = reader.next(raw)) {
        try {
            if (got == ScriptReader::Got::TooLong)
                bad_command(fmt::format("the line is longer than {} bytes", ScriptReader::kMaxLineBytes));
            const std::string_view line = trimmed(raw);
            if (line.empty() || line.front() == '#') continue;
            run_line(ctx, line, split_words(line));
        } catch (const CommandError& e) {
            // Output written before the failure goes out ahead of the error line, which keeps the
            // two streams in order.
            out_.flush();
            err_ << escape_control_bytes(fmt::format("{}:{}: {}", script_name, reader.line_number(), e.message))
                 << std::endl;
            return e.exit_code;
        }
        out_.flush();
        if (ctx.done || ctx.engine.quitting()) return kDone;
    }
    if (got == ScriptReader::Got::ReadError) {
        err_ << escape_control_bytes(fmt::format("{}: cannot be read to its end", script_name)) << std::endl;
        return CommandError::kBadCommand;
    }
    return kDone;
}

}  // namespace tharvos
