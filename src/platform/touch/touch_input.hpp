#pragma once
#include <string_view>

#include "engine/input/input.hpp"

namespace tharvos::touch {

// What the game's control mapping asks the package: an input name read as axis (smoothed where
// keys drive it), raw axis, held, pressed this frame or released this frame. The on-screen
// controls write their names as the touch source of the engine's input, beside the keyboard,
// mouse and pad; so while no touch layout is active every name answers from the engine's own
// axes and buttons, and while one is, a finger and a key on one name combine.
//
// A name is resolved once, into the engine's ids for it, so reading it in a frame looks
// nothing up by text.
class TouchInput {
public:
    struct Name {
        ButtonId button;
        AxisId axis;
    };

    explicit TouchInput(Input& input) : input_(&input) {}

    Name resolve(std::string_view name) const { return {input_->button_id(name), input_->axis_id(name)}; }

    float axis(Name name) const { return input_->axis(name.axis); }
    float raw_axis(Name name) const { return input_->raw_axis(name.axis); }
    bool held(Name name) const { return input_->held(name.button); }
    bool pressed(Name name) const { return input_->pressed(name.button); }
    bool released(Name name) const { return input_->released(name.button); }

private:
    Input* input_;
};

}  // namespace tharvos::touch
