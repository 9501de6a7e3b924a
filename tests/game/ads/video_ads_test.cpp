// The video network's wrapper: placements shown only when ready and showable, and the
// free-coins object following the rewarded placement's readiness frame by frame.
#include <gtest/gtest.h>

#include "game/ads/videoads.hpp"
#include "support/game_with_ads.hpp"

namespace tharvos {
namespace {

using Lines = std::vector<std::string>;

class VideoAds : public ::testing::Test {
protected:
    void load(const std::string& fields = "") {
        game.write_scene("Video", R"({"objects": [
            {"name": "FreeCoins"},
            {"name": "Ads", "components": [{"type": "videoads")" + fields + "}]}]}");
        for (AdNetworkSettings& network : game.settings().networks) network.latency_seconds = testing::GameWithAds::kLatency;
        game.engine().ads().configure(game.settings());
        ASSERT_EQ(game.load("Video"), "");
    }
    videoads& wrapper() { return *game.ads_object().get<videoads>(); }
    Object& free_coins() { return *game.engine().world().find("FreeCoins"); }
    testing::GameWithAds game;
};

TEST_F(VideoAds, FreeCoinsShowOnlyWhileTheRewardedPlacementIsReady) {
    load(R"(, "freecoins": "FreeCoins")");
    game.frames(1);
    EXPECT_FALSE(free_coins().active());
    // The first frame in which the network has the video in.
    while (game.engine().time().unscaled_now() < testing::GameWithAds::kLatency - 1e-6) {
        game.frames(1);
        EXPECT_FALSE(free_coins().active()) << game.engine().time().unscaled_now();
    }
    game.frames(1);
    EXPECT_TRUE(free_coins().active());

    wrapper().Rewarded_Ads();  // shown, so not ready until the next one is in
    game.frames(1);
    EXPECT_FALSE(free_coins().active());
    game.answer_loads();
    EXPECT_TRUE(free_coins().active());
}

TEST_F(VideoAds, WithoutFreeCoinsTheEveryFrameCheckChangesNothing) {
    load();
    game.answer_loads();
    EXPECT_TRUE(free_coins().active());
    EXPECT_EQ(wrapper().freecoins, nullptr);
}

// Just shown, the plain video's placement is loading its next ad; the rewarded one is in.
TEST_F(VideoAds, APlacementThatIsNotReadyIsNotShownWhateverElseIsReady) {
    load();
    game.answer_loads();
    wrapper().Video_Ads();
    const auto from = game.journal_size();
    wrapper().Video_Ads();
    EXPECT_EQ(game.journal(from), Lines{});
    wrapper().Rewarded_Ads();
    EXPECT_EQ(game.journal(from), (Lines{"video show rewarded", "video load rewarded"}));
}

TEST_F(VideoAds, ABannerPlacementIsNeverShownAsAnAd) {
    load();
    game.answer_loads();
    const auto from = game.journal_size();
    wrapper().Banner_show();
    EXPECT_EQ(game.journal(from), Lines{});
    EXPECT_TRUE(game.on_screen().empty());
}

TEST_F(VideoAds, ThePlainVideoShowsItsPlacement) {
    load();
    game.answer_loads();
    const auto from = game.journal_size();
    wrapper().Video_Ads();
    EXPECT_EQ(game.journal(from), (Lines{"video show video", "video load video"}));
    EXPECT_EQ(game.on_screen(), (Lines{"video video"}));
}

}  // namespace
}  // namespace tharvos
