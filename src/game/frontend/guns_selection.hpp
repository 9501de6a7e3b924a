#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/behaviour.hpp"

namespace tharvos {

class Image;
class Text;

// The gun shop panel of the menu: previews the six guns with their texts and rating bars,
// sells the four that cost coins, and records the selected gun. Its process-wide selection is
// the gun the player takes into play: the weapon manager reads it when a map scene starts.
class GunsSelection : public Behaviour {
public:
    // The gun number, 0 to 5, selected in the shop; not saved, so every launch starts on gun 0.
    static inline int32_t CheckGun = 0;
    // What the developer key P adds to the balance.
    static constexpr int32_t kDeveloperCash = 1000;

    std::vector<Object*> Guns;  // preview objects, index = gun number
    Object* LockBtn = nullptr;  // shown while the selected gun is not owned; buys it
    Text* GunPriceTxt = nullptr;
    Text* TotalCoins = nullptr;
    Text* GunName = nullptr;
    Text* GunDescription = nullptr;
    Image* Damage = nullptr;
    Image* Scope = nullptr;
    Image* reload = nullptr;
    Object* GunPanel = nullptr;
    Object* MainPanel = nullptr;

    // The buttons' argument is not used. `Pistol` selects gun 0 (named "MP5 | PRIMARY WEAPON")
    // and `MP5` gun 1 (named "Pistol"), as the shop has always had it.
    void Pistol(int32_t) { select(0); }
    void MP5(int32_t) { select(1); }
    void Shotgun(int32_t) { select(2); }
    void Ak47(int32_t) { select(3); }
    void M4(int32_t) { select(4); }
    void Sniper(int32_t) { select(5); }
    void BuyGun();
    void GunEquiped();

private:
    void on_start() override;  // opens on gun 0
    void on_frame() override;  // developer key, balance

    void select(int32_t gun);
    void show_preview(int32_t gun);
    void show_cash(int32_t cash);

    std::optional<int32_t> shown_cash_;
};

}  // namespace tharvos
