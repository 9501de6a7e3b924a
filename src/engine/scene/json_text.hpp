#pragma once
// Reading a scene file's JSON so that no file can stop the game: what the path names is checked
// (a folder, nothing), and the text is scanned before the JSON library parses it, since that
// library copies nested values recursively (a value nested 100,000 deep overflows the stack)
// and throws a message with no place on a number that a double cannot hold.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tharvos {

// Deeper nesting of arrays and objects anywhere in a file is an error. A scene object costs
// two levels (the object, its "children"); values of fields need few.
inline constexpr int kMaxJsonNesting = 256;

// The file's text, or nullopt with `problem` saying why not (missing, a folder, unreadable).
std::optional<std::string> read_scene_text(const std::string& path, std::string& problem);

// The parsed value, or nullopt with `problem` set to "line L, column C: what is wrong".
std::optional<nlohmann::json> parse_json_text(const std::string& text, std::string& problem);

}  // namespace tharvos
