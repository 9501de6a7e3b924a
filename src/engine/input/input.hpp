#pragma once
// Sections: ids · the mapping · writing (physical events, named inputs, pointers) · reading ·
// the frame · state kept per source.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/input_map.hpp"
#include "engine/input/input_source.hpp"
#include "engine/input/name_ids.hpp"
#include "engine/input/pointers.hpp"

namespace tharvos {

// A named input resolved once, for code that reads it every frame without hashing its name.
struct ButtonId {
    uint32_t index = NameIds::kNone;
};
struct AxisId {
    uint32_t index = NameIds::kNone;
};

// Named buttons and axes ("Fire", "Joystick Move X"), physical keys ("Escape", "W", "Pad A")
// and pointers. Each source (keyboard, mouse, controller, touch, driver, bot) writes its own
// state between frames; `begin_frame` combines them:
// - a button or key is held while any source holds it. It is pressed in the frame after the
//   first source takes it and released in the frame after the last one lets go, so a tap
//   shorter than a frame still counts as one press and one release, and a second source
//   joining a held button is no new press;
// - an axis's raw value is the value of largest magnitude over the sources (the earlier
//   source wins a tie). Within one source, the keys and buttons bound to the axis add up,
//   within -1..1, and count as one value beside its sticks and its direct value;
// - read as axis, what keys drive moves from its last value towards theirs by the axis's
//   smoothing; sticks, triggers and values written directly are read as they are. An axis
//   without smoothing follows the raw value at once.
// The mapping feeds named inputs from the physical events of each source.
class Input {
public:
    // Replaces the mapping; every state starts untouched.
    void use_map(const InputMap& map);

    // Physical events. Pressing a key the source already holds is a repeat and changes
    // nothing. `move_axis` sets a stick or a trigger; for a motion axis ("Mouse X", "Mouse
    // Wheel") it adds movement, and the frame reads the movement since the last frame.
    void press_key(InputSource source, std::string_view key);
    void release_key(InputSource source, std::string_view key);
    void move_axis(InputSource source, std::string_view axis, float value);

    // Named inputs written directly, past the mapping: the touch controls, the QA driver,
    // the bot. A value that is not finite counts as 0.
    void set_button(InputSource source, std::string_view name, bool held);
    void set_axis(InputSource source, std::string_view name, float value);
    // The same for a name resolved once (an on-screen control writing every frame).
    void set_button(InputSource source, ButtonId id, bool held);
    void set_axis(InputSource source, AxisId id, float value);

    void pointer_down(InputSource source, int64_t id, Vec2 position) { pointers_.down(source, id, position); }
    void pointer_move(InputSource source, int64_t id, Vec2 position) { pointers_.move(source, id, position); }
    void pointer_up(InputSource source, int64_t id) { pointers_.up(source, id); }

    // Reading, as this frame sees it. A name nothing has written reads as untouched.
    ButtonId button_id(std::string_view name) { return {intern_button(name)}; }
    AxisId axis_id(std::string_view name) { return {intern_axis(name)}; }

    bool held(std::string_view name) const { return button_state(button_ids_.find(name)).held; }
    bool pressed(std::string_view name) const { return button_state(button_ids_.find(name)).pressed; }
    bool released(std::string_view name) const { return button_state(button_ids_.find(name)).released; }
    bool held(ButtonId id) const { return button_state(id.index).held; }
    bool pressed(ButtonId id) const { return button_state(id.index).pressed; }
    bool released(ButtonId id) const { return button_state(id.index).released; }

    float axis(std::string_view name) const { return axis_state(axis_ids_.find(name)).smoothed; }
    float raw_axis(std::string_view name) const { return axis_state(axis_ids_.find(name)).raw; }
    float axis(AxisId id) const { return axis_state(id.index).smoothed; }
    float raw_axis(AxisId id) const { return axis_state(id.index).raw; }

    bool key(std::string_view name) const { return key_state(name).held; }
    bool key_pressed(std::string_view name) const { return key_state(name).pressed; }
    bool key_released(std::string_view name) const { return key_state(name).released; }

    const std::vector<Pointer>& pointers() const { return pointers_.list(); }

    // The frame's view of every source; `seconds` is the unscaled frame time the smoothing
    // moves by, so axes still ease in a paused game.
    void begin_frame(double seconds);

    // Every state back to untouched (a relaunch); the mapping stays.
    void clear();

private:
    using PerSource = std::array<float, kInputSourceCount>;

    // A key or a named button as every source holds it.
    struct Switch {
        std::array<uint16_t, kInputSourceCount> holds{};  // per source: how many things hold it
        uint8_t holders = 0;     // a bit per source with holds, so the frame's reads stay cheap
        bool went_down = false;  // since the frame began
        bool went_up = false;
        bool held = false;  // this frame
        bool pressed = false;
        bool released = false;

        bool any() const { return holders != 0; }
        bool held_by(std::size_t source) const { return (holders >> source) & 1u; }
        void take(InputSource source);
        void let_go(InputSource source);
        void latch();
    };
    struct Key {
        Switch state;
        std::vector<uint32_t> buttons;  // the named buttons it holds
    };
    struct Button {
        Switch state;
        std::array<bool, kInputSourceCount> direct{};  // held through set_button
    };
    struct PhysicalAxis {
        PhysicalKind kind = PhysicalKind::Axis;
        PerSource value{};  // what the frame reads
        PerSource moved{};  // motion since the frame began
    };
    // A key or a physical axis bound to a named axis.
    struct AxisFeed {
        bool from_key = false;
        uint32_t index = 0;
        float factor = 1.0f;
    };
    struct Axis {
        PerSource direct{};  // written through set_axis
        std::vector<AxisFeed> feeds;
        std::optional<AxisSmoothing> smoothing;
        float raw = 0.0f;
        float smoothed = 0.0f;
        float keys_smoothed = 0.0f;  // what the keys alone give, eased
    };
    // One frame's raw value of an axis, and the parts of it that keys and analog inputs give.
    struct Combined {
        float raw = 0.0f;
        float keys = 0.0f;
        float analog = 0.0f;
    };

    uint32_t intern_key(std::string_view name);
    uint32_t intern_button(std::string_view name);
    uint32_t intern_axis(std::string_view name);
    uint32_t intern_physical_axis(std::string_view name);

    const Switch& button_state(uint32_t id) const;
    const Switch& key_state(std::string_view name) const;
    const Axis& axis_state(uint32_t id) const;
    Combined combine(const Axis& axis) const;

    NameIds key_ids_, button_ids_, axis_ids_, physical_axis_ids_;
    std::vector<Key> keys_;
    std::vector<Button> buttons_;
    std::vector<Axis> axes_;
    std::vector<PhysicalAxis> physical_axes_;
    Pointers pointers_;
};

}  // namespace tharvos
