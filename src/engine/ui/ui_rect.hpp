#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// Where a UI object sits on the 1280×720 reference canvas: an anchor point of its parent's
// box (0..1 each way), an offset from it in canvas pixels, and a size. The renderer scales the
// canvas to the screen; hit tests use the same boxes.
class UiRect : public Behaviour {
public:
    static constexpr Vec2 kCanvas{1280.0f, 720.0f};

    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0.0f, 0.0f};
    Vec2 size{100.0f, 40.0f};

    struct Box {
        Vec2 min;
        Vec2 max;
        bool contains(Vec2 point) const {
            return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
        }
    };
    // The box in canvas pixels, y down, through the chain of parent rects (the canvas at the top).
    Box canvas_box() const;
};

}  // namespace tharvos
