// Main-menu rules that a table, or a look at every button of the shipped menu, shows better
// than a driver script: the page each map opens on, the paging ends, the locks over all 297
// stage buttons, the gun shop's way in and out, and menus built with fewer pages or locks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "game/frontend/guns_selection.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/state/progress_keys.hpp"
#include "platform/loader/scene_loader.hpp"
#include "support/map_game.hpp"

namespace tharvos {
namespace {

constexpr int kLocksPerMap = 99;  // stages 2 to 100

std::string list_name(const char* list, int map) { return map == 1 ? list : list + std::to_string(map); }

// The shipped menu, past its first-run panels, with today's daily reward claimed (its window
// would cover the menu).
struct Menu {
    Menu() {
        store().set_int(keys::kPanel, 1);
        store().set_int(keys::kLang, 1);
        store().set_text(keys::kLastRewardTime, "2026-01-01T12:00:00.0000000+00:00");
        store().set_int(keys::kLastReward, 1);
        reload();
    }
    // The menu's scene start again, as on every return home.
    void reload() {
        ASSERT_EQ(game.load("MainMenu"), "");
        menu = game.engine().world().find_first_live<MenuManager>();
        ASSERT_NE(menu, nullptr);
    }
    Store& store() { return game.engine().store(); }
    void open(int map) {
        MenuManager::CheckMap = map;
        if (map == 1) menu->LoadFirstMap();
        if (map == 2) menu->LoadSecondMap();
        if (map == 3) menu->LoadThirdMap();
    }
    // Opens the map's list and pages to `index`.
    void show_page(int map, int index) {
        open(map);
        while (MenuManager::CheckBtnNo > index) menu->Previous();
        while (MenuManager::CheckBtnNo < index) menu->Next();
    }
    Object* object(const std::string& path) { return game.engine().world().find(path); }
    Object* page(int map, int index) {
        return object("Canvas/stage" + std::to_string(map) + "/" + list_name("btn", map) + " " + std::to_string(index));
    }
    Object* lock(int map, int index) {
        const int page_index = (index + 1) / MenuManager::kStagesPerPage;  // lock i covers stage i + 2
        return object(page(map, page_index)->path() + "/" + list_name("Lockbtn", map) + " " + std::to_string(index));
    }
    // The pages of a map's list that are live.
    std::vector<int> live_pages(int map) {
        std::vector<int> live;
        for (int i = 0; i < MenuManager::kPagesPerMap; ++i)
            if (page(map, i)->live()) live.push_back(i);
        return live;
    }
    // What a finger on the centre of stage `stage`'s button of map `map` reaches.
    Object* touched(int map, int stage) {
        const int page_index = (stage - 1) / MenuManager::kStagesPerPage;
        Object* button = object(page(map, page_index)->path() + "/Stage " + std::to_string(stage));
        EXPECT_NE(button, nullptr) << "map " << map << " stage " << stage;
        const CanvasScaler& canvas = game.engine().canvas();
        const Vec2 centre = canvas.to_screen(button->get<UiRect>()->canvas_box(canvas.canvas()).centre());
        return game.engine().ui().hit(centre);
    }

