/*
 * Converts UTF-8 text to display order one line at a time. The public function cuts the text at
 * newlines; each line is decoded to code points, edited, run through FriBidi and encoded onto the
 * end of one shared output string. The edits come before FriBidi because its types, levels and
 * joining data are parallel arrays, indexed by position in the edited line.
 */
#include "platform/shaper/arabic_shaper.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <fribidi.h>

#include "engine/core/utf8.hpp"

namespace tharvos::shaper {

namespace {

using CodePoints = std::vector<FriBidiChar>;

constexpr FriBidiChar kReplacement = 0xFFFD;
// FriBidi leaves this in the place of the second letter of a ligature it made.
constexpr FriBidiChar kLigatureFill = 0xFEFF;
constexpr FriBidiChar kEasternZero = 0x0660;

struct Range {
    FriBidiChar first, last;
};
// The Arabic combining marks: harakat, tanwin, shadda, sukun, the dagger alif, Quranic
// annotation marks.
constexpr Range kDiacritics[] = {
    {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
    {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x08D3, 0x08E1}, {0x08E3, 0x08FF},
};

bool is_diacritic(FriBidiChar c) {
    return std::ranges::any_of(kDiacritics, [c](const Range& r) { return c >= r.first && c <= r.last; });
}

void decode(std::string_view text, CodePoints& out) {
    out.clear();
    while (!text.empty()) {
        const std::size_t length = utf8_sequence_length(text);
        // Length 0 marks a byte that starts no sequence. Only that byte is dropped, so decoding
        // picks up again at the next one and the loop still ends.
        if (length == 0) {
            out.push_back(kReplacement);
            text.remove_prefix(1);
            continue;
        }
        const auto byte = [&](std::size_t i) { return static_cast<FriBidiChar>(static_cast<unsigned char>(text[i])); };
        // The shift leaves the lead byte's payload bits: for D9 84 the length is 2, the mask 0x1F,
        // and 0x19 << 6 | 0x04 gives U+0644. A single byte skips the mask, which would cut 'A'
        // (0x41) to 0x01.
        FriBidiChar c = length == 1 ? byte(0) : byte(0) & (0x7Fu >> length);
        for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3Fu);
        out.push_back(c);
        text.remove_prefix(length);
    }
}

void encode(FriBidiChar c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// FriBidi's steps one by one, as its log2vis takes them, on buffers kept from line to line:
// log2vis allocates its own on every call.
struct LineBuffers {
    CodePoints logical, visual;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
    std::vector<FriBidiArabicProp> joining;
};

void shape_line(std::string_view line, bool keep_diacritics, bool eastern_digits, std::string& out) {
    // One set per thread, so concurrent calls share nothing. Old contents remain until each step
    // overwrites them.
    thread_local LineBuffers b;
    decode(line, b.logical);
    if (!keep_diacritics) std::erase_if(b.logical, is_diacritic);
    if (eastern_digits)
        for (FriBidiChar& c : b.logical)
            if (c >= '0' && c <= '9') c = kEasternZero + (c - '0');
    // Also reached when a line held only dropped marks. The caller still writes the newline, so
    // blank lines survive.
    if (b.logical.empty()) return;
    const auto length = static_cast<FriBidiStrIndex>(b.logical.size());
    b.types.resize(b.logical.size());
    b.brackets.resize(b.logical.size());
    b.levels.resize(b.logical.size());
    b.joining.resize(b.logical.size());
    // Shaping and reordering change this copy in place; the logical line stays intact as the
    // fallback.
    b.visual = b.logical;
    constexpr FriBidiFlags kFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    FriBidiParType direction = FRIBIDI_PAR_ON;
    fribidi_get_bidi_types(b.logical.data(), length, b.types.data());
    fribidi_get_bracket_types(b.logical.data(), length, b.types.data(), b.brackets.data());
    // 0: FriBidi could not allocate; the line is shown as it is.
    if (fribidi_get_par_embedding_levels_ex(b.types.data(), b.brackets.data(), length, &direction, b.levels.data())) {
        fribidi_get_joining_types(b.logical.data(), length, b.joining.data());
        // Joining depends on neighbours in reading order, so it and the shaping must come before
        // the reorder.
        fribidi_join_arabic(b.types.data(), length, b.levels.data(), b.joining.data());
        fribidi_shape(kFlags, b.levels.data(), length, b.joining.data(), b.visual.data());
        if (!fribidi_reorder_line(kFlags, b.types.data(), length, 0, direction, b.levels.data(), b.visual.data(),
                                  nullptr))
            b.visual = b.logical;
    }
    for (FriBidiChar c : b.visual)
        if (c != kLigatureFill) encode(c, out);
}

}  // namespace

std::string shape(std::string_view text, bool keep_diacritics, bool eastern_digits) {
    std::string out;
    // An Arabic letter of two bytes becomes a presentation form of three: ten letters, 20 bytes,
    // need 30.
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        shape_line(text.substr(start, end == std::string_view::npos ? end : end - start), keep_diacritics,
                   eastern_digits, out);
        // Tested after shaping, so the last line needs no newline. For "a\n" the second pass
        // starts at 2, the text's size, and adds nothing.
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace tharvos::shaper
