/*
 * Registers the text, image and marker behaviours, and holds the text setter, which keeps the
 * displayed form and the revision in step with the text.
 */
#include "engine/core/registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/on_top.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_only.hpp"

namespace tharvos {

void Text::set_text(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // Shaping happens only here, so a shaper installed later does not affect this text until a
    // different string is set.
    displayed_ = shaper ? shaper(text_) : text_;
    ++revision_;
}

// Bound to the setters, so that values set through the registry also bump the revision.
THARVOS_BEHAVIOUR(Text) {
    type.field("text", &Text::set_text)
        .field("color", &Text::set_color)
        .field("font_size", &Text::set_font_size)
        .field("font", &Text::set_font)
        .field("align", &Text::set_align)
        .field("valign", &Text::set_valign);
}

THARVOS_BEHAVIOUR(TouchOnly) {}

THARVOS_BEHAVIOUR(UiOnTop) {}

THARVOS_BEHAVIOUR(Image) {
    type.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fill", &Image::fill)
        .field("raycast", &Image::raycast);
}

}  // namespace tharvos
