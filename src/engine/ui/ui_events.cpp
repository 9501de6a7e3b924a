#include "engine/ui/ui_events.hpp"

#include <algorithm>
#include <ranges>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/on_top.hpp"
#include "engine/ui/touch_only.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tharvos {

namespace {

bool takes_hits(const Object& object) {
    if (object.get<Button>()) return true;
    const Image* image = object.get<Image>();
    return image && image->raycast;
}

bool shown(const Object& object, bool touch_layout) {
    return object.active() && !object.destroyed() && (touch_layout || !object.get<TouchOnly>());
}

// The last object drawn under the point in this subtree: children before the object itself,
// the last child first. Outside an on-top subtree, one met on the way is left out: it was
// tested before everything else.
Object* topmost_in(Object& object, Vec2 point, Vec2 canvas, bool touch_layout, bool in_on_top) {
    if (!shown(object, touch_layout) || (!in_on_top && object.get<UiOnTop>())) return nullptr;
    for (Object* child : std::views::reverse(object.children()))
        if (Object* hit = topmost_in(*child, point, canvas, touch_layout, in_on_top)) return hit;
    const UiRect* rect = object.get<UiRect>();
    return rect && takes_hits(object) && rect->canvas_box(canvas).contains(point) ? &object : nullptr;
}

// The shown on-top objects of this subtree, in drawing order.
void collect_on_top(Object& object, bool touch_layout, std::vector<Object*>& out) {
    if (!shown(object, touch_layout)) return;
    if (object.get<UiOnTop>()) {
        out.push_back(&object);
        return;
    }
    for (Object* child : object.children()) collect_on_top(*child, touch_layout, out);
}

// An open drop-down's list takes every point it does not cover, so a click beside it only
// closes it (through the drop-down's own button).
bool is_open_list(const Object& object) {
    const Dropdown* dropdown = object.parent() ? object.parent()->get<Dropdown>() : nullptr;
    return dropdown && dropdown->list == &object;
}

}  // namespace

Object* UiEvents::hit(Vec2 screen_point) const {
    const Vec2 screen = scaler_.screen();
    if (screen_point.x < 0.0f || screen_point.y < 0.0f || screen_point.x > screen.x || screen_point.y > screen.y)
        return nullptr;
    const Vec2 point = scaler_.to_canvas(screen_point);
    const Vec2 canvas = scaler_.canvas();
    std::vector<Object*> on_top;
    for (const bool kept : {false, true})
        for (Object* root : world_.objects())
            if (!root->parent() && root->survives_loads() == kept) collect_on_top(*root, touch_layout_, on_top);
    for (Object* top : std::views::reverse(on_top))
        if (Object* found = topmost_in(*top, point, canvas, touch_layout_, true)) return found;
    for (Object* top : std::views::reverse(on_top))
        if (is_open_list(*top)) return top;
    // Roots kept across loads first: they are drawn over the scene loaded after them.
    for (const bool kept : {true, false})
        for (Object* root : std::views::reverse(world_.objects())) {
            if (root->parent() || root->survives_loads() != kept) continue;
            if (Object* found = topmost_in(*root, point, canvas, touch_layout_, false)) return found;
        }
    return nullptr;
}

Button* UiEvents::button_at(Vec2 screen_point) const {
    for (Object* up = hit(screen_point); up; up = up->parent())
        if (Button* button = up->get<Button>()) return button;
    return nullptr;
}

Button* UiEvents::click(Vec2 screen_point) const {
    Button* button = button_at(screen_point);
    return button && button->click() ? button : nullptr;
}

void UiEvents::pointer_down(int32_t pointer, Vec2 screen_point) {
    std::erase_if(downs_, [pointer](const auto& down) { return down.first == pointer; });
    const Button* button = button_at(screen_point);
    downs_.emplace_back(pointer, button ? button->serial() : 0);
}

Button* UiEvents::pointer_up(int32_t pointer, Vec2 screen_point) {
    const auto down = std::ranges::find(downs_, pointer, &std::pair<int32_t, uint64_t>::first);
    if (down == downs_.end()) return nullptr;
    const uint64_t pressed = down->second;
    downs_.erase(down);
    Button* button = button_at(screen_point);
    return button && button->serial() == pressed && button->click() ? button : nullptr;
}

}  // namespace tharvos
