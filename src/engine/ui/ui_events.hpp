#pragma once
// Clicks and touches for the UI. The host (or the QA driver) hands in pointer positions in
// screen pixels; they reach buttons by these rules:
//
// - What takes a hit: a live object with a UiRect and either a Button or an Image whose
//   `raycast` is on. Texts never do, so a button's label does not hide its button. A panel
//   with an Image blocks whatever lies under it.
// - Which one: the topmost under the point, in drawing order: root objects in creation
//   order, each object drawn before its children, children in sibling order; roots kept
//   across loads (a window that outlives its scene) after all the others, so a scene loaded
//   later does not cover them. What is drawn later is on top. Objects marked UiOnTop (an
//   open drop-down list, the loading screen) are drawn after all of that and hit first. Points
//   off the screen hit nothing. Parts of the touch layout (TouchOnly) take nothing while the
//   layout is off.
// - An open drop-down list takes the points it does not cover too: a click beside it reaches
//   the drop-down's own button, which closes it, and nothing under it.
// - Who is clicked: the first Button on the hit object or above it (an icon inside a button
//   passes the click to its button). A hit with no button there, or on a button that is not
//   interactable, clicks nothing: it is blocked, not passed down.
// - A pointer (the mouse, or a finger by id) clicks the button it went down on if it comes up
//   over that same button. A button that appears under a finger that is already down (a panel
//   opening) is not clicked by its release.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace tharvos {

class Button;
class CanvasScaler;
class Object;
class World;

class UiEvents {
public:
    UiEvents(const World& world, const CanvasScaler& scaler) : world_(world), scaler_(scaler) {}

    // The on-screen touch controls: on for phones and headless runs, off on a desktop unless
    // asked for or touched.
    bool touch_layout() const { return touch_layout_; }
    void set_touch_layout(bool on) { touch_layout_ = on; }

    // The topmost object that takes a hit at the point, or null.
    Object* hit(Vec2 screen_point) const;
    // The button a click at the point would reach, interactable or not; null when nothing
    // there takes clicks.
    Button* button_at(Vec2 screen_point) const;

    // A click: down and up at one point. Returns the button clicked, or null.
    Button* click(Vec2 screen_point) const;

    void pointer_down(int32_t pointer, Vec2 screen_point);
    // Returns the button clicked, or null. A pointer that never went down clicks nothing.
    Button* pointer_up(int32_t pointer, Vec2 screen_point);

private:
    const World& world_;
    const CanvasScaler& scaler_;
    bool touch_layout_ = true;
    std::vector<std::pair<int32_t, uint64_t>> downs_;  // each pointer that is down: its button's serial, or 0
};

}  // namespace tharvos
