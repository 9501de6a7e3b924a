#include "engine/render/ui_view.hpp"

#include <algorithm>
#include <utility>

#include "engine/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_only.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tharvos {

namespace {

struct Walk {
    const CanvasScaler& scaler;
    const PointerLook& pointer;
    std::vector<UiItem>& out;

    ScreenBox to_screen(const UiRect::Box& box) const {
        return {scaler.to_screen(box.min), scaler.to_screen(box.max)};
    }

    static ScreenBox intersect(const ScreenBox& a, const ScreenBox& b) {
        const Vec2 min = glm::max(a.min, b.min);
        return {min, glm::max(min, glm::min(a.max, b.max))};
    }

    // A button's image lights up under the mouse and darkens while pressed.
    Color button_tint(const Object& object, Color color) const {
        const Button* button = object.get<Button>();
        if (!button || button != pointer.hovered || !button->interactable) return color;
        const float k = pointer.pressed ? 0.75f : 1.18f;
        return {std::min(1.0f, color.r * k), std::min(1.0f, color.g * k), std::min(1.0f, color.b * k), color.a};
    }

    bool touch_layout;

    void visit(const Object& object, ScreenBox clip) {
        if (!object.active() || object.destroyed() || (!touch_layout && object.get<TouchOnly>())) return;
        const UiRect* rect = object.get<UiRect>();
        if (rect) {
            const ScreenBox box = to_screen(rect->canvas_box(scaler.canvas()));
            if (const Image* image = object.get<Image>(); image && image->color.a > 0.0f)
                out.push_back({UiItem::Kind::Box, box, clip, button_tint(object, image->color),
                               std::clamp(image->fill, 0.0f, 1.0f), sprite_style(image->sprite.name), nullptr, 0.0f});
            if (const Text* text = object.get<Text>(); text && !text->displayed().empty())
                out.push_back({UiItem::Kind::Label, box, clip, text->color(), 1.0f, SpriteStyle::Plain, text,
                               text->font_size() * scaler.scale()});
            if (object.get<ScrollRect>()) clip = intersect(clip, box);
        }
        for (const Object* child : object.children()) visit(*child, clip);
    }
};

}  // namespace

SpriteStyle sprite_style(std::string_view sprite_name) {
    static constexpr std::pair<std::string_view, SpriteStyle> kStyles[] = {
        {"ui/button", SpriteStyle::Button},       {"ui/panel", SpriteStyle::Panel},
        {"ui/star", SpriteStyle::Star},           {"ui/kill_marker", SpriteStyle::Cross},
        {"ui/coins", SpriteStyle::Coin},          {"ui/lock", SpriteStyle::Lock},
        {"ui/pause", SpriteStyle::Pause},         {"ui/joystick", SpriteStyle::Round},
        {"ui/fire", SpriteStyle::Round},          {"ui/jump", SpriteStyle::Round},
        {"ui/reload", SpriteStyle::Round},        {"ui/grenade", SpriteStyle::Round},
        {"ui/medikit", SpriteStyle::Round},       {"ui/switch_weapon", SpriteStyle::Button},
        {"ui/look_area", SpriteStyle::Panel}};
    for (const auto& [name, style] : kStyles)
        if (name == sprite_name) return style;
    return SpriteStyle::Plain;
}

void gather_ui(Engine& engine, const PointerLook& pointer, std::vector<UiItem>& out) {
    out.clear();
    const CanvasScaler& scaler = engine.canvas();
    Walk walk{scaler, pointer, out, engine.ui().touch_layout()};
    const ScreenBox screen{{0.0f, 0.0f}, scaler.screen()};
    for (const bool kept : {false, true})
        for (const Object* root : engine.world().objects())
            if (!root->parent() && root->survives_loads() == kept) walk.visit(*root, screen);
}

}  // namespace tharvos
