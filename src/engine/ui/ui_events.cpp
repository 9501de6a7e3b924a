#include "engine/ui/ui_events.hpp"

#include <algorithm>
#include <ranges>

#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/touch_only.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tharvos {

namespace {

bool takes_hits(const Object& object) {
    if (object.get<Button>()) return true;
    const Image* image = object.get<Image>();
    return image && image->raycast;
}

// The last object drawn under the point in this subtree: children before the object itself,
// the last child first.
Object* topmost_in(Object& object, Vec2 point, Vec2 canvas, bool touch_layout) {
    if (!object.active() || object.destroyed() || (!touch_layout && object.get<TouchOnly>())) return nullptr;
    for (Object* child : std::views::reverse(object.children()))
        if (Object* hit = topmost_in(*child, point, canvas, touch_layout)) return hit;
    const UiRect* rect = object.get<UiRect>();
    return rect && takes_hits(object) && rect->canvas_box(canvas).contains(point) ? &object : nullptr;
}

}  // namespace

Object* UiEvents::hit(Vec2 screen_point) const {
    const Vec2 screen = scaler_.screen();
    if (screen_point.x < 0.0f || screen_point.y < 0.0f || screen_point.x > screen.x || screen_point.y > screen.y)
        return nullptr;
    const Vec2 point = scaler_.to_canvas(screen_point);
    const Vec2 canvas = scaler_.canvas();
    // Roots kept across loads first: they are drawn over the scene loaded after them.
    for (const bool kept : {true, false})
        for (Object* root : std::views::reverse(world_.objects())) {
            if (root->parent() || root->survives_loads() != kept) continue;
            if (Object* found = topmost_in(*root, point, canvas, touch_layout_)) return found;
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
