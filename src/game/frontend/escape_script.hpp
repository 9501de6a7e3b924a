#pragma once
#include "engine/core/behaviour.hpp"
#include "game/ads/live_ref.hpp"

namespace tharvos {

class showads;

// The device's back key (Escape) opens and closes the exit panel. Whether the panel is open
// is kept in the stored "Exit": 1 closed, 2 open; the main menu writes 1 at every start, and
// with any other value the key does nothing. Closing the panel another way (one of its
// buttons) leaves "Exit" at 2, so the next press only sets it back to 1. Opening the panel
// asks for the video network's rewarded video, unpaid.
class EscapeScript : public Behaviour {
public:
    Object* ExitPanel = nullptr;

    void rewardedads2();

protected:
    void on_start() override;
    void on_frame() override;

private:
    LiveRef<showads> show_Ads;
};

}  // namespace tharvos
