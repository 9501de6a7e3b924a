/*
 * Polls the back key each frame and moves a stored number between two values, showing or hiding
 * the exit panel to match. The ads object asked on opening is looked up once at start.
 */
#include "game/frontend/escape_script.hpp"

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/store/store.hpp"
#include "game/ads/showads.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

namespace {
constexpr const char* kBackKey = "Escape";
}

void EscapeScript::on_start() { show_Ads = find_facade(engine()); }

void EscapeScript::rewardedads2() { ask_facade(show_Ads, &showads::videoadsrewarded, *this); }

// One press changes the panel once: the press that opens it does not also close it.
void EscapeScript::on_frame() {
    if (!engine().input().key_pressed(kBackKey)) return;
    const int32_t exit = store().get_int(keys::kExit);
    if (exit == 1) {
        if (ExitPanel) ExitPanel->show();
        // Stored even when no ExitPanel is set, so presses keep alternating: 1 becomes 2, and the
        // next press makes it 1 again.
        store().set_int(keys::kExit, exit + 1);
        rewardedads2();
        debug_log("Panel On");
    } else if (exit == 2) {
        if (ExitPanel) ExitPanel->hide();
        store().set_int(keys::kExit, exit - 1);
    }
}

THARVOS_BEHAVIOUR(EscapeScript) {
    type.field("ExitPanel", &EscapeScript::ExitPanel).op("rewardedads2", &EscapeScript::rewardedads2);
}

}  // namespace tharvos
