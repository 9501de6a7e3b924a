/*
 * Runs a stage on StageFlow with little of its own: a spawn order kept in a table and a short
 * completion routine. on_create reads checkposition before set_up_stage, through
 * place_at_spawn_point, moves it on.
 */
#include "game/stage/game_manager2.hpp"

#include "engine/core/registry.hpp"

namespace tharvos {

namespace {

struct SpawnStep {
    int32_t index;
    Object* GameManager2::*point;
    int32_t next;
};
constexpr SpawnStep kSpawnCycle[] = {
    {1, &GameManager2::map1position1, 6},
    {6, &GameManager2::map1position3, 5},
    {5, &GameManager2::map1position2, 1},
};

}  // namespace

// Only indices 1 to 3 turn the player, so at the cycle's 6 and 5 the scene's own heading stays.
void GameManager2::on_create() {
    Object* const points[] = {map1position1, map1position2, map1position3};
    if (checkposition >= 1 && checkposition <= 3 && MainPlayer && points[checkposition - 1])
        MainPlayer->set_world_rotation(points[checkposition - 1]->world_rotation());
}

void GameManager2::place_at_spawn_point() {
    for (const SpawnStep& step : kSpawnCycle)
        if (step.index == checkposition) {
            if (const Object* point = this->*step.point) place_player(*point);
            checkposition = step.next;
            // Needed because checkposition has just changed to the next row's index: from 1 the
            // loop would go on to match 6 and then 5, ending at 1 with the player at the wrong
            // point.
            return;
        }
}

Routine GameManager2::ShowComplete() {
    pay_completion_reward();
    co_await wait(2.0);
    set_shown(TouchPanel, false);
    show_complete_panel();
}

THARVOS_BEHAVIOUR(GameManager2) {
    describe_stage_flow(type);
    type.field("map1position1", &GameManager2::map1position1)
        .field("map1position2", &GameManager2::map1position2)
        .field("map1position3", &GameManager2::map1position3);
}

}  // namespace tharvos
