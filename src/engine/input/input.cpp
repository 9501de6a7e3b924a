/*
 * Writes that arrive between frames pile up in per-source state, and begin_frame turns them into
 * the one view that readers get until the next frame. Key events go through the mapping to named
 * buttons at once, while axes are worked out from their feeds only in begin_frame. Names become
 * indices into parallel vectors, which grow as new names turn up and never shrink, so ids handed
 * out earlier stay usable after use_map or clear.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cmath>

namespace tharvos {

namespace {

constexpr std::size_t index_of(InputSource source) { return static_cast<std::size_t>(source); }

float finite_or_zero(float value) { return std::isfinite(value) ? value : 0.0f; }

// One frame of smoothing: back towards 0 by gravity, out towards the target by sensitivity.
float ease(float value, float target, const AxisSmoothing& s, float seconds) {
    // With snap, a reversal starts from 0: going from 0.6 towards -1 drops the 0.6 at once, and
    // the step below then uses sensitivity instead of gravity.
    if (s.snap && value * target < 0.0f) value = 0.0f;
    const bool returning = value * target < 0.0f || std::abs(target) < std::abs(value);
    const float step = (returning ? s.gravity : s.sensitivity) * seconds;
    // Landing on the target when it is within one step prevents overshoot. With gravity 3, a frame
    // of 0.1 s and target 0, 0.5 goes to 0.2 and then to exactly 0.
    if (std::abs(target - value) <= step) return target;
    return value + std::copysign(step, target - value);
}

}  // namespace

void Input::Switch::take(InputSource source) {
    // Tested before the count goes up, since afterwards any() would be true for the first holder
    // too.
    if (!any()) went_down = true;
    if (holds[index_of(source)]++ == 0) holders |= static_cast<uint8_t>(1u << index_of(source));
}

void Input::Switch::let_go(InputSource source) {
    uint16_t& n = holds[index_of(source)];
    // An unmatched release must stop here: the unsigned count would wrap to 65535 and leave the
    // source holding for good.
    if (n == 0) return;
    if (--n == 0) holders &= static_cast<uint8_t>(~(1u << index_of(source)));
    if (!any()) went_up = true;
}

// The edges are kept apart from the held state, so a tap that began and ended between two frames
// gives pressed and released together with held false.
void Input::Switch::latch() {
    held = any();
    pressed = went_down;
    released = went_up;
    went_down = went_up = false;
}

void Input::use_map(const InputMap& map) {
    for (Key& key : keys_) key.buttons.clear();
    for (Axis& axis : axes_) {
        axis.feeds.clear();
        axis.smoothing.reset();
    }
    for (const InputBinding& b : map.bindings) {
        if (b.target == InputBinding::Target::Button) {
            const uint32_t button = intern_button(b.name);
            keys_[intern_key(b.physical)].buttons.push_back(button);
            continue;
        }
        const bool from_key = b.kind == PhysicalKind::Switch;
        const uint32_t physical = from_key ? intern_key(b.physical) : intern_physical_axis(b.physical);
        axes_[intern_axis(b.name)].feeds.push_back({from_key, physical, b.factor});
    }
    for (const auto& [name, smoothing] : map.smoothing) axes_[intern_axis(name)].smoothing = smoothing;
    // Holds taken under the old bindings would not match the buttons a key feeds now. Once they
    // are cleared, releasing a key pressed before the switch does nothing.
    clear();
}

// Relies on a new name getting the next id, equal to the vector's size. Growth may move the
// elements, so a reference into the vector must be taken after interning.
uint32_t Input::intern_key(std::string_view name) {
    const uint32_t id = key_ids_.intern(name);
    if (id == keys_.size()) keys_.emplace_back();
    return id;
}

uint32_t Input::intern_button(std::string_view name) {
    const uint32_t id = button_ids_.intern(name);
    if (id == buttons_.size()) buttons_.emplace_back();
    return id;
}

uint32_t Input::intern_axis(std::string_view name) {
    const uint32_t id = axis_ids_.intern(name);
    if (id == axes_.size()) axes_.emplace_back();
    return id;
}

uint32_t Input::intern_physical_axis(std::string_view name) {
    const uint32_t id = physical_axis_ids_.intern(name);
    if (id == physical_axes_.size()) {
        const PhysicalInput* known = find_physical_input(name);
        const bool motion = known && known->kind == PhysicalKind::Motion;
        // A name that is not known as motion, including an unknown one, keeps its last written
        // value instead of adding up.
        physical_axes_.push_back({motion ? PhysicalKind::Motion : PhysicalKind::Axis});
    }
    return id;
}

void Input::press_key(InputSource source, std::string_view name) {
    Key& key = keys_[intern_key(name)];
    // A key adds at most one hold per source to its buttons, so one release undoes any number of
    // repeats. Two keys bound to the same button add two holds, and the button stays held until
    // both are up.
    if (key.state.held_by(index_of(source))) return;
    key.state.take(source);
    for (uint32_t button : key.buttons) buttons_[button].state.take(source);
}

void Input::release_key(InputSource source, std::string_view name) {
    // Looks the name up without interning it, so releasing a key never seen adds no entry.
    const uint32_t id = key_ids_.find(name);
    if (id == NameIds::kNone || !keys_[id].state.held_by(index_of(source))) return;
    Key& key = keys_[id];
    key.state.let_go(source);
    for (uint32_t button : key.buttons) buttons_[button].state.let_go(source);
}

void Input::move_axis(InputSource source, std::string_view name, float value) {
    PhysicalAxis& axis = physical_axes_[intern_physical_axis(name)];
    if (axis.kind == PhysicalKind::Motion) axis.moved[index_of(source)] += finite_or_zero(value);
    else axis.value[index_of(source)] = finite_or_zero(value);
}

void Input::set_button(InputSource source, std::string_view name, bool held) {
    set_button(source, ButtonId{intern_button(name)}, held);
}

void Input::set_axis(InputSource source, std::string_view name, float value) {
    set_axis(source, AxisId{intern_axis(name)}, value);
}

// An id is the engine's own (button_id, axis_id); one from elsewhere writes nothing.
void Input::set_button(InputSource source, ButtonId id, bool held) {
    if (id.index >= buttons_.size()) return;
    Button& button = buttons_[id.index];
    bool& direct = button.direct[index_of(source)];
    // Writing the same value every frame must not add holds. The direct hold is counted beside
    // those from keys, so ending it leaves a button held while a bound key is still down.
    if (direct == held) return;
    direct = held;
    if (held) button.state.take(source);
    else button.state.let_go(source);
}

void Input::set_axis(InputSource source, AxisId id, float value) {
    if (id.index < axes_.size()) axes_[id.index].direct[index_of(source)] = finite_or_zero(value);
}

const Input::Switch& Input::button_state(uint32_t id) const {
    static const Switch kUntouched;
    return id < buttons_.size() ? buttons_[id].state : kUntouched;
}

const Input::Switch& Input::key_state(std::string_view name) const {
    static const Switch kUntouched;
    const uint32_t id = key_ids_.find(name);
    return id == NameIds::kNone ? kUntouched : keys_[id].state;
}

const Input::Axis& Input::axis_state(uint32_t id) const {
    static const Axis kUntouched;
    return id < axes_.size() ? axes_[id] : kUntouched;
}

Input::Combined Input::combine(const Axis& axis) const {
    const auto larger = [](float a, float b) { return std::abs(b) > std::abs(a) ? b : a; };
    PerSource sticks{}, keys{};
    for (const AxisFeed& feed : axis.feeds) {
        if (feed.from_key) {
            const Switch& key = keys_[feed.index].state;
            if (!key.any()) continue;
            for (std::size_t s = 0; s < kInputSourceCount; ++s)
                if (key.held_by(s)) keys[s] += feed.factor;
            continue;
        }
        const PerSource& value = physical_axes_[feed.index].value;
        for (std::size_t s = 0; s < kInputSourceCount; ++s) sticks[s] = larger(sticks[s], value[s] * feed.factor);
    }
    Combined combined;
    for (std::size_t s = 0; s < kInputSourceCount; ++s) {
        // Clamped after the whole sum, so the order of feeds does not matter: 1 + 1 - 1 gives 1,
        // where clamping at each step would give 0. Sticks and motion are not clamped.
        const float source_keys = std::clamp(keys[s], -1.0f, 1.0f);
        combined.raw = larger(combined.raw, larger(larger(sticks[s], source_keys), axis.direct[s]));
        combined.keys = larger(combined.keys, source_keys);
        combined.analog = larger(combined.analog, larger(sticks[s], axis.direct[s]));
    }
    return combined;
}

void Input::begin_frame(double seconds) {
    // Axes read the live holds, not the latched flags, so a key tapped between frames reports a
    // press but adds nothing to its axis.
    for (Key& key : keys_) key.state.latch();
    for (Button& button : buttons_) button.state.latch();
    for (PhysicalAxis& axis : physical_axes_) {
        if (axis.kind != PhysicalKind::Motion) continue;
        // Movements of 3 and 4 since the last frame read as 7, and the reset makes a mouse at rest
        // read 0 in the next.
        axis.value = axis.moved;
        axis.moved = {};
    }
    const auto step = static_cast<float>(seconds);
    // Smoothing eases only what keys drive: a stick, a trigger or a value written directly is
    // read as it is, and wins over eased keys of no larger magnitude.
    for (Axis& axis : axes_) {
        const Combined combined = combine(axis);
        axis.raw = combined.raw;
        if (!axis.smoothing) {
            axis.smoothed = axis.raw;
            continue;
        }
        // Eased in its own field, so a stick that wins this frame does not disturb where the keys'
        // easing has got to.
        axis.keys_smoothed = ease(axis.keys_smoothed, combined.keys, *axis.smoothing, step);
        axis.smoothed = std::abs(axis.keys_smoothed) > std::abs(combined.analog) ? axis.keys_smoothed : combined.analog;
    }
    pointers_.begin_frame();
}

void Input::clear() {
    // Only the state is reset, as the key's button list belongs to the mapping. Pending edges go
    // too, so no release is reported, and a repeat event for a key still down counts as a new
    // press.
    for (Key& key : keys_) key.state = {};
    for (Button& button : buttons_) button = {};
    for (PhysicalAxis& axis : physical_axes_) axis.value = axis.moved = {};
    for (Axis& axis : axes_) {
        axis.direct = {};
        axis.raw = axis.smoothed = axis.keys_smoothed = 0.0f;
    }
    pointers_.clear();
}

}  // namespace tharvos
