#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos::fps {

class Player;

// The look camera. It names the player object it belongs to; game code reaches the player
// through the main camera's camera control.
class CameraControl : public Behaviour {
public:
    Object* player = nullptr;

    Player* player_component() const;
};

}  // namespace tharvos::fps
