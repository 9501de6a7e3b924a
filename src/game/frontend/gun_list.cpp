#include "game/frontend/gun_list.hpp"

#include <algorithm>
#include <array>

#include "game/state/progress_keys.hpp"

namespace tharvos::guns {

namespace {

// The texts are the ones players and translators know, odd spellings and all. Gun 0 is the
// one named "MP5 | PRIMARY WEAPON" and gun 1 the one named "Pistol": the buttons follow that.
constexpr std::string_view kBurst =
    "Advanced auto-burts mechanics allows each successive burst to fire with short delay as the trigger is held down.";

constexpr std::array<Gun, 6> kGuns{{
    {"MP5 | PRIMARY WEAPON", kBurst, 0.4f, 0.4f, 0.5f, nullptr, 0, 4},
    {"Pistol", kBurst, 0.5f, 0.3f, 0.7f, nullptr, 0, 2},
    {"SHOTGUN | PRIMARY WEAPON",
     "High Profiole Gun with very good accuracy rate. Fire rate is higly appreciated.Advanced auto-burts mechanics.",
     0.5f, 0.3f, 0.7f, keys::kG2, 15000, 3},
    {"AK47 | PRIMARY WEAPON",
     "Known as Tresmal , Advanced auto-burts mechanics allows each successive burst to fire with short delay as the "
     "trigger is held down.",
     0.7f, 0.8f, 0.7f, keys::kG3, 25000, 5},
    {"M4 | PRIMARY WEAPON",
     "The M4 carbine is a shorter and lighter variant of the Assault.Having gas coperated magazine.", 0.7f, 0.5f, 0.7f,
     keys::kG4, 30000, 6},
    {"SNIPER | PRIMARY WEAPON",
     "Select assassinations weapon with long range shooting power. Extremely dangerous. One Shot Dead.", 0.9f, 0.6f,
     0.8f, keys::kG5, 50000, 7},
}};

constexpr int32_t kSideGuns[] = {1, 2};

}  // namespace

std::span<const Gun> all() { return kGuns; }

const Gun* find(int32_t number) {
    if (number < 0 || number >= static_cast<int32_t>(kGuns.size())) return nullptr;
    return &kGuns[static_cast<std::size_t>(number)];
}

hooks::StartingLoadout starting_loadout(int32_t number) {
    hooks::StartingLoadout loadout{.carried = {kGrenadePosition}, .switches = {}};
    const Gun* gun = find(number);
    if (!gun) return loadout;
    for (const int32_t side : kSideGuns) {
        loadout.carried.push_back(side);
        loadout.switches.push_back(side);
    }
    // The pistol is itself one of the side guns: it is carried and switched to once.
    if (std::ranges::find(kSideGuns, gun->position) == std::end(kSideGuns)) {
        loadout.carried.push_back(gun->position);
        loadout.switches.push_back(gun->position);
    }
    return loadout;
}

}  // namespace tharvos::guns
