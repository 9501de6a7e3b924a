#pragma once
#include <cstdint>

#include "engine/core/behaviour.hpp"

namespace tharvos {

// The main menu: map and stage choice. Its process-wide fields carry the choice into the
// map scene and keep it across every later load.
class MenuManager : public Behaviour {
public:
    static inline int32_t CheckMap = 1;
    static inline int32_t Checkstage = 1;
    static inline int32_t CheckBtnNo = 0;  // page of stage buttons shown

    void LoadMap(int32_t map);
    void LoadGame(int32_t stage);
};

}  // namespace tharvos
