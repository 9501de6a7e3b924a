#pragma once
#include <cstdint>

#include "game/stage/stage_flow.hpp"

namespace tharvos {

// A reduced stage controller with its own stage flags: no medikits, kill marker, rating
// offer or ads, spawn points of map 1 taken in the order 1, 3, 2, and a complete panel
// 2 seconds after completion.
class GameManager2 final : public StageFlow<GameManager2> {
public:
    static inline int32_t checkposition = 1;  // 1, 6 or 5: map1position1, map1position3, map1position2
    static inline int32_t CheckCompleter = 0;
    static inline int32_t CheckCompleterTwo = 0;
    static inline bool CheckDead = false;
    static inline int32_t CheckEnemyDead = 0;

    Object* map1position1 = nullptr;
    Object* map1position2 = nullptr;
    Object* map1position3 = nullptr;

private:
    friend class StageFlow<GameManager2>;
    Routine ShowComplete();
    void place_at_spawn_point();

    void on_create() override;                    // spawn rotation
    void on_start() override { set_up_stage(); }  // stage setup
    void on_frame() override { tick_stage(); }    // stage tick
};

}  // namespace tharvos
