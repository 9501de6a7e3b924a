/*
 * Works out a UI object's box from its anchor, offset and size within the nearest UiRect above it.
 */
#include "engine/ui/ui_rect.hpp"

#include "engine/core/registry.hpp"

namespace tharvos {

UiRect::Box UiRect::canvas_box(Vec2 canvas_size) const {
    Box parent{{0.0f, 0.0f}, canvas_size};
    for (Object* up = object().parent(); up; up = up->parent())
        if (const UiRect* rect = up->get<UiRect>()) {
            // The recursion has already taken in everything further up, so the search stops at the
            // first UiRect.
            parent = rect->canvas_box(canvas_size);
            break;
        }
    if (stretch) return parent;
    // On a 1280×720 canvas, anchor {1, 0}, offset {-60, 30} and size {100, 40} give centre {1220,
    // 30} and a box from {1170, 10} to {1270, 50}.
    const Vec2 centre = parent.min + (parent.max - parent.min) * anchor + offset;
    return {centre - size * 0.5f, centre + size * 0.5f};
}

THARVOS_BEHAVIOUR(UiRect) {
    type.field("anchor", &UiRect::anchor)
        .field("offset", &UiRect::offset)
        .field("size", &UiRect::size)
        .field("stretch", &UiRect::stretch);
}

}  // namespace tharvos
