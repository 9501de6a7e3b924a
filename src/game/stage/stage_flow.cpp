/*
 * Carries a stage from setup to its end for both controllers. set_up_stage prepares the scene
 * once, then tick_stage polls the controller's static flags and EnemySpawner::RandVal, which the
 * death hooks change, and starts the routines for the second wave, completion or failure. Flags
 * outlive a scene, so whatever handles one also clears it. Steps that differ between controllers
 * go through self(), which picks the controller's own version at compile time.
 */
#include "game/stage/stage_flow.hpp"

#include "engine/engine.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/showads.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "game/stage/game_manager.hpp"
#include "game/stage/game_manager2.hpp"
#include "game/state/counters.hpp"
#include "game/state/progress_keys.hpp"
#include "game/state/stage_choice.hpp"

namespace tharvos {

// A scene missing one of these references is misconfigured; the stage still runs without it.
template <class Controller>
void StageFlow<Controller>::set_shown(Object* object, bool shown) const {
    if (object) object->set_active(shown);
}

template <class Controller>
void StageFlow<Controller>::set_text(Text* text, const std::string& value) const {
    if (text) text->set_text(value);
}

template <class Controller>
void StageFlow<Controller>::set_number_text(Text* text, std::string_view prefix, int32_t value,
                                            std::optional<int32_t>& shown) const {
    // `shown` starts empty, which equals no number, so the first call writes even a 0.
    if (shown == value) return;
    shown = value;
    set_text(text, std::string(prefix) + std::to_string(value));
}

template <class Controller>
void StageFlow<Controller>::place_player(const Object& spawn_point) const {
    if (!player) return;
    player->set_world_position(spawn_point.world_position());
}

template <class Controller>
void StageFlow<Controller>::write_enemy_count() const {
    // Wave size, then enemies left: one kill in a wave of 4 reads "4/3".
    set_text(TotalEnemyTxt, std::to_string(TotalEnemy) + "/" + std::to_string(EnemySpawner::RandVal));
}

template <class Controller>
void StageFlow<Controller>::set_up_stage() {
    // A death seen before this stage's setup belongs to the stage that was left (the player
    // died, then restarted or went on before the fail panel cleared it): this stage starts alive.
    Controller::CheckDead = false;
    set_sky_and_fog();
    set_shown(Completepanel, false);
    self().place_at_spawn_point();
    // RandVal still holds the full first wave here; later kills lower it while TotalEnemy keeps
    // the size.
    TotalEnemy = EnemySpawner::RandVal;
    write_enemy_count();
}

template <class Controller>
void StageFlow<Controller>::set_sky_and_fog() {
    RenderSettings& render = engine().render();
    if (MenuManager::CheckMap == 3) {
        render.fog = true;
        render.sky = skybox1;
    } else if (MenuManager::CheckMap == 1 || MenuManager::CheckMap == 2) {
        // Any other map number leaves the scene's own sky and fog alone.
        render.fog = false;
        render.sky = skyboxoriginal;
    }
}

template <class Controller>
void StageFlow<Controller>::tick_stage() {
    set_number_text(Level, "LEVEL ", MenuManager::Checkstage, shown_stage_);
    // Nothing in this class lowers CheckEnemyDead, so after the first kill the label is rewritten
    // every frame. ShowWave2 relies on that to get its new total shown.
    if (Controller::CheckEnemyDead == 1) write_enemy_count();
    if (Controller::CheckCompleterTwo == 1 && EnemySpawner::RandVal == 0) {
        // 10 keeps this from firing again until the second wave is placed.
        EnemySpawner::RandVal = 10;
        start(ShowWave2());
    }
    // Past stage 10, each cleared wave adds 1: the first makes it 1 and starts wave two, the
    // second makes it 2 and ends the stage. Stages up to 10 use CheckCompleter instead.
    if (Controller::CheckCompleterTwo == 2) {
        complete_stage();
        Controller::CheckCompleterTwo = 0;
    }
    if (Controller::CheckCompleter == 1) {
        complete_stage();
        Controller::CheckCompleter = 0;
    }
    // CheckDead stays true through ShowFail's 2-second wait, so without the running test every
    // frame would start another fail routine.
    if (Controller::CheckDead && !running(failure_)) failure_ = start(ShowFail());
}

template <class Controller>
void StageFlow<Controller>::complete_stage() {
    // With no following stage, or an empty key, nothing is unlocked, but the completion routine
    // still runs.
    if (const auto next_stage = stage_choice::stage_after(MenuManager::Checkstage)) {
        const std::string unlock = keys::stage_unlock_key(MenuManager::CheckMap, *next_stage);
        if (!unlock.empty()) store().set_int(unlock, 1);
    }
    start(self().ShowComplete());
}

template <class Controller>
void StageFlow<Controller>::pay_completion_reward() {
    // Capped, so a balance near the 32-bit limit stays there instead of wrapping; normally 1200
    // becomes 1700.
    const int32_t cash = counters::added_capped(store().get_int(keys::kCash), kCompletionReward);
    store().set_int(keys::kCash, cash);
    debug_log(std::to_string(cash));
}

template <class Controller>
void StageFlow<Controller>::show_complete_panel() {
    set_shown(Completepanel, true);
    engine().audio().play(Sound::StageComplete);
}

template <class Controller>
Routine StageFlow<Controller>::ShowWave2() {
    set_shown(WaveTxt, true);
    co_await wait(2.0);
    set_shown(WaveTxt, false);
    if (ES) ES->SpawnWave2();
    // SpawnWave2 has just replaced the placeholder 10 in RandVal with the number placed, so the
    // total is read after it.
    TotalEnemy = EnemySpawner::RandVal;
}

template <class Controller>
Routine StageFlow<Controller>::ShowFail() {
    set_shown(TouchPanel, false);
    co_await wait(2.0);
    set_shown(failpaenl, true);
    engine().audio().play(Sound::StageFail);
    // Cleared before the routine ends; otherwise tick_stage would see the death again and start
    // over.
    Controller::CheckDead = false;
    time().set_scale(0.0);
    self().ask_for_ad(&showads::Show_Ads);
}

template <class Controller>
void StageFlow<Controller>::Pause() {
    set_shown(Controls, false);
    set_shown(pausepanel, true);
    time().set_scale(0.0);
    // self() matters: a plain call would reach StageFlow's empty ask_for_ad even for GameManager.
    self().ask_for_ad(&showads::videoadsvideo);
}

template <class Controller>
void StageFlow<Controller>::Resume() {
    set_shown(Controls, true);
    set_shown(pausepanel, false);
    time().set_scale(1.0);
}

template <class Controller>
void StageFlow<Controller>::Home() {
    engine().request_load(std::string(stage_choice::kMenuScene));
    set_shown(Completepanel, false);
    // Static flags would carry over into the next stage and could complete it at once.
    Controller::CheckCompleter = 0;
    Controller::CheckCompleterTwo = 0;
    self().ask_for_ad(&showads::partner_rewarded);
}

template <class Controller>
void StageFlow<Controller>::restart(int32_t map) {
    engine().request_load(std::string(stage_choice::map_scene(map)));
    Controller::CheckCompleter = 0;
    Controller::CheckCompleterTwo = 0;
}

template <class Controller>
void StageFlow<Controller>::next(int32_t map) {
    const auto next_stage = stage_choice::stage_after(MenuManager::Checkstage);
    // After the last stage there is nothing to load, so the button does nothing.
    if (!next_stage) return;
    engine().request_load(std::string(stage_choice::map_scene(map)));
    // Static, so the loaded scene's spawner sizes its first wave by the new number.
    MenuManager::Checkstage = *next_stage;
    debug_log(std::to_string(MenuManager::Checkstage));
}

// The member definitions are in this .cpp, so each controller must be instantiated here to link.
template class StageFlow<GameManager>;
template class StageFlow<GameManager2>;

}  // namespace tharvos
