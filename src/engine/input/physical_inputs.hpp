#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tharvos {

// The names of the physical keys, buttons and axes that the mapping file binds and the hosts
// report ("W", "Space", "Mouse Left", "Pad A", "Pad Left Stick X", ...).
enum class PhysicalKind : uint8_t {
    Switch,  // a key or a button: down or up
    Axis,    // a position that holds until it changes: a stick, a trigger (-1..1, 0..1)
    Motion,  // movement since the last frame (mouse, wheel): summed within a frame, 0 after it
};

struct PhysicalInput {
    std::string name;
    PhysicalKind kind;
};

const std::vector<PhysicalInput>& physical_inputs();
// Null for a name the game does not know.
const PhysicalInput* find_physical_input(std::string_view name);

}  // namespace tharvos
