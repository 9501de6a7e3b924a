#pragma once
#include "engine/core/behaviour.hpp"

namespace tharvos {

// The device's back key (Escape) opens and closes the exit panel. Whether the panel is open
// is kept in the stored "Exit": 1 closed, 2 open; the main menu writes 1 at every start, and
// with any other value the key does nothing. Closing the panel another way (one of its
// buttons) leaves "Exit" at 2, so the next press only sets it back to 1.
class EscapeScript : public Behaviour {
public:
    Object* ExitPanel = nullptr;

protected:
    void on_frame() override;
};

}  // namespace tharvos
