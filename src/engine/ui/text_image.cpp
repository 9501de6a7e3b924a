#include "engine/core/registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace tharvos {

THARVOS_BEHAVIOUR(Text) {
    type.field("text", &Text::text).field("color", &Text::color).field("font_size", &Text::font_size);
}

THARVOS_BEHAVIOUR(Image) {
    type.field("sprite", &Image::sprite).field("color", &Image::color).field("fill", &Image::fill);
}

}  // namespace tharvos
