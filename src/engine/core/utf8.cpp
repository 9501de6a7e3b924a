/*
 * Checks text for well-formed UTF-8 and makes the rest visible as escapes. utf8_sequence_length
 * judges the start of the text against a table of lead bytes, and the other functions walk the
 * text with it, stepping by the length it returns. A length of 0 means no valid sequence starts
 * there, so a caller has to stop or choose its own step.
 */
#include "engine/core/utf8.hpp"

#include <fmt/format.h>

namespace tharvos {
namespace {

bool in(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The second byte's range narrows after some lead bytes: that is what rules out overlong forms
// (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
struct LeadByte {
    unsigned char low, high;  // the lead bytes this row covers
    std::size_t length;
    unsigned char second_low, second_high;
};
// Bytes 80 to C1 and F5 to FF are in no row, so they can never lead a sequence.
constexpr LeadByte kLeadBytes[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

bool is_control(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

}  // namespace

std::size_t utf8_sequence_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return 1;
    for (const LeadByte& row : kLeadBytes) {
        if (!in(lead, row.low, row.high)) continue;
        // The size is tested first, which keeps text[1] and the loop below inside the text. For E2
        // 82 AC the row E1 to EC asks for three bytes, 82 and AC both fit, and the result is 3.
        if (text.size() < row.length || !in(static_cast<unsigned char>(text[1]), row.second_low, row.second_high))
            return 0;
        for (std::size_t at = 2; at < row.length; ++at)
            if (!in(static_cast<unsigned char>(text[at]), 0x80, 0xBF)) return 0;
        return row.length;
    }
    return 0;
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t length; !text.empty(); text.remove_prefix(length))
        if ((length = utf8_sequence_length(text)) == 0) return false;
    return true;
}

bool is_printable(std::string_view text) {
    for (std::size_t length; !text.empty(); text.remove_prefix(length))
        if ((length = utf8_sequence_length(text)) == 0 || (length == 1 && is_control(text[0]))) return false;
    return true;
}

std::string escape_unprintable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = utf8_sequence_length(text);
        // Only one byte is escaped before trying again, so good text after a broken sequence
        // survives: E2 82 41 comes out as \xE2\x82A.
        if (length == 0 || (length == 1 && is_control(text[0]))) {
            shown += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[0]));
            length = 1;
        } else {
            shown.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace tharvos
