// What asks for ads, in a scene without the facade: each request does nothing but say so in one
// line, and the rest of its operation stands (the reward action still pays).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/store/store.hpp"
#include "game/frontend/escape_script.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/state/progress_keys.hpp"
#include "support/case_name.hpp"
#include "support/game_with_ads.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// Each row holds a request to make, the log prefix it must leave and the cash stored afterwards.
// `ask` gets the scene's ads object, which carries both `MenuManager` and `EscapeScript`, so one
// scene serves the whole table.
struct Asker {
    const char* what;
    std::function<void(Object& menu)> ask;
    const char* line;
    int32_t cash;
};

// Only the reward action expects money: its 500 must reach the store although no ad ran. The
// others leave the balance at 0.
const Asker kAskers[] = {
    {"reward action", [](Object& m) { m.get<MenuManager>()->GetReward(); }, "MenuManager", 500},
    {"unpaid video", [](Object& m) { m.get<MenuManager>()->rewardedads(); }, "MenuManager", 0},
    {"partner video", [](Object& m) { m.get<MenuManager>()->partnerrewarded(); }, "MenuManager", 0},
    {"stage start", [](Object& m) { m.get<MenuManager>()->LoadGame(1); }, "MenuManager", 0},
    {"back key video", [](Object& m) { m.get<EscapeScript>()->rewardedads2(); }, "EscapeScript", 0},
};

class WithoutFacade : public ::testing::TestWithParam<Asker> {};

TEST_P(WithoutFacade, ARequestLogsOneLineAndTheOperationStands) {
    testing::GameWithAds game;
    ASSERT_EQ(game.load_with(R"({"type": "MenuManager"}, {"type": "EscapeScript"},
                                {"type": "partnerads", "Rewardedad_Id": "R1", "BannerAd_Id": "B1"})"),
              "");
    // Pending loads are answered before `from` is taken; otherwise the partner network's own lines
    // would land in the slice that must stay empty.
    game.answer_loads();
    const auto from = game.journal_size();
    const auto lines_before = game.engine().log().tail(Log::kKeptLines).size();
    GetParam().ask(game.ads_object());
    const auto log = game.engine().log().tail(Log::kKeptLines);
    // Stops the test before `log.back()` is read if the request logged nothing.
    ASSERT_GE(log.size(), lines_before + 1);
    EXPECT_EQ(log.back(), std::string(GetParam().line) + ": no showads in the scene, so no ad");
    // The scene does hold a loaded partner wrapper, so an empty slice shows that the request did
    // not fall back to it.
    EXPECT_EQ(game.journal(from), std::vector<std::string>{}) << "an ad without the facade";
    EXPECT_EQ(game.engine().store().get_int(keys::kCash), GetParam().cash);
}

INSTANTIATE_TEST_SUITE_P(Askers, WithoutFacade, ::testing::ValuesIn(kAskers), testing::case_name<Asker>);

}  // namespace
}  // namespace tharvos
