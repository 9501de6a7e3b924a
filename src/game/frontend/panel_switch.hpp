#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// Lets a button show or hide a panel: a back button hides the panel it sits on and shows the
// one it goes back to, by binding `show` and `hide` on the two panels' switches. How the menus'
// panels open and close is scene wiring; this is what the wiring calls.
class PanelSwitch : public Behaviour {
public:
    void show() { object().show(); }
    void hide() { object().hide(); }
};

}  // namespace tharvos
