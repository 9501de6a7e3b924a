#pragma once

namespace tharvos {

class World;

// Whether the desktop captures the mouse for looking around: while a player is in play and no
// full-screen panel (pause, complete, fail) covers the game. Over panels and menus the mouse
// is a free pointer.
bool wants_pointer_captured(const World& world);

}  // namespace tharvos
