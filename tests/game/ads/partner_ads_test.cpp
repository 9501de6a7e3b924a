// The partner wrapper: one loaded flag for two ads, reloads after every show request, the
// banner that shows itself, the release on close and on destruction, and its log lines.
#include <gtest/gtest.h>

#include "game/ads/partnerads.hpp"
#include "support/game_with_ads.hpp"

namespace tharvos {
namespace {

constexpr const char* kPartner = R"({"type": "partnerads", "Rewardedad_Id": "R1", "BannerAd_Id": "B1"})";

class PartnerAds : public ::testing::Test {
protected:
    partnerads& wrapper() { return *game.ads_object().get<partnerads>(); }
    void load(double fill = 1.0) {
        game.settings()[AdNetwork::Partner].fill_rate = fill;
        ASSERT_EQ(game.load_with(kPartner), "");
    }
    testing::GameWithAds game;
};

TEST_F(PartnerAds, CreationPublishesTheWrapperAndLoadsBothFullScreenAds) {
    load();
    EXPECT_EQ(partnerads::instance, &wrapper());
    EXPECT_EQ(game.journal(), (std::vector<std::string>{"partner load interstitial", "partner load rewarded"}));
    EXPECT_FALSE(wrapper().isLoaded);
    game.answer_loads();
    EXPECT_TRUE(wrapper().isLoaded);
    EXPECT_TRUE(game.logged("Interstitial ad loaded."));
    EXPECT_TRUE(game.logged("RewardedVideo ad loaded."));
}

// The flag says "something loaded", not which: with only the rewarded video in, an interstitial
// request asks an ad that never loaded to show, clears the flag and loads a new one.
TEST_F(PartnerAds, TheSharedFlagLetsAnInterstitialRequestThroughOnTheRewardedVideosLoad) {
    load(0.0);
    game.answer_loads();
    EXPECT_FALSE(wrapper().isLoaded);
    game.engine().ads().configure([&] {
        AdSettings s = game.settings();
        s[AdNetwork::Partner].fill_rate = 1.0;
        return s;
    }());
    wrapper().LoadRewardedVideo();
    game.answer_loads();
    ASSERT_TRUE(wrapper().isLoaded);

    const auto from = game.journal_size();
    wrapper().ShowInterstitial();
    EXPECT_EQ(game.journal(from), (std::vector<std::string>{"partner show interstitial", "partner load interstitial"}));
    EXPECT_TRUE(game.on_screen().empty());
    EXPECT_FALSE(wrapper().isLoaded);
}

TEST_F(PartnerAds, TwoShowRequestsInARowShowOnceAndLoadTwice) {
    load();
    game.answer_loads();
    const auto from = game.journal_size();
    wrapper().ShowInterstitial();
    wrapper().ShowInterstitial();
    EXPECT_EQ(game.on_screen(), (std::vector<std::string>{"partner interstitial"}));
    EXPECT_EQ(game.count("partner show interstitial", from), 1u);
    EXPECT_EQ(game.count("partner load interstitial", from), 2u);

    // A loaded answer in between lets the next request through.
    game.answer_loads();
    wrapper().ShowInterstitial();
    EXPECT_EQ(game.count("partner show interstitial", from), 2u);
}

// A show reloads at once, so the close lets go of the replacement: the next request has nothing
// to show, and the one after it can show again.
TEST_F(PartnerAds, ClosingARewardedVideoReleasesItsReplacement) {
    load();
    game.answer_loads();
    wrapper().ShowRewardedVideo();
    EXPECT_EQ(game.on_screen(), (std::vector<std::string>{"partner rewarded"}));
    game.seconds(16);  // headless, the video closes by itself; its replacement loaded meanwhile
    EXPECT_TRUE(game.on_screen().empty());
    EXPECT_TRUE(game.logged("Rewarded video ad did close."));
    EXPECT_FALSE(wrapper().holds_rewarded_video());
    EXPECT_EQ(game.count("partner release rewarded"), 1u);

    ASSERT_TRUE(wrapper().isLoaded);  // the replacement's load set it before it was let go
    wrapper().ShowRewardedVideo();
    EXPECT_TRUE(game.on_screen().empty());
    EXPECT_FALSE(wrapper().isLoaded);
    EXPECT_TRUE(wrapper().holds_rewarded_video());
    game.answer_loads();
    wrapper().ShowRewardedVideo();
    EXPECT_EQ(game.on_screen(), (std::vector<std::string>{"partner rewarded"}));
}

TEST_F(PartnerAds, ABannerRequestReplacesTheBannerWhichShowsOnlyOnceLoaded) {
    load();
    wrapper().HideBanner();  // none held: nothing
    EXPECT_EQ(game.count("partner release banner"), 0u);

    wrapper().LoadBanner();
    game.frames(1);
    EXPECT_EQ(game.count("partner show banner"), 0u);
    game.answer_loads();
    const auto* first = wrapper().banner();
    ASSERT_TRUE(first && first->visible());
    EXPECT_EQ(first->height(), 50);
    EXPECT_EQ(first->x(), 0);
    EXPECT_EQ(first->y(), 100);
    EXPECT_EQ(first->width(), adnet::partner::BannerView::kFullWidth);

    // The shown banner goes at once; its replacement appears only when it has loaded.
    wrapper().LoadBanner();
    EXPECT_EQ(game.count("partner release banner"), 1u);
    EXPECT_FALSE(wrapper().banner()->visible());
    game.frames(1);
    EXPECT_FALSE(wrapper().banner()->visible());
    game.answer_loads();
    EXPECT_TRUE(wrapper().banner()->visible());

    wrapper().HideBanner();
    EXPECT_EQ(game.count("partner release banner"), 2u);
    EXPECT_EQ(wrapper().banner(), nullptr);
}

TEST_F(PartnerAds, DestroyingTheWrapperReleasesBannerAndInterstitialButNotTheRewardedVideo) {
    load();
    wrapper().LoadBanner();
    const auto from = game.journal_size();
    game.engine().world().destroy(game.ads_object());
    EXPECT_EQ(game.journal(from), (std::vector<std::string>{"partner release banner", "partner release interstitial"}));
    EXPECT_EQ(partnerads::instance, nullptr);

    // The rewarded video still answers, but nothing of the wrapper hears it.
    game.answer_loads();
    EXPECT_EQ(game.count("partner loaded rewarded", from), 1u);
    EXPECT_FALSE(game.logged("RewardedVideo ad loaded."));
    game.frames(1);  // the destroyed object is gone now
    EXPECT_EQ(game.engine().world().find("Ads"), nullptr);
}

TEST_F(PartnerAds, TheNewestWrapperIsTheInstanceAndADestroyedOneLeavesNone) {
    game.write_scene("Two", std::string(R"({"objects": [{"name": "Older", "components": [)") + kPartner +
                                R"(]}, {"name": "Newer", "components": [)" + kPartner + "]}]}");
    ASSERT_EQ(game.load("Two"), "");
    World& world = game.engine().world();
    EXPECT_EQ(partnerads::instance, world.find("Newer")->get<partnerads>());
    world.destroy(*world.find("Newer"));
    EXPECT_EQ(partnerads::instance, nullptr);
    world.destroy(*world.find("Older"));  // not the instance: nothing changes
    EXPECT_EQ(partnerads::instance, nullptr);
}

TEST_F(PartnerAds, AFailedLoadLogsTheFixedTextRightBeforeTheNetworksError) {
    game.settings()[AdNetwork::Partner].reachable = false;
    ASSERT_EQ(game.load_with(kPartner), "");
    game.answer_loads();
    EXPECT_TRUE(game.logged("Interstitial ad failed to load with error: Network unreachable"));
    EXPECT_TRUE(game.logged("RewardedVideo ad failed to load with error: Network unreachable"));
    EXPECT_FALSE(wrapper().isLoaded);
}

}  // namespace
}  // namespace tharvos
