#pragma once
// What the two stage controllers share: the stage label and enemy count, the second wave,
// completion with its reward and unlock, the fail panel, pause and the scene changes.
// Each controller has its own process-wide stage flags (`Controller::CheckCompleter`, ...) and
// its own completion routine and spawn placement.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/scene/scene_desc.hpp"
#include "engine/ui/text.hpp"
#include "game/stage/enemy_spawner.hpp"

namespace tharvos {

class showads;

template <class Controller>
class StageFlow : public Behaviour {
public:
    static constexpr int32_t kCompletionReward = 500;

    Object* Completepanel = nullptr;
    Object* TouchPanel = nullptr;
    Object* player = nullptr;      // moved to the spawn point
    Object* MainPlayer = nullptr;  // turned to the spawn point
    Object* Controls = nullptr;
    Object* pausepanel = nullptr;
    Object* failpaenl = nullptr;
    const Material* skybox1 = nullptr;         // map 3
    const Material* skyboxoriginal = nullptr;  // maps 1 and 2
    Text* TotalEnemyTxt = nullptr;
    Text* Level = nullptr;
    Object* WaveTxt = nullptr;
    EnemySpawner* ES = nullptr;

    void Pause();
    void Resume();
    void Home();
    void Restart() { restart(1); }
    void Restart2() { restart(2); }
    void Restart3() { restart(3); }
    void Next() { next(1); }
    void Next2() { next(2); }
    void Next3() { next(3); }

    Routine ShowWave2();
    Routine ShowFail();

protected:
    // Scene start: sky and fog, complete panel hidden, the controller's spawn placement,
    // then the first wave's count.
    void set_up_stage();
    // Every frame: label, count, second wave, completion and failure.
    void tick_stage();

    void set_shown(Object* object, bool shown) const;
    void set_text(Text* text, const std::string& value) const;
    // A label refreshed every frame: written only when `value` differs from what it last showed.
    void set_number_text(Text* text, std::string_view prefix, int32_t value, std::optional<int32_t>& shown) const;
    // The completion routines' first step: 500 coins, and the new balance in the log.
    void pay_completion_reward();
    // The completion routines' panel, heard with the stage-complete sting.
    void show_complete_panel();
    // Puts the player at a spawn point, its collider with it.
    void place_player(const Object& spawn_point) const;
    void write_enemy_count() const;
    // An ad request, always the last step of the operation that makes it, so the stage never
    // waits on it. A controller that shows ads hides this with its own; this one asks for none.
    void ask_for_ad(void (showads::*)()) {}

    int32_t TotalEnemy = 0;

private:
    Controller& self() { return static_cast<Controller&>(*this); }
    void set_sky_and_fog();
    void complete_stage();
    void restart(int32_t map);
    void next(int32_t map);

    RoutineId failure_ = 0;
    std::optional<int32_t> shown_stage_;
};

// Registers what both controllers expose to scenes, buttons and the QA driver.
template <class Controller>
void describe_stage_flow(TypeBuilder<Controller>& type) {
    using Flow = StageFlow<Controller>;
    type.field("Completepanel", &Flow::Completepanel)
        .field("TouchPanel", &Flow::TouchPanel)
        .field("player", &Flow::player)
        .field("MainPlayer", &Flow::MainPlayer)
        .field("Controls", &Flow::Controls)
        .field("pausepanel", &Flow::pausepanel)
        .field("failpaenl", &Flow::failpaenl)
        .field("skybox1", &Flow::skybox1)
        .field("skyboxoriginal", &Flow::skyboxoriginal)
        .field("TotalEnemyTxt", &Flow::TotalEnemyTxt)
        .field("Level", &Flow::Level)
        .field("WaveTxt", &Flow::WaveTxt)
        .field("ES", &Flow::ES)
        .op("Pause", &Flow::Pause)
        .op("Resume", &Flow::Resume)
        .op("Home", &Flow::Home)
        .op("Restart", &Flow::Restart)
        .op("Restart2", &Flow::Restart2)
        .op("Restart3", &Flow::Restart3)
        .op("Next", &Flow::Next)
        .op("Next2", &Flow::Next2)
        .op("Next3", &Flow::Next3)
        .static_field("checkposition", &Controller::checkposition)
        .static_field("CheckCompleter", &Controller::CheckCompleter)
        .static_field("CheckCompleterTwo", &Controller::CheckCompleterTwo)
        .static_field("CheckDead", &Controller::CheckDead)
        .static_field("CheckEnemyDead", &Controller::CheckEnemyDead);
}

}  // namespace tharvos
