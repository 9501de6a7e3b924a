// Stage-controller rules that the driver scenarios cannot reach from outside.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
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

using testing::PrintTo;

constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

// Deals damage through the ordinary call instead of editing hit points, so the deaths take the
// same path as in play. Callers run a frame or more afterwards for the stage controller to react.
void kill_all(Engine& engine) {
    for (auto* enemy : engine.world().find_all_live<npc::Health>()) enemy->take_damage(1e6f);
}

TEST(StageController, MedikitHealsToAFixedHundredEvenAboveTheMaximum) {
    testing::MapGame game;
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(1);
    auto* player = game.engine().world().find_first_live<fps::Player>();
    auto* stage = game.engine().world().find_first_live<GameManager>();
    // Starting at 150 of 150 separates a fixed value from the alternatives: adding or filling to
    // the maximum would not end at 100. Here the kit actually lowers the hit points.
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
    // Read before the first frame: loading has already placed the first wave, and the kills below
    // will change this counter.
    const int32_t first_wave = EnemySpawner::RandVal;
    game.frames(1);
    auto* count = game.engine().world().find("Canvas/TotalEnemyTxt")->get<Text>();
    // Stage setup ran after the spawner placed the first wave.
    EXPECT_EQ(count->text(), std::to_string(first_wave) + "/" + std::to_string(first_wave));
    kill_all(game.engine());
    game.frames(2);  // the frame that starts the banner writes the count before raising it to 10
    EXPECT_EQ(count->text(), std::to_string(first_wave) + "/10");
    // The wait carries the stage past the banner, after which both numbers belong to the second
    // wave of seven.
    game.seconds(2.1);
    EXPECT_EQ(count->text(), "7/7");
}

TEST(StageController, TheStageAndMedikitLabelsChangeOnlyWithTheirNumbers) {
    testing::MapGame game;
    MenuManager::Checkstage = 4;
    game.engine().store().set_int("MediKit", 2);
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(1);
    const Text& level = *game.engine().world().find("Canvas/Level")->get<Text>();
    const Text& medi = *game.engine().world().find("Canvas/Medi")->get<Text>();
    EXPECT_EQ(level.text(), "LEVEL 4");
    EXPECT_EQ(medi.text(), "2");
    // The revision reveals rewrites that comparing the text would miss. It has to stay put over 30
    // idle frames, then rise by exactly one for each changed number below.
    const uint64_t level_revision = level.revision(), medi_revision = medi.revision();
    game.frames(30);
    EXPECT_EQ(level.revision(), level_revision);
    EXPECT_EQ(medi.revision(), medi_revision);

    game.engine().store().set_int("MediKit", 3);
    MenuManager::Checkstage = 5;
    game.frames(1);
    EXPECT_EQ(medi.text(), "3");
    EXPECT_EQ(medi.revision(), medi_revision + 1);
    EXPECT_EQ(level.text(), "LEVEL 5");
    EXPECT_EQ(level.revision(), level_revision + 1);
}

TEST(StageController, CompletingAgainPaysAgainAndLeavingEarlyKeepsThePay) {
    testing::MapGame game;
    // Both rounds share one game, so the store carries over the reload: cash is 500 after the
    // first and 1000 after the second, while the unlock key Map12 simply stays 1.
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
    // Setting the completion flag by hand takes the place of killing every enemy; the controller
    // pays on the next frame.
    GameManager::CheckCompleter = 1;
    game.frames(1);
    EXPECT_EQ(game.engine().store().get_int("cash"), 500);
    // Looks through every stored key instead of one expected name, so an unlock written under some
    // odd map number would also be caught.
    for (const auto& [key, value] : game.engine().store().entries()) EXPECT_FALSE(key.starts_with("Map")) << key;
}

// The stage controller before the spawner in the file: execution order, not file order, puts
// the first wave in place before stage setup reads its size.
constexpr const char* kControllerFirst = R"({
  "templates": [{"name": "Enemy", "components": [{"type": "npc::Health"}]}],
  "objects": [
    {"name": "GameManager", "components": [{"type": "GameManager", "TotalEnemyTxt": "Count", "ES": "EnemySpawner"}]},
    {"name": "Count", "components": [{"type": "Text"}]},
    {"name": "Points", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}, {"name": "3"},
                                    {"name": "4"}, {"name": "5"}, {"name": "6"}, {"name": "7"}]},
    {"name": "EnemySpawner", "components": [{"type": "EnemySpawner",
      "Enemypositions": ["Points/0", "Points/1", "Points/2", "Points/3", "Points/4", "Points/5", "Points/6", "Points/7"],
      "Dushman": ["Enemy", "Enemy"]}]}
  ]})";

// No frame is run before the label is read, so both the spawner's placing and the controller's
// setup must have happened during the load. Had setup gone first, the label would not show the
// size of the wave that was placed.
TEST(StageController, SetupCountsTheFirstWaveWhenItComesFirstInTheFile) {
    testing::TempGame game;
    Registry::global().reset_statics();
    game.write_scene("ControllerFirst", kControllerFirst);
    ASSERT_EQ(game.load("ControllerFirst"), "");
    const int32_t placed = EnemySpawner::RandVal;
    EXPECT_GE(placed, 3);
    EXPECT_EQ(game.engine().world().find("Count")->get<Text>()->text(),
              std::to_string(placed) + "/" + std::to_string(placed));
    Registry::global().reset_statics();
}

