#pragma once
#include "engine/core/math.hpp"

namespace tharvos {

// Between screen pixels and canvas units (both with y down from the top left corner).
// Scenes are authored on a 1280×720 reference canvas; the screen's size is known only at run
// time. The scaler fits the whole reference canvas on the screen (pixels per unit: the smaller
// of the width and height ratios) and grows the canvas along the other axis to the screen's
// shape: 1920×1080 (16:9) gives the 1280×720 canvas at 1.5 pixels a unit, 2340×1080 (19.5:9) a
// 1560×720 canvas at 1.5, 2048×1536 (4:3) a 1280×960 canvas at 1.6. So nothing authored is cut
// off on any phone, and a box anchored to an edge sits on the screen's edge.
class CanvasScaler {
public:
    static constexpr Vec2 kReference{1280.0f, 720.0f};
    static constexpr int kMaxSide = 16384;

    // The host sets it (headless: 1280×720). False, and no change, unless both sides are
    // 1..kMaxSide pixels.
    bool set_screen(int width, int height);

    Vec2 screen() const { return screen_; }
    float scale() const { return scale_; }  // screen pixels per canvas unit
    Vec2 canvas() const { return screen_ / scale_; }

    Vec2 to_canvas(Vec2 screen_point) const { return screen_point / scale_; }
    Vec2 to_screen(Vec2 canvas_point) const { return canvas_point * scale_; }

private:
    Vec2 screen_ = kReference;
    float scale_ = 1.0f;
};

}  // namespace tharvos
