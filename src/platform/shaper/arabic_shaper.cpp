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
        if (length == 0) {
            out.push_back(kReplacement);
            text.remove_prefix(1);
            continue;
        }
        const auto byte = [&](std::size_t i) { return static_cast<FriBidiChar>(static_cast<unsigned char>(text[i])); };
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

void shape_line(std::string_view line, bool keep_diacritics, bool eastern_digits, std::string& out) {
    // One line holds a few dozen letters; the buffers are reused across lines and calls.
    thread_local CodePoints logical, visual;
    decode(line, logical);
    if (!keep_diacritics) std::erase_if(logical, is_diacritic);
    if (eastern_digits)
        for (FriBidiChar& c : logical)
            if (c >= '0' && c <= '9') c = kEasternZero + (c - '0');
    if (logical.empty()) return;
    visual.resize(logical.size() + 1);
    FriBidiParType direction = FRIBIDI_PAR_ON;
    const auto length = static_cast<FriBidiStrIndex>(logical.size());
    if (!fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr))
        visual.assign(logical.begin(), logical.end());  // FriBidi could not allocate: shown unshaped
    for (FriBidiStrIndex i = 0; i < length; ++i)
        if (visual[static_cast<std::size_t>(i)] != kLigatureFill) encode(visual[static_cast<std::size_t>(i)], out);
}

}  // namespace

std::string shape(std::string_view text, bool keep_diacritics, bool eastern_digits) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        shape_line(text.substr(start, end == std::string_view::npos ? end : end - start), keep_diacritics,
                   eastern_digits, out);
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace tharvos::shaper