    testing::MapGame game;
    MenuManager* menu = nullptr;
};

void unlock_up_to_page(Store& store, int map, int page) {
    for (int k = 1; k <= page; ++k) store.set_int(keys::stage_unlock_key(map, 10 * k + 1), 1);
}

TEST(MainMenu, EachMapOpensOnThePageOfTheFurthestStageReached) {
    Menu m;
    for (int map = 1; map <= 3; ++map)
        for (int page = 0; page < MenuManager::kPagesPerMap; ++page) {
            m.game.engine().clear_store();
            unlock_up_to_page(m.store(), map, page);
            // A key past the first locked page does not count, and the other maps' keys do not either.
            if (page + 2 <= 9) m.store().set_int(keys::stage_unlock_key(map, 10 * (page + 2) + 1), 1);
            for (int other = 1; other <= 3; ++other)
                if (other != map) unlock_up_to_page(m.store(), other, 9);
            m.open(map);
            EXPECT_EQ(MenuManager::CheckBtnNo, page) << "map " << map;
            EXPECT_EQ(m.live_pages(map), std::vector<int>{page}) << "map " << map << " page " << page;
        }
}

struct PagingCase {
    const char* what;
    int from;
    bool next;
    int to;
};
constexpr PagingCase kPaging[] = {
    {"next from the first page", 0, true, 1},  {"next from page 8", 8, true, 9},
    {"next on the last page", 9, true, 9},     {"previous on the first page", 0, false, 0},
    {"previous from page 1", 1, false, 0},     {"previous from the last page", 9, false, 8},
};

TEST(MainMenu, PagingStopsAtTheFirstAndTheLastPageOfTheChosenMap) {
    Menu m;
    for (int map = 1; map <= 3; ++map)
        for (const PagingCase& c : kPaging) {
            m.open(map);
            MenuManager::CheckBtnNo = c.from;
            c.next ? m.menu->Next() : m.menu->Previous();
            EXPECT_EQ(MenuManager::CheckBtnNo, c.to) << c.what << ", map " << map;
            EXPECT_EQ(m.live_pages(map), std::vector<int>{c.to}) << c.what << ", map " << map;
        }
    // No map chosen: paging changes nothing.
    m.open(2);
    MenuManager::CheckMap = 4;
    m.menu->Next();
    EXPECT_EQ(MenuManager::CheckBtnNo, 0);
    EXPECT_EQ(m.live_pages(2), std::vector<int>{0});
}

TEST(MainMenu, ALockCoversEveryStageFromTwoUntilItsKeyIsSet) {
    Menu m;
    for (int map = 1; map <= 3; ++map) {
        EXPECT_EQ(m.menu->Lockbtn.size(), static_cast<std::size_t>(kLocksPerMap));
        for (int page = 0; page < MenuManager::kPagesPerMap; ++page) {
            m.show_page(map, page);
            for (int stage = 10 * page + 1; stage <= 10 * page + 10; ++stage) {
                Object* reached = m.touched(map, stage);
                if (stage == 1)
                    EXPECT_EQ(reached->name(), "Stage 1") << "map " << map;
                else
                    EXPECT_EQ(reached, m.lock(map, stage - 2)) << "map " << map << " stage " << stage;
            }
        }
    }
    // Completing stage 1 of map 1 lifts that map's first lock only.
    m.store().set_int("Map12", 1);
    m.reload();
    for (int map = 1; map <= 3; ++map)
        for (int i = 0; i < kLocksPerMap; ++i)
            EXPECT_EQ(m.lock(map, i)->active(), map != 1 || i != 0) << "map " << map << " lock " << i;
    // With every key set no lock is left, and each button takes its own touch and starts its stage.
    for (int map = 1; map <= 3; ++map)
        for (int stage = 2; stage <= 100; ++stage) m.store().set_int(keys::stage_unlock_key(map, stage), 1);
    m.reload();
    for (int map = 1; map <= 3; ++map)
        for (int page = 0; page < MenuManager::kPagesPerMap; ++page) {
            m.show_page(map, page);
            for (int stage = 10 * page + 1; stage <= 10 * page + 10; ++stage) {
                Object* reached = m.touched(map, stage);
                ASSERT_NE(reached, nullptr);
                const Button* button = reached->get<Button>();
                ASSERT_NE(button, nullptr) << "map " << map << " stage " << stage;
                ASSERT_EQ(button->onClick.size(), 1u);
                EXPECT_EQ(button->onClick[0].op->name, "LoadGame");
                EXPECT_EQ(std::get<int32_t>(button->onClick[0].arg), stage);
            }
        }
}

TEST(MainMenu, AStageOfNoMapLoadsNothing) {
    Menu m;
    MenuManager::CheckMap = 7;
    m.menu->LoadGame(5);
    m.game.frames(60);
    EXPECT_EQ(m.game.engine().scene_name(), "MainMenu");
    EXPECT_EQ(MenuManager::Checkstage, 1);
    EXPECT_FALSE(m.game.engine().world().find_first_live<loader::SceneLoader>()->loading());
}

// A menu of its own: a gun shop panel, two pages on map 1 and fewer locks on maps 2 and 3
// than on map 1.
constexpr const char* kSmallMenu = R"({"objects": [
    {"name": "MenuManager", "components": [{"type": "MenuManager",
        "MainMenupanel": "Main", "Gunspanel": "Guns", "stage1": "Stages",
        "btn": ["Stages/btn 0", "Stages/btn 1"],
        "Lockbtn": ["Locks/Lockbtn 0", "Locks/Lockbtn 1", "Locks/Lockbtn 2"],
        "Lockbtn2": ["Locks/Lockbtn2 0"]}]},
    {"name": "Main"},
    {"name": "Guns", "active": false},
    {"name": "Stages", "active": false, "children": [{"name": "btn 0"}, {"name": "btn 1"}]},
    {"name": "Locks", "children": [{"name": "Lockbtn 0"}, {"name": "Lockbtn 1"}, {"name": "Lockbtn 2"},
                                   {"name": "Lockbtn2 0", "active": false}]}
]})";

