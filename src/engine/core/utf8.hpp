#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tharvos {

// The length of the well-formed UTF-8 sequence at the start of `text` (1 to 4), or 0 when the
// first byte does not start one: a stray continuation byte, an overlong form, a surrogate, a
// code point past U+10FFFF, or a sequence cut short. The same rules as the JSON printer's, so
// text this accepts never stops a dump.
std::size_t utf8_sequence_length(std::string_view text);

// `text` with every byte that cannot be shown on one line written as \xNN: bytes that are not
// part of well-formed UTF-8, and control characters other than tab.
std::string escape_unprintable(std::string_view text);
// True when escape_unprintable would change nothing.
bool is_printable(std::string_view text);

}  // namespace tharvos
