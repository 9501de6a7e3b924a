#pragma once
// The six guns of the shop by gun number: what the shop shows and sells, and where the map
// scenes' weapon lists hold each one.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/framework_hooks.hpp"

namespace tharvos::guns {

struct Gun {
    std::string_view name;
    std::string_view description;
    float damage, scope, reload;  // rating bar fills, 0 to 1
    const char* key;              // owned when this store key is 1; null: always owned
    int32_t price;                // coins; 0 for the free guns
    int32_t position;             // the gun's place in a map scene's weapon list
};

inline constexpr int32_t kGrenadePosition = 8;

// Every gun, index = gun number.
std::span<const Gun> all();
// Null for a number that is no gun.
const Gun* find(int32_t number);

// What a player with gun `number` starts a map scene carrying: the grenade and the two side
// guns at positions 1 and 2 with every gun, and the gun itself; switches end on the gun. Any
// other number brings the grenade alone.
hooks::StartingLoadout starting_loadout(int32_t number);

}  // namespace tharvos::guns
