#include "game/controls/localization_table.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace tharvos {

namespace {

constexpr std::string_view kNewline = "[Newline]";
// What a comma and a line break inside quotes stand as until the line is split into cells.
constexpr std::string_view kCommaHeld = "[comma]";
constexpr std::string_view kNewlineHeld = "[newline]";

bool marker_at(std::string_view text, std::size_t at) { return text.substr(at, kNewline.size()) == kNewline; }

// The first of `chars` in `text` from `from`, or npos. A table lookup per byte: find_first_of
// searches its set anew for every byte, which made reading a big table several times slower.
template <char... Chars>
std::size_t find_any(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (((text[i] == Chars) || ...)) return i;
    return std::string_view::npos;
}

// One line of the resource with its quoted spans held, and the line of the file it starts on.
struct Line {
    std::string text;
    int number;
};

// The resource as lines, empty ones dropped. A quoted span runs from a double quote to the
// next one after at least one character (that character may itself be a quote); every quote
// in it is dropped and its commas and line breaks are held, so that neither splits. A quote
// with no span after it stays as it is.
std::vector<Line> read_lines(std::string_view text) {
    std::vector<Line> lines;
    Line line{{}, 1};
    int file_line = 1;
    const auto end_line = [&] {
        if (line.text.find_first_not_of(" \t\r\v\f") != std::string::npos) lines.push_back(std::move(line));
        line = {{}, file_line};
    };
    const auto append = [&](std::string_view part) {
        if (line.text.empty()) line.number = file_line;
        line.text += part;
    };
    // The span's inside, from `from` up to the closing quote at `close`.
    const auto append_span = [&](std::size_t from, std::size_t close) {
        if (line.text.empty()) line.number = file_line;
        while (from < close) {
            const std::size_t special = std::min(find_any<',', '\n', '"', '['>(text, from), close);
            line.text += text.substr(from, special - from);
            if (special == close) break;
            const char c = text[special];
            from = special + 1;
            if (c == ',') {
                line.text += kCommaHeld;
            } else if (c == '\n') {
                ++file_line;
                line.text += kNewlineHeld;
            } else if (c == '[') {
                if (marker_at(text, special)) {
                    line.text += kNewlineHeld;
                    from = special + kNewline.size();
                } else {
                    line.text += '[';
                }
            }  // a quote inside the span is dropped
        }
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t special = find_any<'\n', '"', '['>(text, at);
        if (special == std::string_view::npos) {
            append(text.substr(at));
            break;
        }
        if (special > at) append(text.substr(at, special - at));
        at = special;
        const char c = text[at];
        if (c == '\n') {
            ++file_line;
            ++at;
            end_line();
        } else if (c == '[') {
            if (marker_at(text, at)) {
                at += kNewline.size();
                end_line();
            } else {
                append("[");
                ++at;
            }
        } else {
            std::size_t close = std::string_view::npos;
            if (at + 1 < text.size())
                close = text.find('"', at + 1 + (marker_at(text, at + 1) ? kNewline.size() : 1));
            if (close == std::string_view::npos) {
                append("\"");
                ++at;
            } else {
                append_span(at + 1, close);
                at = close + 1;
            }
        }
    }
    end_line();
    return lines;
}

std::string_view trim(std::string_view cell) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = cell.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return cell.substr(first, cell.find_last_not_of(kSpace) - first + 1);
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0;;) {
        const auto at = text.find(from, start);
        out.append(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return out;
        out.append(to);
        start = at + from.size();
    }
}

// The line's cells, trimmed, with what the quotes held given back, into `cells`.
void read_cells(std::string_view line, std::vector<std::string>& cells) {
    cells.clear();
    for (std::size_t start = 0;;) {
        const auto comma = line.find(',', start);
        const std::string_view cell = trim(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        cells.push_back(cell.find('[') == std::string_view::npos
                            ? std::string(cell)
                            : replace_all(replace_all(cell, kCommaHeld, ","), kNewlineHeld, "\n"));
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

// A key or a language name as an error line shows it: a line break in it (quoted in the
// resource) is written as \n, so that the error stays one line.
std::string one_line(std::string_view text) { return replace_all(replace_all(text, "\r", "\\r"), "\n", "\\n"); }

std::string read_resource(const TextResource& resource, LocalizationTable& table) {
    const std::vector<Line> lines = read_lines(resource.text);
    if (lines.empty()) return {};
    std::vector<std::string> columns, cells;
    read_cells(lines.front().text, columns);
    std::vector<LanguageTexts*> languages;
    for (std::size_t c = 1; c < columns.size(); ++c) {
        languages.push_back(&table[columns[c]]);
        languages.back()->reserve(languages.back()->size() + lines.size() - 1);
    }
    // A language the header names twice would get every key twice: its second column counts
    // as a duplicate of the first.
    const auto named_before = [&](std::size_t c) {
        return std::find(languages.begin(), languages.begin() + static_cast<std::ptrdiff_t>(c - 1),
                         languages[c - 1]) != languages.begin() + static_cast<std::ptrdiff_t>(c - 1);
    };
    for (std::size_t l = 1; l < lines.size(); ++l) {
        const auto fail = [&](const std::string& what) {
            return fmt::format("{}: line {}: {}", resource.name, lines[l].number, what);
        };
        read_cells(lines[l].text, cells);
        if (cells.size() < columns.size())
            return fail(fmt::format("{} cells, but the header has {} columns", cells.size(), columns.size()));
        // The whole line or nothing of it: a duplicate is found before any of its texts go in.
        for (std::size_t c = 1; c < columns.size(); ++c)
            if (languages[c - 1]->contains(cells[0]) || named_before(c))
                return fail(fmt::format("the key \"{}\" is already in {}", one_line(cells[0]), one_line(columns[c])));
        for (std::size_t c = 1; c < columns.size(); ++c) languages[c - 1]->emplace(cells[0], std::move(cells[c]));
    }
    return {};
}

}  // namespace

std::string replace_markers(std::string_view text) {
    return replace_all(text, kNewline, "\n");
}

std::string read_localization(const std::vector<TextResource>& resources, LocalizationTable& table) {
    for (const TextResource& resource : resources)
        if (auto error = read_resource(resource, table); !error.empty()) return error;
    return {};
}

}  // namespace tharvos
