#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"

namespace tharvos {

// A UI picture or a plain coloured panel. `fill` (0..1) cuts it from the left, for bars and
// the damage flash.
class Image : public Behaviour {
public:
    std::string sprite;  // empty: a plain rectangle of `color`
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fill = 1.0f;
};

}  // namespace tharvos
