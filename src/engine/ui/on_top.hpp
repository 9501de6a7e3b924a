#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// Marks an object, with everything under it, as drawn over the whole UI and hit before it: an
// open drop-down list over the panels that follow it, wherever it sits in the scene.
class UiOnTop : public Behaviour {};

}  // namespace tharvos
