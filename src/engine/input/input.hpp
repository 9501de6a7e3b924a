#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

namespace tharvos {

// Named buttons and axes ("Fire", "Joystick Move X") and keyboard keys ("Escape", "P").
// Sources (keyboard, touch controls, the QA driver) set states between frames; `begin_frame`
// turns them into this frame's pressed/released edges, so a tap shorter than a frame still
// counts as one press and one release.
class Input {
public:
    void begin_frame();

    void set_button(std::string_view name, bool held) { change(buttons_, name, held); }
    bool button(std::string_view name) const { return state(buttons_, name).held; }
    bool pressed(std::string_view name) const { return state(buttons_, name).pressed; }
    bool released(std::string_view name) const { return state(buttons_, name).released; }

    void set_axis(std::string_view name, float value);
    float axis(std::string_view name) const;

    void set_key(std::string_view name, bool down) { change(keys_, name, down); }
    bool key(std::string_view name) const { return state(keys_, name).held; }
    bool key_pressed(std::string_view name) const { return state(keys_, name).pressed; }
    bool key_released(std::string_view name) const { return state(keys_, name).released; }

    void clear();

private:
    struct Switch {
        bool held = false;
        bool pressed = false;  // this frame
        bool released = false;
        bool went_down = false;  // since the last frame began
        bool went_up = false;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Switches = std::unordered_map<std::string, Switch, NameHash, std::equal_to<>>;

    static void change(Switches& switches, std::string_view name, bool down);
    static const Switch& state(const Switches& switches, std::string_view name);
    static void latch(Switches& switches);

    Switches buttons_;
    Switches keys_;
    std::unordered_map<std::string, float, NameHash, std::equal_to<>> axes_;
};

}  // namespace tharvos
