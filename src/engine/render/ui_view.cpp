/*
 * Flattens the live object tree into one list of boxes and labels in screen pixels, where a later
 * entry lies over an earlier one. gather_ui empties the list and rewinds the label pool, then
 * sends the roots through Walk, which goes depth first and sets on-top subtrees aside. Those are
 * visited next, and the ad cards are appended last. Items point at their Text rather than hold its
 * words, so the list is good only while those objects and the pooled labels live.
 */
#include "engine/render/ui_view.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <utility>

#include "engine/engine.hpp"
#include "engine/ui/ad_cards.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/on_top.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_only.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tharvos {

namespace {

// The state of one gather_ui call, held by reference, so it must not outlive that call. It is
// filled as an aggregate, so the order of its data members is the order of the values gather_ui
// gives it.
struct Walk {
    const CanvasScaler& scaler;
    const PointerLook& pointer;
    std::vector<UiItem>& out;

    ScreenBox to_screen(const UiRect::Box& box) const {
        return {scaler.to_screen(box.min), scaler.to_screen(box.max)};
    }

    // The outer max stops boxes that do not meet from giving one turned inside out. With a from 0
    // to 100 and b from 150 to 200, min is 150 and the smaller max is 100, which is raised to 150:
    // an empty box.
    static ScreenBox intersect(const ScreenBox& a, const ScreenBox& b) {
        const Vec2 min = glm::max(a.min, b.min);
        return {min, glm::max(min, glm::min(a.max, b.max))};
    }

    // A button's image lights up under the mouse and darkens while pressed.
    Color button_tint(const Object& object, Color color) const {
        const Button* button = object.get<Button>();
        // The null test comes first because hovered is null when the mouse is over no button, and
        // an object without a Button would then match it. Brightening is capped per channel, so
        // 0.9 * 1.18 = 1.062 becomes 1, and alpha is left as it was.
        if (!button || button != pointer.hovered || !button->interactable) return color;
        const float k = pointer.pressed ? 0.75f : 1.18f;
        return {std::min(1.0f, color.r * k), std::min(1.0f, color.g * k), std::min(1.0f, color.b * k), color.a};
    }

    bool touch_layout;
    std::vector<const Object*> on_top{};  // met on the way, drawn after everything else

    // Returning early drops the whole subtree, so an on-top object below an inactive one is never
    // set aside. The clip is passed by value: narrowing it reaches the children but no sibling.
    // in_on_top goes down with the visit, so a UiOnTop nested in an on-top subtree is drawn in its
    // place there, and on_top does not grow while gather_ui loops over it.
    void visit(const Object& object, ScreenBox clip, bool in_on_top = false) {
        if (!object.active() || object.destroyed() || (!touch_layout && object.get<TouchOnly>())) return;
        if (!in_on_top && object.get<UiOnTop>()) {
            on_top.push_back(&object);
            return;
        }
        const UiRect* rect = object.get<UiRect>();
        if (rect) {
            const ScreenBox box = to_screen(rect->canvas_box(scaler.canvas()));
            if (const Image* image = object.get<Image>(); image && image->color.a > 0.0f)
                out.push_back({UiItem::Kind::Box, box, clip, button_tint(object, image->color),
                               std::clamp(image->fill, 0.0f, 1.0f), sprite_style(image->sprite.name), nullptr, 0.0f});
            if (const Text* text = object.get<Text>(); text && !text->displayed().empty())
                out.push_back({UiItem::Kind::Label, box, clip, text->color(), 1.0f, SpriteStyle::Plain, text,
                               text->font_size() * scaler.scale()});
            // Narrowed only after the object's own image and text are pushed, so the scroll view's
            // frame keeps the outer clip and just its children are cut. Nested scroll views
            // intersect, so an inner one can't show more than the outer.
            if (object.get<ScrollRect>()) clip = intersect(clip, box);
        }
        // Children are visited even when the object has no UiRect or nothing to draw; they then
        // take over its clip unchanged.
        for (const Object* child : object.children()) visit(*child, clip, in_on_top);
    }

    void box(const ScreenBox& at, Color color, SpriteStyle style) {
        out.push_back({UiItem::Kind::Box, at, whole_screen(), color, 1.0f, style, nullptr, 0.0f});
    }
    void label(const ScreenBox& at, const Text& text) {
        out.push_back({UiItem::Kind::Label, at, whole_screen(), text.color(), 1.0f, SpriteStyle::Plain, &text,
                       text.font_size() * scaler.scale()});
    }
    ScreenBox whole_screen() const { return {{0.0f, 0.0f}, scaler.screen()}; }

