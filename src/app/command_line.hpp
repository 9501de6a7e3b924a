#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tharvos {

// What the player or a test asked for on the command line.
struct CommandLine {
    bool headless = false;
    std::optional<std::string> script;  // "-" reads standard input
    std::optional<uint64_t> seed;       // none: a fresh seed each run
    std::optional<std::string> data_dir;
    std::optional<std::string> assets_dir;  // none: next to the executable
    bool quiet = false;
    std::optional<uint64_t> frames;  // none: run until the game quits
    bool ads_off = false;            // every ad network unreachable this run
    bool autoplay = false;           // the bot plays
    std::optional<int32_t> map;      // start this map's stage directly (with `stage`)
    std::optional<int32_t> stage;
    bool help = false;
    // The desktop window's runs for tests and pictures.
    std::optional<std::string> screenshot;  // a PNG of the frame --after seconds in
    std::optional<double> after;
    std::optional<double> measure;  // seconds to play uncapped, then one JSON line of frame times
    bool touch = false;             // the touch layout, with the mouse as a finger
    std::optional<std::pair<int, int>> window;  // the window's width and height
};

struct CommandLineResult {
    CommandLine options;
    std::string error;  // one line naming the option; empty when the line was fine
};

// Accepts "--option VALUE" and "--option=VALUE".
CommandLineResult parse_command_line(const std::vector<std::string>& args);

// The text of --help: every option, one a line.
std::string command_line_help();

}  // namespace tharvos
