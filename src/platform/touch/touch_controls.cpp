#include "platform/touch/touch_controls.hpp"

#include <algorithm>

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui_rect.hpp"
#include "platform/touch/input_names.hpp"

namespace tharvos::touch {

namespace {

// Before the game's control mapping (order -10) and the framework's frame code: what a finger
// did this frame is written for the next frame's input.
constexpr int kControlsOrder = -20;

}  // namespace

// A control under a name the game never reads would do nothing; the scene is wrong, so say so
// once, naming the control, and let it publish anyway.
void TouchControl::check_name(std::string_view field, std::string_view name) const {
    if (is_input_name(name)) return;
    debug_log(fmt::format("{}: {} \"{}\" is not an input name the game reads", object().path(), field, name));
}

Vec2 TouchControl::box_centre() const {
    const UiRect* rect = object().get<UiRect>();
    return rect ? rect->canvas_box(engine().canvas().canvas()).centre() : Vec2{0.0f};
}

Vec2 TouchControl::box_size() const {
    const UiRect* rect = object().get<UiRect>();
    if (!rect) return Vec2{0.0f};
    const UiRect::Box box = rect->canvas_box(engine().canvas().canvas());
    return box.max - box.min;
}

// The touch lands on this control or on something inside it, as the UI's own hit test says: a
// panel opened over the controls takes the touch instead.
bool TouchControl::reaches_me(Vec2 screen_point) const {
    for (const Object* hit = engine().ui().hit(screen_point); hit; hit = hit->parent())
        if (hit == &object()) return true;
    return false;
}

void TouchControl::on_frame() {
    const CanvasScaler& canvas = engine().canvas();
    for (const Pointer& p : engine().input().pointers()) {
        if (p.source == InputSource::Bot) continue;
        const bool mine = finger_ && finger_->source == p.source && finger_->id == p.id;
        if (mine) {
            if (p.down) {
                finger_moved(canvas.to_canvas(p.position));
                continue;
            }
            finger_.reset();
            let_go();
            continue;
        }
        if (finger_ || !p.pressed || !reaches_me(p.position)) continue;
        finger_ = Finger{p.source, p.id};
        finger_down(canvas.to_canvas(p.position));
        // A tap that came and went between two frames still counts: down now, up next frame.
    }
    if (!finger_) return;
    // A finger the frame no longer lists has gone (a relaunch cleared the pointers).
    const bool listed = std::ranges::any_of(engine().input().pointers(), [this](const Pointer& p) {
        return p.source == finger_->source && p.id == finger_->id;
    });
    if (!listed) {
        finger_.reset();
        let_go();
    }
}

void TouchControl::on_disable() {
    if (!finger_) return;
    finger_.reset();
    let_go();
}

void Stick::on_create() {
    check_name("x_axis", x_axis);
    check_name("y_axis", y_axis);
    x_ = engine().input().axis_id(x_axis);
    y_ = engine().input().axis_id(y_axis);
}

void Stick::write(Vec2 value) {
    engine().input().set_axis(InputSource::Touch, x_, value.x);
    engine().input().set_axis(InputSource::Touch, y_, value.y);
}

void Stick::finger_down(Vec2 point) { finger_moved(point); }

void Stick::finger_moved(Vec2 point) {
    const float reach = radius > 0.0f ? radius : box_size().x * 0.5f;
    if (!(reach > 0.0f)) return;
    Vec2 value = (point - box_centre()) / reach;
    value.y = -value.y;
    const float length = glm::length(value);
    if (length > 1.0f) value /= length;
    write(value);
}

void Stick::let_go() { write(Vec2{0.0f}); }

void LookArea::on_create() {
    check_name("x_axis", x_axis);
    check_name("y_axis", y_axis);
    x_ = engine().input().axis_id(x_axis);
    y_ = engine().input().axis_id(y_axis);
}

void LookArea::write(Vec2 value) {
    engine().input().set_axis(InputSource::Touch, x_, value.x);
    engine().input().set_axis(InputSource::Touch, y_, value.y);
}

void LookArea::finger_down(Vec2 point) {
    last_ = point;
    write(Vec2{0.0f});
}

void LookArea::finger_moved(Vec2 point) {
    const Vec2 moved = point - last_;
    last_ = point;
    write(Vec2{moved.x, -moved.y} * sensitivity);
}

void LookArea::let_go() { write(Vec2{0.0f}); }

void TouchButton::on_create() {
    check_name("input", input);
    button_ = engine().input().button_id(input);
}
void TouchButton::finger_down(Vec2) { engine().input().set_button(InputSource::Touch, button_, true); }
void TouchButton::let_go() { engine().input().set_button(InputSource::Touch, button_, false); }

THARVOS_BEHAVIOUR(touch::Stick) {
    type.field("x_axis", &touch::Stick::x_axis)
        .field("y_axis", &touch::Stick::y_axis)
        .field("radius", &touch::Stick::radius)
        .order(kControlsOrder);
}

THARVOS_BEHAVIOUR(touch::LookArea) {
    type.field("x_axis", &touch::LookArea::x_axis)
        .field("y_axis", &touch::LookArea::y_axis)
        .field("sensitivity", &touch::LookArea::sensitivity)
        .order(kControlsOrder);
}

THARVOS_BEHAVIOUR(touch::TouchButton) { type.field("input", &touch::TouchButton::input).order(kControlsOrder); }

}  // namespace tharvos::touch
