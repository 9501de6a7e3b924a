#pragma once
// The on-screen controls of a touch layout. Each sits on a UI object (a UiRect with an Image,
// so a touch there reaches it and not what lies under it) and follows the one finger that went
// down on it, so several controls work at once: move, look and fire together. What a control
// sees it writes as the touch source of the engine's input, under the input names of its
// fields (see input_names.hpp); the game reads those names. A control that is hidden, with the
// touch panel that holds it or on its own, lets go of its finger and of everything it wrote.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/input/input.hpp"

namespace tharvos::touch {

class TouchControl : public Behaviour {
protected:
    // Runs before the game's control mapping reads the frame (see the registrations).
    void on_frame() final;
    void on_disable() final;

    // The finger in canvas units (y down) and the control's own box.
    virtual void finger_down(Vec2 point) = 0;
    virtual void finger_moved(Vec2 point) = 0;
    virtual void let_go() = 0;

    void check_name(std::string_view field, std::string_view name) const;
    Vec2 box_centre() const;
    Vec2 box_size() const;

private:
    struct Finger {
        InputSource source;
        int64_t id;
    };
    bool reaches_me(Vec2 screen_point) const;

    std::optional<Finger> finger_;
};

// A thumb stick: the finger's offset from the centre of the box over `radius` (half the box's
// width when 0), at most 1 long, right and up positive.
class Stick final : public TouchControl {
public:
    std::string x_axis = "Joystick Move X";
    std::string y_axis = "Joystick Move Y";
    float radius = 0.0f;

protected:
    void on_create() override;
    void finger_down(Vec2 point) override;
    void finger_moved(Vec2 point) override;
    void let_go() override;

private:
    void write(Vec2 value);
    AxisId x_, y_;
};

// A look area: the finger's movement this frame in canvas units times `sensitivity`, right and
// up positive, as mouse motion is; 0 in a frame the finger stays still.
class LookArea final : public TouchControl {
public:
    std::string x_axis = "Mouse X";
    std::string y_axis = "Mouse Y";
    float sensitivity = 0.1f;

protected:
    void on_create() override;
    void finger_down(Vec2 point) override;
    void finger_moved(Vec2 point) override;
    void let_go() override;

private:
    void write(Vec2 value);
    AxisId x_, y_;
    Vec2 last_{0.0f};
};

// A button held while its finger is down, wherever the finger moves.
class TouchButton final : public TouchControl {
public:
    std::string input = "Fire";

protected:
    void on_create() override;
    void finger_down(Vec2 point) override;
    void finger_moved(Vec2) override {}
    void let_go() override;

private:
    ButtonId button_;
};

}  // namespace tharvos::touch
