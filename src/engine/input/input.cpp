#include "engine/input/input.hpp"

namespace tharvos {

void Input::begin_frame() {
    latch(buttons_);
    latch(keys_);
}

void Input::latch(Switches& switches) {
    for (auto& [name, s] : switches) {
        s.pressed = s.went_down;
        s.released = s.went_up;
        s.went_down = s.went_up = false;
    }
}

void Input::change(Switches& switches, std::string_view name, bool down) {
    auto it = switches.find(name);
    if (it == switches.end()) it = switches.emplace(std::string(name), Switch{}).first;
    Switch& s = it->second;
    if (down && !s.held) s.went_down = true;
    if (!down && s.held) s.went_up = true;
    s.held = down;
}

const Input::Switch& Input::state(const Switches& switches, std::string_view name) {
    static const Switch kUntouched;
    const auto it = switches.find(name);
    return it == switches.end() ? kUntouched : it->second;
}

void Input::set_axis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) axes_.emplace(std::string(name), value);
    else it->second = value;
}

float Input::axis(std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::clear() {
    buttons_.clear();
    keys_.clear();
    axes_.clear();
}

}  // namespace tharvos
