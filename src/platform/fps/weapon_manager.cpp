#include "platform/fps/weapon_manager.hpp"

#include "engine/core/registry.hpp"
#include "platform/framework_hooks.hpp"
#include "platform/fps/weapon.hpp"

namespace tharvos::fps {

Weapon* WeaponManager::at(int32_t position) const {
    if (position < 0 || position >= kPositions || position >= static_cast<int32_t>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(position)];
}

Weapon* WeaponManager::current() const { return at(selected); }

void WeaponManager::on_start() {
    // A scene that carries the first gun keeps its own loadout and starts on that gun.
    if (selectable(0))
        selected = 0;
    else
        take_loadout();
    // A list left on a gun it does not carry goes on to the next one it does.
    if (!current() || !current()->carried) {
        selected = 0;
        step_selection(+1);
    }
    show_selected();
}

// The game may choose the loadout; without a choice the scene's own selection stands.
void WeaponManager::take_loadout() {
    const auto loadout = hooks::starting_weapon();
    if (!loadout) return;
    for (const int32_t position : loadout->carried) carry(position);
    for (const int32_t position : loadout->switches) select(position);
}

std::vector<int32_t> WeaponManager::carried() const {
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < kPositions; ++i)
        if (selectable(i)) positions.push_back(i);
    return positions;
}

void WeaponManager::pick_grenade() {
    debug_log("Gernade Picked . . . .");
    select(kGrenadePosition);
}

bool WeaponManager::selectable(int32_t position) const {
    const Weapon* weapon = at(position);
    return weapon && weapon->carried;
}

void WeaponManager::select(int32_t position) {
    if (!selectable(position)) return;
    selected = position;
    show_selected();
}

void WeaponManager::carry(int32_t position) {
    if (Weapon* weapon = at(position)) weapon->carried = true;
}

void WeaponManager::select_next() { step_selection(+1); }
void WeaponManager::select_previous() { step_selection(-1); }

// Walks the list from the current gun (itself included last) to the next carried one.
void WeaponManager::step_selection(int32_t direction) {
    const auto count = static_cast<int32_t>(std::min<std::size_t>(weapons.size(), kPositions));
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t position = ((selected + direction * i) % count + count) % count;
        if (selectable(position)) return select(position);
    }
}

void WeaponManager::show_selected() {
    for (int32_t i = 0; i < static_cast<int32_t>(weapons.size()); ++i)
        if (Weapon* weapon = weapons[static_cast<std::size_t>(i)]) weapon->object().set_active(i == selected);
}

THARVOS_BEHAVIOUR(fps::WeaponManager) {
    type.field("weapons", &fps::WeaponManager::weapons)
        .field("selected", &fps::WeaponManager::selected)
        .op("select_weapon", &fps::WeaponManager::select)
        .op("select_next", &fps::WeaponManager::select_next)
        .op("select_previous", &fps::WeaponManager::select_previous)
        .op("pick_grenade", &fps::WeaponManager::pick_grenade);
}

}  // namespace tharvos::fps
