/*
 * Builds the fixed table of input names and looks names up in it. The array a name stands in
 * decides its kind, and the kind decides what read_target lets a binding do with it. The table is
 * filled on first use and does not change afterwards, so pointers into it can be kept while the
 * program runs.
 */
#include "engine/input/physical_inputs.hpp"

#include <fmt/format.h>

namespace tharvos {

namespace {

constexpr const char* kNamedKeys[] = {
    "Up", "Down", "Left", "Right", "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End",
    "Page Up", "Page Down", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "Minus", "Equals", "Comma", "Period", "Slash", "Semicolon", "Quote", "Left Bracket", "Right Bracket",
    "Backslash", "Backquote"};

constexpr const char* kButtons[] = {
    "Mouse Left", "Mouse Right", "Mouse Middle",
    "Pad A", "Pad B", "Pad X", "Pad Y", "Pad Back", "Pad Start", "Pad Left Shoulder", "Pad Right Shoulder",
    "Pad Left Stick", "Pad Right Stick", "Pad Dpad Up", "Pad Dpad Down", "Pad Dpad Left", "Pad Dpad Right"};

// As axes, the triggers can move a named axis, but read_target refuses them a button.
constexpr const char* kAxes[] = {"Pad Left Stick X", "Pad Left Stick Y", "Pad Right Stick X", "Pad Right Stick Y",
                                 "Pad Left Trigger", "Pad Right Trigger"};

constexpr const char* kMotions[] = {"Mouse X", "Mouse Y", "Mouse Wheel"};

std::vector<PhysicalInput> build_table() {
    std::vector<PhysicalInput> table;
    // Counting through the letters needs a character set that keeps A to Z adjacent, as ASCII
    // does.
    for (char c = 'A'; c <= 'Z'; ++c) table.push_back({std::string(1, c), PhysicalKind::Switch});
    for (char c = '0'; c <= '9'; ++c) table.push_back({std::string(1, c), PhysicalKind::Switch});
    for (int f = 1; f <= 12; ++f) table.push_back({fmt::format("F{}", f), PhysicalKind::Switch});
    for (const char* name : kNamedKeys) table.push_back({name, PhysicalKind::Switch});
    for (const char* name : kButtons) table.push_back({name, PhysicalKind::Switch});
    for (const char* name : kAxes) table.push_back({name, PhysicalKind::Axis});
    for (const char* name : kMotions) table.push_back({name, PhysicalKind::Motion});
    return table;
}

}  // namespace

const std::vector<PhysicalInput>& physical_inputs() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static const std::vector<PhysicalInput> table = build_table();
    return table;
}

const PhysicalInput* find_physical_input(std::string_view name) {
    // Names must match exactly, including case and spaces: "w" or "PageUp" gives null.
    for (const PhysicalInput& input : physical_inputs())
        if (input.name == name) return &input;
    return nullptr;
}

}  // namespace tharvos
