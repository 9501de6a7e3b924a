#pragma once
// The names of the store keys the game keeps between launches. Integers read 0 and texts ""
// while absent. Stored keys must never be renamed: players' progress lives under them.
#include <cstdint>
#include <string>

namespace tharvos::keys {

inline constexpr const char* kCash = "cash";
inline constexpr const char* kMediKit = "MediKit";
inline constexpr const char* kGrenade = "Grenade";
inline constexpr const char* kRate = "Rate";
inline constexpr const char* kFirstTime = "FirstTime";  // the first-run stock was granted
inline constexpr const char* kPanel = "panel";          // the privacy notice was accepted
inline constexpr const char* kLang = "lang";            // the language panel was confirmed
inline constexpr const char* kExit = "Exit";            // the back key's exit panel: 1 closed, 2 open

// The key that unlocks stage `stage` of map `map`: "Map1" + "11" for stage 11 of map 1.
// Empty for a map other than 1, 2 or 3 (nothing is written then).
std::string stage_unlock_key(int32_t map, int32_t stage);

}  // namespace tharvos::keys
