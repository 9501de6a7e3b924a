#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// A scroll view: `content` (an object under it, taller than its box) shows through it at a
// scroll position, which the game sets (the daily-reward window scrolls to the next reward).
// Only the position is kept here: hit tests take the content where its UiRects put it.
class ScrollRect : public Behaviour {
public:
    Object* content = nullptr;
    // 0 is the bottom of the content, 1 its top.
    float verticalNormalizedPosition = 1.0f;
};

}  // namespace tharvos
