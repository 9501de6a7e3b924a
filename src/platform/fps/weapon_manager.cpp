#include "platform/fps/weapon_manager.hpp"

#include <array>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "platform/framework_hooks.hpp"
#include "platform/fps/controls.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"

namespace tharvos::fps {

Weapon* WeaponManager::at(int32_t position) const {
    if (position < 0 || position >= kPositions || position >= static_cast<int32_t>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(position)];
}

Weapon* WeaponManager::current() const { return at(selected); }

void WeaponManager::on_start() {
    player_ = object().get<Player>();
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

void WeaponManager::on_frame() {
    if (!player_ || player_->dead() || time().scale() == 0.0) return;
    switch_by_controls();
    // The grenade button throws one at once, without putting the weapon in hand away.
    const bool held = player_->controls().grenadeHold;
    if (held && !grenade_held_)
        if (Weapon* grenade = at(kGrenadePosition); grenade && grenade->carried && grenade != current())
            grenade->throw_now();
    grenade_held_ = held;
}

void WeaponManager::switch_by_controls() {
    const Controls& c = player_->controls();
    // Slot keys 1 to 9 name positions 1 to 9, slot 0 position 0.
    const std::array<bool, 10> slots{c.selectWeap0Press, c.selectWeap1Press, c.selectWeap2Press, c.selectWeap3Press,
                                     c.selectWeap4Press, c.selectWeap5Press, c.selectWeap6Press, c.selectWeap7Press,
                                     c.selectWeap8Press, c.selectWeap9Press};
    for (int32_t slot = 0; slot < static_cast<int32_t>(slots.size()); ++slot)
        if (slots[static_cast<std::size_t>(slot)]) select(slot);
    // The pad's press flags can stay up for several frames (moved from one side straight to
    // the other): only the frame one goes up counts.
    const bool pad_next = c.xboxDpadRightPress && !pad_was_.right;
    const bool pad_previous = c.xboxDpadLeftPress && !pad_was_.left;
    const bool pad_grenade = c.xboxDpadDownPress && !pad_was_.down;
    pad_was_ = {c.xboxDpadLeftPress, c.xboxDpadRightPress, c.xboxDpadDownPress};
    if (c.selectGrenPress || pad_grenade) select(kGrenadePosition);
    if (c.selectNextPress || pad_next || c.mouseWheel > 0.0f) select_next();
    if (c.selectPrevPress || pad_previous || c.mouseWheel < 0.0f) select_previous();
}

void WeaponManager::on_fixed_step() {
    const Collider* body = object().get<Collider>();
    grenades_.step(engine(), static_cast<float>(time().fixed_delta()), time().now(), body ? body->id() : 0);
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
