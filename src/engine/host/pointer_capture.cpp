/*
 * Looks through the world for a live player first, then for a stretched panel that rules out
 * capture.
 */
#include "engine/host/pointer_capture.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tharvos {

bool wants_pointer_captured(const World& world) {
    bool player = false;
    for (const Object* object : world.objects())
        if (object->tag() == "Player" && object->live()) {
            player = true;
            break;
        }
    if (!player) return false;
    bool panel = false;
    world.each_live<UiRect>([&panel](const UiRect& rect) {
        if (!rect.stretch) return;
        const Image* image = rect.object().get<Image>();
        // A panel faded to alpha 0, or one that ignores raycasts, does not free the mouse.
        if (image && image->raycast && image->color.a > 0.0f) panel = true;
    });
    return !panel;
}

}  // namespace tharvos
