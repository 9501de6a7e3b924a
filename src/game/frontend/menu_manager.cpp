#include "game/frontend/menu_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/showads.hpp"
#include "game/frontend/guns_selection.hpp"
#include "game/state/counters.hpp"
#include "game/state/progress_keys.hpp"
#include "game/state/stage_choice.hpp"
#include "platform/loader/scene_loader.hpp"

namespace tharvos {

namespace {

// A reference the scene left empty is a fault of the scene; the menu goes on without it.
void set_shown(Object* object, bool shown) {
    if (object) object->set_active(shown);
}

Object* entry(const std::vector<Object*>& list, int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
}

// The last page a list can show: the tenth, or the last the scene gives it if it has fewer.
int32_t last_page(const std::vector<Object*>& pages) {
    return std::min<int32_t>(MenuManager::kPagesPerMap, static_cast<int32_t>(pages.size())) - 1;
}

void hide_pages(const std::vector<Object*>& pages) {
    for (Object* page : pages) set_shown(page, false);
}

}  // namespace

std::optional<MenuManager::StageList> MenuManager::stage_list(int32_t map) const {
    switch (map) {
        case 1: return StageList{stage1, btn, Lockbtn};
        case 2: return StageList{stage2, btn2, Lockbtn2};
        case 3: return StageList{stage3, btn3, Lockbtn3};
        default: return std::nullopt;
    }
}

int32_t MenuManager::first_page(int32_t map) const {
    int32_t page = 0;
    while (page < kPagesPerMap - 1 &&
           store().get_int(keys::stage_unlock_key(map, (page + 1) * kStagesPerPage + 1)) == 1)
        ++page;
    return page;
}

void MenuManager::on_start() {
    show_Ads = find_facade(engine());
    load_fakeloading = engine().world().find_first_live<loader::SceneLoader>();
    time().set_scale(1.0);
    set_shown(Mapselectionpanel, false);
    set_shown(privacypanel, true);
    set_shown(MainMenupanel, true);
    show_locks();
    if (store().get_int(keys::kPanel) == 1) set_shown(privacypanel, false);
    // Until the language is confirmed the panel keeps the state the scene gives it.
    if (store().get_int(keys::kLang) == 1) set_shown(Language, false);
    grant_first_run_stock();
    store().set_int(keys::kExit, 1);
    show_stock(MediTxt, keys::kMediKit);
    show_stock(GrenadeTxt, keys::kGrenade);
}

// Map 1's lock list says how many locks every map has. A shorter list on map 2 or 3 is a
// fault of the scene: the locks it lacks are skipped, not read past its end.
void MenuManager::show_locks() {
    const std::size_t count = Lockbtn.size();
    for (int32_t map = 1; map <= 3; ++map) {
        const auto& locks = stage_list(map)->locks;
        for (std::size_t i = 0; i < std::min(count, locks.size()); ++i) {
            const auto stage = static_cast<int32_t>(i) + 2;
            set_shown(locks[i], store().get_int(keys::stage_unlock_key(map, stage)) != 1);
        }
    }
}

void MenuManager::grant_first_run_stock() {
    if (store().get_int(keys::kFirstTime) == 1) return;
    store().set_int(keys::kMediKit, kFirstMedikits);
    store().set_int(keys::kGrenade, kFirstGrenades);
    store().set_int(keys::kFirstTime, 1);
}

void MenuManager::Play() {
    set_shown(MainMenupanel, false);
    set_shown(Mapselectionpanel, true);
}

void MenuManager::LoadMap(int32_t map) {
    CheckMap = map;
    debug_log(std::to_string(map));
}

// Opens on the page of the furthest stage reached. A scene with fewer than ten pages opens on
// its last one rather than on a page it does not have.
void MenuManager::open_stage_list(int32_t map) {
    const auto list = stage_list(map);
    set_shown(list->panel, true);
    hide_pages(list->pages);
    const int32_t page = std::clamp(first_page(map), 0, std::max(0, last_page(list->pages)));
    set_shown(entry(list->pages, page), true);
    CheckBtnNo = page;
}

// Paging stops at the first and the last page; at either end the page is shown again.
void MenuManager::turn_page(int32_t step) {
    const auto list = stage_list(CheckMap);
    if (!list) return;
    hide_pages(list->pages);
    if (step > 0 && CheckBtnNo < last_page(list->pages)) ++CheckBtnNo;
    if (step < 0 && CheckBtnNo >= 1) --CheckBtnNo;
    set_shown(entry(list->pages, CheckBtnNo), true);
}

// Locked stages are kept out by the lock drawn over their buttons, not here. A scene without
// a loader still starts the stage, without the loading screen. The partner's interstitial is
// asked for in every case, also for a map that starts nothing.
void MenuManager::LoadGame(int32_t stage) {
    if (stage_choice::is_map(CheckMap)) {
        Checkstage = stage;
        debug_log(std::to_string(Checkstage));
        const std::string scene(stage_choice::map_scene(CheckMap));
        if (load_fakeloading) load_fakeloading->load(scene);
        else engine().request_load(scene);
    }
    ask_facade(show_Ads, &showads::ShowPartnerAd, *this);
}

void MenuManager::Accept() {
    store().set_int(keys::kPanel, 1);
    set_shown(privacypanel, false);
    set_shown(Language, store().get_int(keys::kLang) != 1);
}

void MenuManager::LangOK() {
    store().set_int(keys::kLang, 1);
    set_shown(Language, false);
}

// More than the price is needed: a player with exactly 500 coins buys nothing. A stock that
// cannot count one more keeps the coins.
void MenuManager::buy_item(Text* stock_text, const char* stock_key) {
    const int32_t cash = store().get_int(keys::kCash);
    if (cash <= kItemPrice) return;
    const auto stock = counters::added(store().get_int(stock_key), 1);
    if (!stock) return;
    store().set_int(keys::kCash, cash - kItemPrice);
    store().set_int(stock_key, *stock);
    show_stock(stock_text, stock_key);
}

void MenuManager::BuyMediKit() { buy_item(MediTxt, keys::kMediKit); }
void MenuManager::BuyGrenade() { buy_item(GrenadeTxt, keys::kGrenade); }

void MenuManager::show_stock(Text* text, const char* stock_key) {
    if (text) text->set_text(std::to_string(store().get_int(stock_key)));
}

// Pays whether or not a video was watched: nothing reports how a video ended.
void MenuManager::GetReward() {
    rewardedads();
    store().set_int(keys::kCash, counters::added_capped(store().get_int(keys::kCash), kRewardCoins));
}

void MenuManager::rewardedads() { ask_facade(show_Ads, &showads::videoadsrewarded, *this); }
void MenuManager::partnerrewarded() { ask_facade(show_Ads, &showads::partner_rewarded, *this); }

void MenuManager::LoadGuns() {
    tempgun = GunsSelection::CheckGun;
    if (!Gunspanel) return;
    set_shown(Gunspanel, true);
    set_shown(MainMenupanel, false);
}

// A gun only looked at in the shop is not taken into play; equipping one there keeps it.
void MenuManager::BackFromGuns() { GunsSelection::CheckGun = tempgun; }

void MenuManager::open_link(const std::string& address) {
    if (!address.empty()) engine().open_url(address);
}

void MenuManager::doQuit() { engine().quit(); }

THARVOS_BEHAVIOUR(MenuManager) {
    type.field("MainMenupanel", &MenuManager::MainMenupanel)
        .field("Mapselectionpanel", &MenuManager::Mapselectionpanel)
        .field("Gunspanel", &MenuManager::Gunspanel)
        .field("stage1", &MenuManager::stage1)
        .field("stage2", &MenuManager::stage2)
        .field("stage3", &MenuManager::stage3)
        .field("btn", &MenuManager::btn)
        .field("btn2", &MenuManager::btn2)
        .field("btn3", &MenuManager::btn3)
        .field("Lockbtn", &MenuManager::Lockbtn)
        .field("Lockbtn2", &MenuManager::Lockbtn2)
        .field("Lockbtn3", &MenuManager::Lockbtn3)
        .field("privacypanel", &MenuManager::privacypanel)
        .field("Language", &MenuManager::Language)
        .field("MediTxt", &MenuManager::MediTxt)
        .field("GrenadeTxt", &MenuManager::GrenadeTxt)
        .field("ExitPanel", &MenuManager::ExitPanel)
        .field("rewardpanel", &MenuManager::rewardpanel)
        .field("rate_link", &MenuManager::rate_link)
        .field("more_games_link", &MenuManager::more_games_link)
        .field("privacy_link", &MenuManager::privacy_link)
        .op("Play", &MenuManager::Play)
        .op("LoadMap", &MenuManager::LoadMap)
        .op("LoadFirstMap", &MenuManager::LoadFirstMap)
        .op("LoadSecondMap", &MenuManager::LoadSecondMap)
        .op("LoadThirdMap", &MenuManager::LoadThirdMap)
        .op("Next", &MenuManager::Next)
        .op("Previous", &MenuManager::Previous)
        .op("LoadGame", &MenuManager::LoadGame)
        .op("Accept", &MenuManager::Accept)
        .op("LangOK", &MenuManager::LangOK)
        .op("BuyMediKit", &MenuManager::BuyMediKit)
        .op("BuyGrenade", &MenuManager::BuyGrenade)
        .op("GetReward", &MenuManager::GetReward)
        .op("rewardedads", &MenuManager::rewardedads)
        .op("partnerrewarded", &MenuManager::partnerrewarded)
        .op("LoadGuns", &MenuManager::LoadGuns)
        .op("BackFromGuns", &MenuManager::BackFromGuns)
        .op("RateUs", &MenuManager::RateUs)
        .op("MoreGames", &MenuManager::MoreGames)
        .op("Privacy", &MenuManager::Privacy)
        .op("doQuit", &MenuManager::doQuit)
        .static_field("CheckMap", &MenuManager::CheckMap)
        .static_field("Checkstage", &MenuManager::Checkstage)
        .static_field("CheckBtnNo", &MenuManager::CheckBtnNo);
}

}  // namespace tharvos
