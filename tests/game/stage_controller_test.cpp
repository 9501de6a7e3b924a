// Stage-controller rules that the driver scenarios cannot reach from outside.
#include <gtest/gtest.h>

#include "engine/store/store.hpp"
#include "engine/ui/text.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "game/stage/game_manager.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/health.hpp"
#include "support/map_game.hpp"

namespace tharvos {
namespace {

void kill_all(Engine& engine) {
    for (auto* enemy : engine.world().find_all_live<npc::Health>()) enemy->take_damage(1e6f);
}

TEST(StageController, MedikitHealsToAFixedHundredEvenAboveTheMaximum) {
    testing::MapGame game;
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(1);
    auto* player = game.engine().world().find_first_live<fps::Player>();
    auto* stage = game.engine().world().find_first_live<GameManager>();
    player->max_hit_points = player->hit_points = 150.0f;
    game.engine().store().set_int("MediKit", 2);
    stage->Medikit();
    EXPECT_EQ(player->hit_points, 100.0f);
    EXPECT_EQ(game.engine().store().get_int("MediKit"), 1);

    // A dead player is not healed, but the kit is still used up.
    player->damage(1000.0f);
    stage->Medikit();
    EXPECT_EQ(player->hit_points, 0.0f);
    EXPECT_EQ(game.engine().store().get_int("MediKit"), 0);
}

TEST(StageController, BannerShowsTheFirstWaveTotalOverTenThenSevenOfSeven) {
    testing::MapGame game;
    MenuManager::Checkstage = 11;
    ASSERT_EQ(game.load("IndustryScene"), "");
    const int32_t first_wave = EnemySpawner::RandVal;
    game.frames(1);
    auto* count = game.engine().world().find("Canvas/TotalEnemyTxt")->get<Text>();
    // Stage setup ran after the spawner placed the first wave.
    EXPECT_EQ(count->text, std::to_string(first_wave) + "/" + std::to_string(first_wave));
    kill_all(game.engine());
    game.frames(2);  // the frame that starts the banner writes the count before raising it to 10
    EXPECT_EQ(count->text, std::to_string(first_wave) + "/10");
    game.seconds(2.1);
    EXPECT_EQ(count->text, "7/7");
}

TEST(StageController, CompletingAgainPaysAgainAndLeavingEarlyKeepsThePay) {
    testing::MapGame game;
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(game.load("IndustryScene"), "");
        game.frames(1);
        kill_all(game.engine());
        game.frames(1);
        EXPECT_EQ(game.engine().store().get_int("cash"), 500 * round);
        EXPECT_EQ(game.engine().store().get_int("Map12"), 1);
        game.engine().world().find_first_live<GameManager>()->Home();  // before the panel opens
        game.frames(1);
        EXPECT_EQ(game.engine().scene_name(), "MainMenu");
    }
}

TEST(StageController, MapOutsideOneToThreePaysButUnlocksNothing) {
    testing::MapGame game;
    MenuManager::CheckMap = 5;
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(1);
    EXPECT_EQ(GameManager::checkposition, 1);
    GameManager::CheckCompleter = 1;
    game.frames(1);
    EXPECT_EQ(game.engine().store().get_int("cash"), 500);
    for (const auto& [key, value] : game.engine().store().entries()) EXPECT_FALSE(key.starts_with("Map")) << key;
}

}  // namespace
}  // namespace tharvos
