#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// Starts at a random heading about its own y axis, then keeps turning at `speed` degrees per
// second of scaled time.
class Rotateobject : public Behaviour {
public:
    float speed = 0.0f;

protected:
    void on_start() override;
    void on_frame() override;
};

}  // namespace tharvos
