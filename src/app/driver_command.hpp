#pragma once
// What a QA driver command gets to work with, the table entry that names it, and the
// argument readers the commands share. A command reports a problem by throwing
// CommandError; the driver turns it into "SCRIPT:LINE: command: what is wrong".
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver_input.hpp"
#include "engine/input/input_source.hpp"

namespace tharvos {

class Behaviour;
class Engine;
class Host;
struct TypeInfo;

struct CommandError {
    static constexpr int kBadCommand = 2;
    static constexpr int kExpectFailed = 1;
    int exit_code = kBadCommand;
    std::string message;
};

[[noreturn]] void bad_command(std::string message);

struct DriverContext {
    Host& host;      // runs the frames, whichever host the game is on
    Engine& engine;  // the host's
    DriverInput& input;
    std::ostream& out;
    bool done = false;  // the script asked to stop
    InputSource input_source = InputSource::Driver;  // what keys, inputs and pointers write as
    bool autoplay = false;  // the bot plays too, from the next frame on (`autoplay on`)
};

// The words after the command's own words. Names may hold spaces ("Joystick Move X",
// "Enemypositions 3"), so a command can also take the line's remaining text as written.
class CommandArgs {
public:
    CommandArgs(std::vector<std::string_view> words, std::vector<std::string_view> tails)
        : words_(std::move(words)), tails_(std::move(tails)) {}

    std::size_t size() const { return words_.size(); }
    std::string_view operator[](std::size_t i) const { return words_[i]; }
    // The text from word `i` to the end of the line.
    std::string_view tail(std::size_t i) const { return tails_[i]; }
    // The text from word `first` up to (not including) word `last`.
    std::string_view span(std::size_t first, std::size_t last) const;

private:
    std::vector<std::string_view> words_;
    std::vector<std::string_view> tails_;
};

struct DriverCommand {
    static constexpr std::size_t kRestOfLine = std::numeric_limits<std::size_t>::max();

    std::string_view name;   // one or two words: "frames", "pref set"
    std::string_view usage;  // the arguments, as docs/driver.md writes them
    std::size_t min_args = 0;
    std::size_t max_args = 0;
    void (*run)(DriverContext&, const CommandArgs&) = nullptr;
};

// Every command the driver knows, gathered from the groups.
const std::vector<DriverCommand>& driver_commands();
void add_play_commands(std::vector<DriverCommand>& table);   // frames, clicks, keys, damage
void add_state_commands(std::vector<DriverCommand>& table);  // store, clock, loads, state, expect
void add_ad_commands(std::vector<DriverCommand>& table);     // the ad networks' settings
void add_language_commands(std::vector<DriverCommand>& table);  // the localization table

// Argument readers; each throws a bad_command naming `what` when the text does not fit or
// the value is outside [min, max]. Numbers default to what a float holds: the game's numbers
// are floats, and a double beyond that range has no float value.
uint64_t read_count(std::string_view text, std::string_view what,
                    uint64_t max = std::numeric_limits<uint64_t>::max());
int32_t read_int(std::string_view text, std::string_view what);
double read_number(std::string_view text, std::string_view what,
                   double min = std::numeric_limits<float>::lowest(), double max = std::numeric_limits<float>::max());
// JSON when the text is JSON (10, true, "x", [1,2]), otherwise the text itself.
nlohmann::json read_value(std::string_view text);

// "GameManager.Next2" → the type and the member; "fps::Player.damage" splits at the last dot.
std::pair<const TypeInfo*, std::string_view> read_type_member(std::string_view text);
// The first live component of `type` in creation order, or null.
Behaviour* first_live_of(Engine& engine, const TypeInfo& type);

}  // namespace tharvos
