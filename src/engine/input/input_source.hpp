#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tharvos {

// Who writes an input. Each source keeps its own state, so two devices holding "Fire" do not
// overwrite each other; `Input` combines them at the start of every frame.
enum class InputSource : uint8_t { Keyboard, Mouse, Controller, Touch, Driver, Bot };

inline constexpr std::size_t kInputSourceCount = 6;
inline constexpr std::array<std::string_view, kInputSourceCount> kInputSourceNames = {
    "keyboard", "mouse", "controller", "touch", "driver", "bot"};

inline std::string_view source_name(InputSource source) { return kInputSourceNames[static_cast<std::size_t>(source)]; }

inline std::optional<InputSource> source_named(std::string_view name) {
    for (std::size_t i = 0; i < kInputSourceCount; ++i)
        if (kInputSourceNames[i] == name) return static_cast<InputSource>(i);
    return std::nullopt;
}

}  // namespace tharvos
