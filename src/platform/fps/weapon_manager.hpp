#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace tharvos::fps {

class Weapon;

// The player's weapon list, addressed by position 0 to 8. Exactly the selected gun's object
// is shown; switching goes only to carried guns. When the scene does not carry the first gun,
// the game's starting loadout says what the player carries at the start.
class WeaponManager : public Behaviour {
public:
    static constexpr int32_t kPositions = 9;
    static constexpr int32_t kGrenadePosition = 8;

    std::vector<Weapon*> weapons;
    int32_t selected = 0;

    // Switches to the gun at `position` if it is carried.
    void select(int32_t position);
    bool selectable(int32_t position) const;
    void carry(int32_t position);  // picks the gun up (it can be switched to from now on)
    void select_next();
    void select_previous();
    // The scene's grenade control: switches to the grenade. The stock is the game's to count.
    void pick_grenade();
    Weapon* current() const;
    // The carried positions, ascending.
    std::vector<int32_t> carried() const;

protected:
    void on_start() override;

private:
    Weapon* at(int32_t position) const;
    void take_loadout();
    void show_selected();
    void step_selection(int32_t direction);
};

}  // namespace tharvos::fps