// Counters at the largest 32-bit value stop there: nothing wraps, and nothing is paid for in vain.
struct RewardCase {
    // Also becomes the test's name suffix, where googletest accepts only letters, digits and
    // underscores, and each must be unique within the suite.
    const char* what;
    int32_t cash;
    int32_t cash_after;
};
class CompletionReward : public ::testing::TestWithParam<RewardCase> {};

// The reward is 500. From 500 below the limit it fits exactly; from 100 below, the sum would pass
// the limit by 400, so cash stops at the limit; at the limit it stays. A plain 32-bit addition
// would overflow in the last two cases.
TEST_P(CompletionReward, StopsAtTheLimit) {
    const RewardCase c = GetParam();
    testing::MapGame game;
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(1);
    game.engine().store().set_int("cash", c.cash);
    GameManager::CheckCompleter = 1;
    game.frames(1);
    EXPECT_EQ(game.engine().store().get_int("cash"), c.cash_after);
}

INSTANTIATE_TEST_SUITE_P(Limits, CompletionReward,
                         ::testing::Values(RewardCase{"below_the_limit", kHighest - 500, kHighest},
                                           RewardCase{"near_the_limit", kHighest - 100, kHighest},
                                           RewardCase{"at_the_limit", kHighest, kHighest}),
                         [](const auto& info) { return std::string(info.param.what); });

struct PurchaseCase {
    const char* what;
    int32_t cash, kits;
    int32_t cash_after, kits_after;
    bool bought;
};
class MedikitPurchase : public ::testing::TestWithParam<PurchaseCase> {};

// A kit costs 500 coins. The results are read straight after the call with no frame between, so
// the coins, the stock and the confirmation panel must all change within the purchase itself.
TEST_P(MedikitPurchase, TakesTheCoinsOnlyForAKitAdded) {
    const PurchaseCase c = GetParam();
    testing::MapGame game;
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(1);
    Store& store = game.engine().store();
    store.set_int("cash", c.cash);
    store.set_int("MediKit", c.kits);
    game.engine().world().find_first_live<GameManager>()->BuyMedi();
    EXPECT_EQ(store.get_int("cash"), c.cash_after);
    EXPECT_EQ(store.get_int("MediKit"), c.kits_after);
    EXPECT_EQ(game.engine().world().find("Canvas/MediPanel/MediBuy")->active(), c.bought);
}

// The first case has coins to spare but no room for another kit, so neither number may move. The
// second fills the last place and spends the cash down to 0. The third starts from the largest
// cash value, where subtracting 500 is still exact.
INSTANTIATE_TEST_SUITE_P(
    Limits, MedikitPurchase,
    ::testing::Values(PurchaseCase{"stock_full_keeps_the_coins", 1000, kHighest, 1000, kHighest, false},
                      PurchaseCase{"the_last_kit_the_stock_holds", 500, kHighest - 1, 0, kHighest, true},
                      PurchaseCase{"coins_at_the_limit", kHighest, 0, kHighest - 500, 1, true}),
    [](const auto& info) { return std::string(info.param.what); });

struct LastStageCase {
    const char* what;
    int32_t stage;
    // Compared against the complete list of stored keys that start with Map, so an additional
    // unlock fails the case as well as a missing one.
    const char* unlocked;  // the key completion writes; null for none
    bool next_loads;
};
class LastStage : public ::testing::TestWithParam<LastStageCase> {};

// A stage past the highest number is never unlocked, and Next does not go there.
TEST_P(LastStage, NoStageIsOfferedPastTheHighest) {
    const LastStageCase c = GetParam();
    testing::MapGame game;
    MenuManager::Checkstage = c.stage;
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(1);
    GameManager::CheckCompleter = 1;
    // Pay and unlock come soon after the flag is set, but the completion panel opens later; the
    // wait is long enough for it to be live when Next is called.
    game.seconds(4.1);
    Store& store = game.engine().store();
    EXPECT_EQ(store.get_int("cash"), 500);
    std::vector<std::string> unlocked;
    for (const auto& [key, value] : store.entries())
        if (key.starts_with("Map")) unlocked.push_back(key);
    EXPECT_EQ(unlocked, c.unlocked ? std::vector<std::string>{c.unlocked} : std::vector<std::string>{});

    ASSERT_TRUE(game.engine().world().find("Canvas/Completepanel")->live());
    game.engine().world().find_first_live<GameManager>()->Next();
    game.frames(1);
    // The sum is evaluated only in the case that loads a next stage. At the highest stage it would
    // overflow in the test itself.
    EXPECT_EQ(MenuManager::Checkstage, c.next_loads ? c.stage + 1 : c.stage);
    // A reload hides the panel at setup; staying leaves it open.
    EXPECT_EQ(game.engine().world().find("Canvas/Completepanel")->live(), !c.next_loads);
}

// One below the highest, completion unlocks stage 2147483647, which after the prefix for map 1
// reads Map12147483647. At the highest there is no following 32-bit number, so no key is written
// and Next leaves the stage as it is.
INSTANTIATE_TEST_SUITE_P(Limits, LastStage,
                         ::testing::Values(LastStageCase{"one_below_the_highest", kHighest - 1, "Map12147483647", true},
                                           LastStageCase{"the_highest", kHighest, nullptr, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tharvos
