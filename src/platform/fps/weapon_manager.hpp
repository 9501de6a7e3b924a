#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "platform/fps/grenades.hpp"

namespace tharvos::fps {

class Player;
class Weapon;

// The player's weapon list, addressed by position 0 to 8. Exactly the selected gun's object
// is shown; switching goes only to carried guns: by slot (1 to 9, 0), to the next or the
// previous carried one (buttons, the pad's left and right, the wheel), or to the grenade.
// When the scene does not carry the first gun, the game's starting loadout says what the
// player carries at the start. Grenades thrown from the list fly on here, whatever is in hand.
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
    Weapon* at(int32_t position) const;
    // A grenade leaves the player's hand.
    void throw_grenade(const GrenadeFlight& flight) { grenades_.add(flight); }
    const std::vector<GrenadeFlight>& grenades() const { return grenades_.flights(); }
    // The carried positions, ascending.
    std::vector<int32_t> carried() const;

protected:
    void on_start() override;
    void on_frame() override;
    void on_fixed_step() override;

private:
    void switch_by_controls();
    void take_loadout();
    void show_selected();
    void step_selection(int32_t direction);

    Player* player_ = nullptr;
    Grenades grenades_;
    bool grenade_held_ = false;  // the quick-throw button, last frame
    struct PadPresses {
        bool left = false, right = false, down = false;
    } pad_was_;  // the pad's switching presses, last frame
};

}  // namespace tharvos::fps
