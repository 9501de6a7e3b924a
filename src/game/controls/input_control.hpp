#pragma once
// The one place where the player's controls are read during play. A behaviour on the player
// object, beside the framework's player component: every frame it asks the touch-control
// package for the named sticks and buttons and turns them into the plain fields of
// fps::Controls (held and pressed flags, move and look values, the directional pad), which the
// framework's movement, look, weapon and player code read. It also drives the crosshair: red
// over an enemy, white over anything else.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/physics/physics_world.hpp"
#include "platform/fps/controls.hpp"
#include "platform/touch/touch_input.hpp"

namespace tharvos {

namespace fps {
class Player;
}

class Collider;

class InputControl : public Behaviour, public fps::Controls {
public:
    // Scene references.
    Object* cam = nullptr;             // the view the crosshair ray goes through
    Object* whiteRectangle = nullptr;  // shown when the ray meets no enemy
    Object* RedRectangle = nullptr;    // shown when it meets one

    // For a scene control to bind; the next evaluation writes grenadeHold from "Throw Grenade"
    // again, so either lasts one frame at most.
    void gr() { grenadeHold = true; }
    void gr1() { grenadeHold = false; }

    // The square of a look deflection with its sign kept, scaled by the smoothed frame time so
    // that at 60 frames a second the factor is 1.
    float AccelerateInput(float input) const;

    // The per-frame evaluation (the engine runs it every frame; tests and benchmarks call it).
    void evaluate();

    // Every public bool and float field by name, for scenes and the QA driver's `state`.
    struct BoolField {
        std::string_view name;
        bool fps::Controls::*member;
    };
    struct FloatField {
        std::string_view name;
        float fps::Controls::*member;
    };
    static const std::array<BoolField, 56> kBoolFields;
    static const std::array<FloatField, 8> kFloatFields;

protected:
    void on_create() override;
    void on_start() override;
    void on_frame() override { evaluate(); }

private:
    // The buttons of the last step, read in this order.
    enum class Read { Held, Pressed, Released };
    struct ButtonRead {
        bool fps::Controls::*field;
        std::string_view name;
        Read read;
    };
    static const std::array<ButtonRead, 39> kButtonReads;

    // One side of the directional pad: its hold and press fields and its latch.
    struct PadSide {
        bool fps::Controls::*hold;
        bool fps::Controls::*press;
        bool InputControl::*latch;
    };
    void pad(touch::TouchInput::Name axis, const PadSide& positive, const PadSide& negative);
    void crosshair();
    bool read(const ButtonRead& entry, touch::TouchInput::Name name) const;

    fps::Player* PlayerComponent = nullptr;
    Vec2 moveInput{0.0f};
    Vec2 lookInput{0.0f};
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;
    std::optional<RayHit> hit;

    // Every input name, resolved when the object is created.
    struct Names {
        touch::TouchInput::Name left, right, forward, back;
        touch::TouchInput::Name move_x, move_y, look_x, look_y, mouse_x, mouse_y;
        touch::TouchInput::Name right_trigger, fire, left_trigger, zoom, dpad_x, dpad_y, wheel;
        std::array<touch::TouchInput::Name, 39> buttons;
    };
    const Collider* body_ = nullptr;  // the player's own, which the crosshair ray passes
    std::optional<touch::TouchInput> package_;
    Names names_{};
};

// The radial dead zone of the sticks: 0 inside radius `deadzone`, then rising from 0 just
// outside it to 1 at full deflection; not clamped above.
Vec2 scaled_radial_dead_zone(Vec2 stick, float deadzone);

}  // namespace tharvos
