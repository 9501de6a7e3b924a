#pragma once
// The mapping from physical keys, buttons and axes to named inputs, as the game ships it in
// assets/config/input.json:
//
//   {"smoothing": {"Joystick Move Y": {"gravity": 3, "sensitivity": 3, "snap": true}},
//    "bindings": {"W": {"axis": "Joystick Move Y", "value": 1},
//                 "Space": {"button": "Jump"},
//                 "Pad A": [{"button": "Jump"}, {"button": "Use"}],
//                 "Pad Left Stick Y": {"axis": "Joystick Move Y", "scale": -1}}}
//
// A key or button holds a named button, or moves a named axis to `value` (1 unless given)
// while it is down; a physical axis moves a named axis by its own value times `scale`.
// `smoothing` says how fast an axis read as axis follows its raw value; an axis without it
// follows at once.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/physical_inputs.hpp"

namespace tharvos {

// Units per second. Gravity pulls the smoothed value back towards 0, sensitivity pushes it
// towards a raw value further from 0; snap drops it to 0 at once when the raw value turns to
// the other side.
struct AxisSmoothing {
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    bool snap = false;
};

struct InputBinding {
    enum class Target : uint8_t { Button, Axis };

    std::string physical;
    PhysicalKind kind = PhysicalKind::Switch;
    Target target = Target::Button;
    std::string name;
    float factor = 1.0f;  // a key or button: the axis value while down; an axis: its scale
};

struct InputMap {
    std::vector<InputBinding> bindings;
    std::vector<std::pair<std::string, AxisSmoothing>> smoothing;
};

// Null with a one-line error that starts with the file and the place.
std::optional<InputMap> parse_input_map(const std::string& text, const std::string& file, std::string& error);
std::optional<InputMap> read_input_map(const std::string& file, std::string& error);

}  // namespace tharvos
