/*
 * Converts colours between scene JSON and float channels. Both input forms fill one array that
 * starts at 1, so a missing alpha means opaque, and the first bad part ends the reading with no
 * colour.
 */
#include "engine/core/color.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace tharvos {

namespace {
// High digit first: "8f" gives 8 * 16 + 15 = 143. The caller makes sure that both characters lie
// inside the string.
std::optional<int> hex_byte(const std::string& s, std::size_t at) {
    int v = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        const char c = s[i];
        v *= 16;
        if (c >= '0' && c <= '9') v += c - '0';
        else if (c >= 'a' && c <= 'f') v += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v += c - 'A' + 10;
        else return std::nullopt;
    }
    return v;
}
}  // namespace

std::optional<Color> Color::from_json(const nlohmann::json& value) {
    float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        // Three rounds for 7 characters, four for 9; pair i starts just past the '#' and the pairs
        // before it.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            auto byte = hex_byte(s, 1 + i * 2);
            if (!byte) return std::nullopt;
            channel[i] = static_cast<float>(*byte) / 255.0f;
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return std::nullopt;
            const double v = value[i].get<double>();
            if (v < 0.0 || v > 255.0) return std::nullopt;
            channel[i] = static_cast<float>(v / 255.0);
        }
    } else {
        return std::nullopt;
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

nlohmann::json Color::to_json_bytes() const {
    // Clamped first, since the fields can hold values outside 0..1, then rounded: 0.5 gives 127.5,
    // written as 128.
    auto byte = [](float c) { return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return nlohmann::json::array({byte(r), byte(g), byte(b), byte(a)});
}

}  // namespace tharvos
