#pragma once
// The scene of each map the player can choose. The choice itself (map and stage) lives in
// MenuManager's process-wide fields, so it survives the load into the map's scene.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/state/counters.hpp"

namespace tharvos::stage_choice {

inline constexpr std::string_view kMenuScene = "MainMenu";
inline constexpr std::string_view kMapScenes[] = {"IndustryScene", "TownScene", "NewSnowScene"};

inline bool is_map(int32_t map) { return map >= 1 && map <= 3; }
// The scene of map 1, 2 or 3; call only with is_map(map).
inline std::string_view map_scene(int32_t map) { return kMapScenes[map - 1]; }

// The stage after `stage`; none after the highest stage number a 32-bit value holds, so that
// stage is never offered, unlocked or loaded.
inline std::optional<int32_t> stage_after(int32_t stage) { return counters::added(stage, 1); }

}  // namespace tharvos::stage_choice
