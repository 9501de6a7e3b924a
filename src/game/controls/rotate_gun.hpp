#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// Turns its object about its own axes at set speeds (degrees per second of scaled time).
class RotateGun : public Behaviour {
public:
    float XSpeed = 0.0f;
    float YSpeed = 0.0f;
    float ZSpeed = 0.0f;

protected:
    void on_frame() override;
};

}  // namespace tharvos
