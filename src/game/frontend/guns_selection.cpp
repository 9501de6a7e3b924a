#include "game/frontend/guns_selection.hpp"

#include <string>
#include <string_view>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/frontend/gun_list.hpp"
#include "game/state/counters.hpp"
#include "game/state/progress_keys.hpp"

namespace tharvos {

namespace {

void set_shown(Object* object, bool shown) {
    if (object) object->set_active(shown);
}
void set_text(Text* text, std::string_view value) {
    if (text) text->set_text(std::string(value));
}
void set_fill(Image* bar, float fill) {
    if (bar) bar->fill = fill;
}

}  // namespace

// Whatever gun was chosen before, the shop opens on gun 0; the menu's back control puts the
// earlier choice back.
void GunsSelection::on_start() {
    set_shown(LockBtn, false);
    show_preview(0);
    select(1);
    select(0);
}

void GunsSelection::select(int32_t gun) {
    const guns::Gun* shown = guns::find(gun);
    if (!shown) return;
    CheckGun = gun;
    show_preview(gun);
    set_text(GunName, shown->name);
    set_text(GunDescription, shown->description);
    set_fill(Damage, shown->damage);
    set_fill(Scope, shown->scope);
    set_fill(reload, shown->reload);
    const bool locked = shown->key && store().get_int(shown->key) != 1;
    set_shown(LockBtn, locked);
    if (locked) set_text(GunPriceTxt, std::to_string(shown->price));
    debug_log(std::to_string(gun) + " : GUn Value ");
}

void GunsSelection::show_preview(int32_t gun) {
    for (Object* preview : Guns) set_shown(preview, false);
    if (gun >= 0 && gun < static_cast<int32_t>(Guns.size())) set_shown(Guns[static_cast<std::size_t>(gun)], true);
}

// A gun already owned is never sold twice: the lock that carries this button is hidden for it,
// and a call from elsewhere keeps the coins too.
void GunsSelection::BuyGun() {
    const guns::Gun* gun = guns::find(CheckGun);
    if (!gun || !gun->key || store().get_int(gun->key) == 1) return;
    const int32_t cash = store().get_int(keys::kCash);
    if (cash < gun->price) return;
    store().set_int(gun->key, 1);
    set_shown(LockBtn, false);
    store().set_int(keys::kCash, cash - gun->price);
    show_cash(store().get_int(keys::kCash));
}

// The gun stays selected, and so goes into play.
void GunsSelection::GunEquiped() {
    set_shown(GunPanel, false);
    set_shown(MainPanel, true);
}

// P is the developers' key for trying the shop out, kept in every build as players have it.
void GunsSelection::on_frame() {
    if (engine().input().key_pressed("P")) {
        const int32_t cash = counters::added_capped(store().get_int(keys::kCash), kDeveloperCash);
        store().set_int(keys::kCash, cash);
        show_cash(cash);
    }
    // Coins change elsewhere too (a daily reward while the shop is open).
    show_cash(store().get_int(keys::kCash));
}

void GunsSelection::show_cash(int32_t cash) {
    if (shown_cash_ == cash) return;
    shown_cash_ = cash;
    set_text(TotalCoins, std::to_string(cash));
}

THARVOS_BEHAVIOUR(GunsSelection) {
    type.field("Guns", &GunsSelection::Guns)
        .field("LockBtn", &GunsSelection::LockBtn)
        .field("GunPriceTxt", &GunsSelection::GunPriceTxt)
        .field("TotalCoins", &GunsSelection::TotalCoins)
        .field("GunName", &GunsSelection::GunName)
        .field("GunDescription", &GunsSelection::GunDescription)
        .field("Damage", &GunsSelection::Damage)
        .field("Scope", &GunsSelection::Scope)
        .field("reload", &GunsSelection::reload)
        .field("GunPanel", &GunsSelection::GunPanel)
        .field("MainPanel", &GunsSelection::MainPanel)
        .op("Pistol", &GunsSelection::Pistol)
        .op("MP5", &GunsSelection::MP5)
        .op("Shotgun", &GunsSelection::Shotgun)
        .op("Ak47", &GunsSelection::Ak47)
        .op("M4", &GunsSelection::M4)
        .op("Sniper", &GunsSelection::Sniper)
        .op("BuyGun", &GunsSelection::BuyGun)
        .op("GunEquiped", &GunsSelection::GunEquiped)
        .static_field("CheckGun", &GunsSelection::CheckGun);
}

}  // namespace tharvos
