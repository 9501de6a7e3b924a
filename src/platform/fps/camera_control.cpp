#include "platform/fps/camera_control.hpp"

#include "engine/core/registry.hpp"
#include "platform/fps/player.hpp"

namespace tharvos::fps {

Player* CameraControl::player_component() const { return player ? player->get<Player>() : nullptr; }

THARVOS_BEHAVIOUR(fps::CameraControl) { type.field("player", &fps::CameraControl::player); }

}  // namespace tharvos::fps
