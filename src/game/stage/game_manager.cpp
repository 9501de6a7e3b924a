/*
 * Runs a map scene's stage on top of the shared StageFlow, adding medikits, the kill marker, the
 * rating offer and ads. on_create turns the player and on_start later moves it; the turn has to
 * come first, because the move also advances the static checkposition that both read. StageFlow
 * calls back into place_at_spawn_point, ShowComplete and ask_for_ad, while on_frame drives its
 * polling. Kits, grenades and coins live in the store, so the operations read them afresh.
 */
#include "game/stage/game_manager.hpp"

#include "engine/engine.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/showads.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/state/counters.hpp"
#include "game/state/progress_keys.hpp"
#include "platform/fps/camera_control.hpp"
#include "platform/fps/player.hpp"

namespace tharvos {

// Indices count from 1. Any other index gives null, as does a point the scene left unset, so
// callers test the result.
Object* GameManager::spawn_point(int32_t index) const {
    Object* const points[] = {position1, position2, position3};
    return index >= 1 && index <= 3 ? points[index - 1] : nullptr;
}

void GameManager::on_create() {
    const Object* point = spawn_point(checkposition);
    if (point && MainPlayer) MainPlayer->set_world_rotation(point->world_rotation());
}

void GameManager::on_start() {
    show_Ads = find_facade(engine());
    // fps_player stays null without a main camera or its CameraControl, which is why Medikit tests
    // it.
    if (Object* camera = engine().main_camera())
        if (auto* control = camera->get<fps::CameraControl>()) fps_player = control->player_component();
    set_up_stage();
}

void GameManager::place_at_spawn_point() {
    const int32_t map = MenuManager::CheckMap;
    if (map < 1 || map > 3) return;
    const bool logs = map != 3;
    if (logs) debug_log("asdafd");
    if (const Object* point = spawn_point(checkposition)) {
        place_player(*point);
        // Cycles 1, 2, 3, 1: at 3, 3 % 3 + 1 gives 1. A missing point leaves the index as it is.
        checkposition = checkposition % 3 + 1;
    }
    if (logs) debug_log(std::to_string(map) + " : cccccc : " + std::to_string(checkposition));
}

void GameManager::on_frame() {
    tick_stage();
    set_number_text(Medi, "", store().get_int(keys::kMediKit), shown_medikits_);
}

Routine GameManager::ShowComplete() {
    // Paid ahead of the waits, so the coins do not depend on the panel, which comes 2 + 2 seconds
    // later.
    pay_completion_reward();
    co_await wait(2.0);
    set_shown(TouchPanel, false);
    co_await wait(2.0);
    // Even stages offer the rating until RateGame has stored 1: stage 4 asks, stage 5 does not.
    if (MenuManager::Checkstage % 2 == 0 && store().get_int(keys::kRate) != 1) set_shown(RateusPanel, true);
    show_complete_panel();
    ask_for_ad(&showads::Show_Ads);
}

void GameManager::ask_for_ad(void (showads::*request)()) { ask_facade(show_Ads, request, *this); }

void GameManager::Medikit() {
    const int32_t medikits = store().get_int(keys::kMediKit);
    if (medikits >= 1) {
        // A fixed 100, not the player's maximum; the kit is used up even on a dead player.
        if (fps_player && fps_player->hit_points > 0.0f) fps_player->hit_points = kMedikitHitPoints;
        store().set_int(keys::kMediKit, medikits - 1);
    } else if (medikits == 0) {
        // An empty stock stops time behind the purchase panel; CancelMedi undoes these three
        // steps. A negative stock does nothing.
        time().set_scale(0.0);
        set_shown(TouchPanel, false);
        set_shown(MediPanel, true);
    }
}

void GameManager::CancelMedi() {
    set_shown(MediPanel, false);
    set_shown(TouchPanel, true);
    time().set_scale(1.0);
}

void GameManager::BuyMedi() {
    const int32_t cash = store().get_int(keys::kCash);
    if (cash < kMedikitPrice) {
        set_shown(MediNotBuy, true);
        return;
    }
    // A stock that cannot take one more kit keeps the coins.
    const auto medikits = counters::added(store().get_int(keys::kMediKit), 1);
    // Nothing is written before this check, so giving up here changes neither count. Otherwise 500
    // coins and 2 kits become 0 coins and 3 kits.
    if (!medikits) return;
    store().set_int(keys::kMediKit, *medikits);
    store().set_int(keys::kCash, cash - kMedikitPrice);
    set_shown(MediBuy, true);
}

void GameManager::Grenade() {
    const int32_t grenades = store().get_int(keys::kGrenade);
    if (grenades >= 1) store().set_int(keys::kGrenade, grenades - 1);
}

void GameManager::RateGame() {
    engine().open_url(rate_link);
    set_shown(RateusPanel, false);
    store().set_int(keys::kRate, 1);
}

// Every kill schedules its own hide, so an earlier kill's hide may end a later marker early.
void GameManager::ShowKill() {
    set_shown(KillImage, true);
    invoke("disableImage", 1.0);
}

void GameManager::disableImage() { set_shown(KillImage, false); }

// "disableImage" is also the string ShowKill passes to invoke, so the two must stay the same.
THARVOS_BEHAVIOUR(GameManager) {
    describe_stage_flow(type);
    type.field("RateusPanel", &GameManager::RateusPanel)
        .field("position1", &GameManager::position1)
        .field("position2", &GameManager::position2)
        .field("position3", &GameManager::position3)
        .field("Medi", &GameManager::Medi)
        .field("KillImage", &GameManager::KillImage)
        .field("MediPanel", &GameManager::MediPanel)
        .field("MediBuy", &GameManager::MediBuy)
        .field("MediNotBuy", &GameManager::MediNotBuy)
        .field("rate_link", &GameManager::rate_link)
        .op("Medikit", &GameManager::Medikit)
        .op("CancelMedi", &GameManager::CancelMedi)
        .op("BuyMedi", &GameManager::BuyMedi)
        .op("Grenade", &GameManager::Grenade)
        .op("RateGame", &GameManager::RateGame)
        .op("ShowKill", &GameManager::ShowKill)
        .op("disableImage", &GameManager::disableImage);
}

}  // namespace tharvos
