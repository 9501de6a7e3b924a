#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// Where a UI object sits on the canvas (see CanvasScaler): an anchor point of its parent's
// box (0..1 each way), an offset from it in canvas units, and a size; or, stretched, the whole
// of its parent's box (full-screen panels, which must follow the screen's shape so that what
// is anchored to their edges stays on the screen's edges). The parent's box is that of the
// nearest UiRect above; with none above, the whole canvas. The renderer and the hit tests use
// the same boxes.
class UiRect : public Behaviour {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 40.0f};
    bool stretch = false;  // anchor, offset and size do not apply

    struct Box {
        Vec2 min;
        Vec2 max;
        Vec2 centre() const { return (min + max) * 0.5f; }
        bool contains(Vec2 point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
        }
    };
    // The box in canvas units, y down, on a canvas of `canvas_size` units.
    Box canvas_box(Vec2 canvas_size) const;
};

}  // namespace tharvos
