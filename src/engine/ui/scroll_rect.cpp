/*
 * Registers the scroll view's content and position, so that scenes can set them.
 */
#include "engine/ui/scroll_rect.hpp"

#include "engine/core/registry.hpp"

namespace tharvos {

THARVOS_BEHAVIOUR(ScrollRect) {
    type.field("content", &ScrollRect::content)
        .field("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
}

}  // namespace tharvos
