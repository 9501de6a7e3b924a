#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"

namespace tharvos {

// A line or block of UI text. The game sets `text`; the renderer shapes and draws it.
class Text : public Behaviour {
public:
    std::string text;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float font_size = 32.0f;
};

}  // namespace tharvos
