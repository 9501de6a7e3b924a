#pragma once
// The localization table and its comma-separated resources.
//
//   Key,English,Arabic
//   greeting, Hello ,"Hi, you"
//   two_lines,"Game[Newline]Over",...
//
// Line 1 names the languages (its first cell, the key column's title, is ignored); every
// further line that is not blank is a key and its texts in the header's order. Cells are
// trimmed. A double-quoted span may hold commas and line breaks; its quotes are dropped (there
// is no escape for a literal quote). "[Newline]" anywhere stands for a line break: inside
// quotes it is one in the text, outside it ends the line.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tharvos {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
// Key to text in one language; keys compare exactly.
using LanguageTexts = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;
// Language name to its texts.
using LocalizationTable = std::map<std::string, LanguageTexts, std::less<>>;

struct TextResource {
    std::string name;  // as errors name it: "Localization/menu.csv"
    std::string text;
};

// Every "[Newline]" replaced by a line break.
std::string replace_markers(std::string_view text);

// Adds the resources to `table`, in order. A line with fewer cells than its header has
// columns, or a key that a language already has (from this resource or an earlier one),
// stops the reading: what was read before it stays, the rest is not read, and the result is
// the line "NAME: line N: what is wrong". "" when everything was read.
std::string read_localization(const std::vector<TextResource>& resources, LocalizationTable& table);

}  // namespace tharvos
