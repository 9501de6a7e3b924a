#include "game/frontend/menu_manager.hpp"

#include <string>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "game/state/stage_choice.hpp"

namespace tharvos {

void MenuManager::LoadMap(int32_t map) {
    CheckMap = map;
    debug_log(std::to_string(map));
}

void MenuManager::LoadGame(int32_t stage) {
    if (!stage_choice::is_map(CheckMap)) return;
    Checkstage = stage;
    debug_log(std::to_string(Checkstage));
    engine().request_load(std::string(stage_choice::map_scene(CheckMap)));
}

THARVOS_BEHAVIOUR(MenuManager) {
    type.op("LoadMap", &MenuManager::LoadMap)
        .op("LoadGame", &MenuManager::LoadGame)
        .static_field("CheckMap", &MenuManager::CheckMap)
        .static_field("Checkstage", &MenuManager::Checkstage)
        .static_field("CheckBtnNo", &MenuManager::CheckBtnNo);
}

}  // namespace tharvos
