#pragma once
#include "engine/core/asset_catalog.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"

namespace tharvos {

// A UI picture or a plain coloured panel. `fill` (0..1) cuts it from the left, for bars and
// the damage flash. With a UiRect it takes clicks and touches over its box, so it blocks what
// lies under it, unless `raycast` is false (a picture drawn over the game that must not eat
// touches).
class Image : public Behaviour {
public:
    SpriteRef sprite;  // empty: a plain rectangle of `color`
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fill = 1.0f;
    bool raycast = true;
};

}  // namespace tharvos
