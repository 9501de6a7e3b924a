#pragma once
// The input names a touch layout publishes its controls under, and that the game's control
// mapping asks for every frame. Keyboard, mouse and pad bindings (config/input.json) feed the
// same names, so one name serves every device.
#include <array>
#include <string_view>

namespace tharvos::touch {

inline constexpr std::array<std::string_view, 52> kInputNames = {
    "Left", "Right", "Forward", "Back",
    "Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y",
    "Mouse X", "Mouse Y",
    "Xbox R Trigger", "Fire", "Xbox L Trigger", "Zoom", "Xbox Dpad X", "Xbox Dpad Y",
    "Mouse Scroll Wheel",
    "Reload", "Fire Mode", "Jump", "Crouch", "Prone", "Sprint", "Lean Left", "Lean Right", "Use",
    "Toggle Camera", "Throw Grenade", "Melee Attack", "Toggle Flashlight", "Holster Weapon", "Drop Weapon",
    "Bullet Time", "Toggle Deadzone Aiming", "Help", "Main Menu", "Pause",
    "Select Next Weapon", "Select Previous Weapon", "Select Next Grenade",
    "Select Weapon 1", "Select Weapon 2", "Select Weapon 3", "Select Weapon 4", "Select Weapon 5",
    "Select Weapon 6", "Select Weapon 7", "Select Weapon 8", "Select Weapon 9", "Select Weapon 0"};

inline constexpr bool is_input_name(std::string_view name) {
    for (std::string_view known : kInputNames)
        if (known == name) return true;
    return false;
}

}  // namespace tharvos::touch
