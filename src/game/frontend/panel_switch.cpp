/*
 * Registers show and hide by name for the scene's wiring.
 */
#include "game/frontend/panel_switch.hpp"

#include "engine/core/registry.hpp"

namespace tharvos {

THARVOS_BEHAVIOUR(PanelSwitch) { type.op("show", &PanelSwitch::show).op("hide", &PanelSwitch::hide); }

}  // namespace tharvos
