/*
 * Checks a new screen size before storing it, so a refused one leaves the old size and scale in
 * step.
 */
#include "engine/ui/canvas_scaler.hpp"

#include <algorithm>

namespace tharvos {

bool CanvasScaler::set_screen(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    scale_ = std::min(screen_.x / kReference.x, screen_.y / kReference.y);
    return true;
}

}  // namespace tharvos
