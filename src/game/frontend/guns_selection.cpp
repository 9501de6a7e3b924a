#include "game/frontend/guns_selection.hpp"

#include "engine/core/registry.hpp"

namespace tharvos {

THARVOS_BEHAVIOUR(GunsSelection) { type.static_field("CheckGun", &GunsSelection::CheckGun); }

}  // namespace tharvos
