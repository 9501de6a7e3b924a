/*
 * Loads a scene file whole and turns it into JSON, handing back nothing and a filled problem when
 * either step fails. parse_json_text first runs its own scan over the text for what the parser
 * must not be given, and only then calls the parser; both kinds of error are reported by line and
 * column, worked out from a byte offset.
 */
#include "engine/scene/json_text.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/read_stream.hpp"

namespace tharvos {

namespace {

std::string line_and_column(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

struct ScanProblem {
    std::size_t at;
    std::string what;
};

bool in_number(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Finds what the parser must not see: nesting past the limit, a number out of a double's range.
// Malformed text is left to the parser, which reports it with its place.
std::optional<ScanProblem> scan(std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Strings are stepped over so that brackets and digits in them don't count. A backslash
        // skips the character after it, so \" doesn't end the string; an unclosed string simply
        // runs to the end of the text.
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting)
                return ScanProblem{i, fmt::format("arrays and objects nested more than {} deep", kMaxJsonNesting)};
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i;
            while (end < text.size() && in_number(text[end])) ++end;
            double value = 0.0;
            const auto result = std::from_chars(text.data() + i, text.data() + end, value);
            // Only the range is judged here: 1e999 is reported, while an ill-formed number passes
            // on to the parser. The quoted number is cut to 40 characters to keep the message
            // short.
            if (result.ec == std::errc::result_out_of_range) {
                const std::string_view number = text.substr(i, std::min<std::size_t>(end - i, 40));
                return ScanProblem{i, fmt::format("the number {} is out of range for a double", number)};
            }
            // Stops on the number's last character because the loop's own ++i then steps past it.
            // The first character is itself in_number, so end is at least i + 1.
            i = end - 1;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_scene_text(const std::string& path, std::string& problem) {
    std::error_code ec;
    // Asked first because on Linux a folder can be opened like a file and fails only when read,
    // with a less clear message.
    if (std::filesystem::is_directory(path, ec)) {
        problem = "is a folder, not a scene file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = fmt::format("cannot open: {}", std::strerror(errno));
        return std::nullopt;
    }
    std::string text = read_rest(in);
    if (in.bad()) {
        problem = fmt::format("cannot read: {}", std::strerror(errno));
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> parse_json_text(const std::string& text, std::string& problem) {
    if (auto found = scan(text)) {
        problem = fmt::format("{}: {}", line_and_column(text, found->at), found->what);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // The library puts its own tag, such as [json.exception.parse_error.101], before these
        // words; cutting there leaves the readable part.
        if (auto at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
        // e.byte counts from 1, while line_and_column wants an offset from 0. A zero is kept as 0,
        // since taking 1 from it would wrap to a huge number and point at the end of the text.
        problem = fmt::format("{}: malformed JSON ({})", line_and_column(text, e.byte ? e.byte - 1 : 0), what);
    } catch (const nlohmann::json::exception& e) {
        // The scan above catches what is known to get here; anything else still names the file.
        problem = fmt::format("unreadable JSON ({})", e.what());
    }
    return std::nullopt;
}

}  // namespace tharvos
