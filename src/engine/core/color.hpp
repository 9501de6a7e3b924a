#pragma once
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace tharvos {

// A colour with channels 0..1. Scenes write it as "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..255.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static std::optional<Color> from_json(const nlohmann::json& value);
    // [r, g, b, a] in 0..255, as the QA driver prints it.
    nlohmann::json to_json_bytes() const;
    bool operator==(const Color&) const = default;
};

}  // namespace tharvos
