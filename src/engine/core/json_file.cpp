/*
 * Takes a data file from disk to checked JSON in separate steps that the caller chains. Reading
 * and parsing return nothing on failure and set `error`; unknown_key is the reverse, returning
 * nothing when every key is allowed.
 */
#include "engine/core/json_file.hpp"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/read_stream.hpp"

namespace tharvos {

std::optional<std::string> read_data_file(const std::string& file, std::string& error) {
    std::error_code unknown;
    // When the check itself fails, the open below decides instead, so "not found" is said only of
    // a file known to be absent.
    if (!std::filesystem::exists(file, unknown) && !unknown) {
        error = file + ": not found";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text = read_rest(in);
    // fail() is not tested, because merely reaching the end of a stream can set it.
    if (!in.is_open() || in.bad()) {
        error = file + ": cannot be read";
        return std::nullopt;
    }
    return text;
}

// The reader's own message reads "[json.exception.parse_error.101] parse error at line 2,
// column 7: syntax error ..."; keep the place first, as every other error does.
std::optional<nlohmann::json> parse_data_json(const std::string& text, const std::string& file, std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        const std::string what = e.what();
        const auto at = what.find(" at line ");
        const auto colon = at == std::string::npos ? at : what.find(": ", at);
        if (colon == std::string::npos) {
            error = fmt::format("{}: malformed JSON ({})", file, what);
        } else {
            const std::string place = what.substr(at + 4, colon - at - 4);
            error = fmt::format("{}: {}: malformed JSON ({})", file, place, what.substr(colon + 2));
        }
        return std::nullopt;
    }
}

std::optional<std::string> unknown_key(const nlohmann::json& j, std::initializer_list<std::string_view> allowed) {
    // nlohmann::json keeps its keys sorted, so the first unknown key is first by name, not by
    // position in the file.
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || a == key;
        if (!known) return key;
    }
    return std::nullopt;
}

}  // namespace tharvos