struct SmallMenu {
    SmallMenu() {
        game.write_scene("SmallMenu", kSmallMenu);
        EXPECT_EQ(game.load("SmallMenu"), "");
        menu = game.engine().world().find_first_live<MenuManager>();
    }
    bool live(const char* path) { return game.engine().world().find(path)->live(); }
    testing::TempGame game;
    MenuManager* menu = nullptr;
};

TEST(MainMenu, LeavingTheGunShopByItsBackControlPutsTheEquippedGunBack) {
    Registry::global().reset_statics();
    SmallMenu s;
    GunsSelection::CheckGun = 3;
    s.menu->LoadGuns();
    EXPECT_TRUE(s.live("Guns"));
    EXPECT_FALSE(s.live("Main"));
    GunsSelection::CheckGun = 5;  // browsing
    s.menu->BackFromGuns();
    EXPECT_EQ(GunsSelection::CheckGun, 3);
    // Without a shop panel the main panel stays, and the gun is still saved for the way back.
    s.menu->Gunspanel = nullptr;
    s.game.engine().world().find("Guns")->hide();
    s.game.engine().world().find("Main")->show();
    GunsSelection::CheckGun = 1;
    s.menu->LoadGuns();
    EXPECT_TRUE(s.live("Main"));
    GunsSelection::CheckGun = 4;
    s.menu->BackFromGuns();
    EXPECT_EQ(GunsSelection::CheckGun, 1);
    Registry::global().reset_statics();
}

TEST(MainMenu, AMenuWithFewerPagesOrLocksThanTheKeysReachStaysOnWhatItHas) {
    Registry::global().reset_statics();
    SmallMenu s;
    // Map 2's single lock is set from its key like map 1's; the locks it lacks are skipped.
    EXPECT_TRUE(s.live("Locks/Lockbtn 0"));
    EXPECT_TRUE(s.live("Locks/Lockbtn2 0"));
    // Keys up to page 5, but the scene has two pages: the list opens on its last one, and
    // paging stops there.
    unlock_up_to_page(s.game.engine().store(), 1, 5);
    s.menu->LoadFirstMap();
    EXPECT_EQ(MenuManager::CheckBtnNo, 1);
    EXPECT_TRUE(s.live("Stages/btn 1"));
    s.menu->Next();
    EXPECT_EQ(MenuManager::CheckBtnNo, 1);
    EXPECT_TRUE(s.live("Stages/btn 1"));
    s.menu->Previous();
    EXPECT_TRUE(s.live("Stages/btn 0"));
    EXPECT_FALSE(s.live("Stages/btn 1"));
    Registry::global().reset_statics();
}

}  // namespace
}  // namespace tharvos
