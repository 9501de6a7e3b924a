#pragma once
// What the readers of the game's JSON data files (config/input.json, config/ads.json) share:
// each error is one line that names the file, then the place.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tharvos {

// The file's text; none, and "FILE: not found" or "FILE: cannot be read" in `error`, when there is
// nothing to read.
std::optional<std::string> read_data_file(const std::string& file, std::string& error);

// The text as JSON; none, and "FILE: line 2, column 7: malformed JSON (syntax error ...)" in
// `error`, when it is not JSON.
std::optional<nlohmann::json> parse_data_json(const std::string& text, const std::string& file, std::string& error);

// The first key of the object `j` that is not among `allowed`.
std::optional<std::string> unknown_key(const nlohmann::json& j, std::initializer_list<std::string_view> allowed);

}  // namespace tharvos
