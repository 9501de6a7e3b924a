#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// Marks an object, with everything under it, as part of the touch layout (on-screen sticks
// and buttons): drawn and touched only while the touch layout is on (UiEvents).
class TouchOnly : public Behaviour {};

}  // namespace tharvos