    // A card's texts in rows down its middle; a banner's on one line.
    void ad_card(const AdCard& card, UiLabels& labels) {
        const ScreenBox at = to_screen(card.box);
        box(at, card.full_screen ? Color{0.04f, 0.05f, 0.07f, 0.97f} : Color{0.95f, 0.95f, 0.9f, 1.0f},
            card.full_screen ? SpriteStyle::Plain : SpriteStyle::Panel);
        if (!card.full_screen) {
            Text& line = labels.next(fmt::format("AD · {} · {}", card.title, card.detail), 24.0f, TextAlign::Center);
            line.set_color({0.1f, 0.1f, 0.12f, 1.0f});
            label(at, line);
            return;
        }
        // Rows are placed in canvas units from the card's centre, then scaled. The panel is 300
        // high and spans -150 to 150; the heading at -190, 60 high, spans -220 to -160, and the
        // countdown at 200, 50 high, spans 175 to 225, so both stay clear of it.
        const Vec2 centre = card.box.centre();
        const auto row = [&](float dy, float height, float width) {
            return to_screen({centre + Vec2{-width * 0.5f, dy - height * 0.5f}, centre + Vec2{width * 0.5f, dy + height * 0.5f}});
        };
        box(row(0.0f, 300.0f, 760.0f), {0.16f, 0.2f, 0.26f, 1.0f}, SpriteStyle::Panel);
        label(row(-150.0f - 40.0f, 60.0f, 700.0f), labels.next("ADVERTISEMENT", 30.0f, TextAlign::Center));
        label(row(-60.0f, 70.0f, 700.0f), labels.next(card.title, 52.0f, TextAlign::Center));
        label(row(10.0f, 50.0f, 700.0f), labels.next(card.what, 36.0f, TextAlign::Center));
        // The colour is set after next(), which turns each label it hands out white again.
        Text& detail = labels.next(card.detail, 26.0f, TextAlign::Center);
        detail.set_color({0.75f, 0.8f, 0.86f, 1.0f});
        label(row(70.0f, 40.0f, 700.0f), detail);
        if (card.countdown)
            label(row(200.0f, 50.0f, 700.0f),
                  labels.next(fmt::format("Reward in {} s", *card.countdown), 32.0f, TextAlign::Center));
        if (card.close) {
            const ScreenBox close = to_screen(*card.close);
            box(close, {0.85f, 0.2f, 0.2f, 1.0f}, SpriteStyle::Button);
            label(close, labels.next(card.close_label, 30.0f, TextAlign::Center));
        }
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
    // A name the table lacks is no error: it is drawn as a plain box.
    return SpriteStyle::Plain;
}

Text& UiLabels::next(const std::string& says, float font_size, TextAlign align) {
    // The pool grows only when a frame needs more labels than any before it. It is a deque because
    // adding at its end moves no element, so the references and item pointers given out earlier in
    // the frame stay good. A label is matched to its Text by call order alone, and each property
    // is set anew so nothing is left over from the last use.
    if (used_ == texts_.size()) texts_.emplace_back();
    Text& text = texts_[used_++];
    text.set_text(says);
    text.set_font_size(font_size);
    text.set_align(align);
    text.set_color({1.0f, 1.0f, 1.0f, 1.0f});
    return text;
}

void gather_ui(Engine& engine, const PointerLook& pointer, std::vector<UiItem>& out, UiLabels& labels) {
    out.clear();
    labels.restart();
    const CanvasScaler& scaler = engine.canvas();
    Walk walk{scaler, pointer, out, engine.ui().touch_layout()};
    const ScreenBox screen = walk.whole_screen();
    for (const bool kept : {false, true})
        for (const Object* root : engine.world().objects())
            if (!root->parent() && root->survives_loads() == kept) walk.visit(*root, screen);
    // An on-top subtree is not cut by a scroll view above it: it is meant to spill over.
    for (std::size_t i = 0; i < walk.on_top.size(); ++i) walk.visit(*walk.on_top[i], screen, true);
    for (const AdCard& card : ad_cards(engine.ads(), engine.time().unscaled_now(), scaler.canvas()))
        walk.ad_card(card, labels);
}

}  // namespace tharvos
