// The ad facade: the end-of-stage rotation, the fallback of a complete ad, requests that leave
// the rotation alone, and requests whose wrapper is missing or gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/partnerads.hpp"
#include "game/ads/showads.hpp"
#include "support/game_with_ads.hpp"
#include "support/case_name.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;
using Lines = std::vector<std::string>;

constexpr const char* kAllWrappers =
    R"({"type": "showads"}, {"type": "videoads"}, {"type": "primaryads"},
       {"type": "partnerads", "Rewardedad_Id": "R1", "BannerAd_Id": "B1"})";

// What each request shows, from networks whose ads have all loaded.
TEST(AdFacade, EndOfStageRequestsGiveTwoCompleteAdsThenThePlainVideo) {
    testing::GameWithAds game;
    ASSERT_EQ(game.load_with(kAllWrappers), "");
    game.answer_loads();
    auto& facade = *game.ads_object().get<showads>();
    const Lines complete{"video show default", "video load video"};
    const Lines plain{"video show video", "video load video"};
    const std::vector<Lines> expected{complete, complete, plain, complete};
    const int counters[] = {1, 2, 0, 1};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto from = game.journal_size();
        facade.Show_Ads();
        EXPECT_EQ(game.journal(from), expected[i]) << "request " << i + 1;
        EXPECT_EQ(showads::counter, counters[i]) << "request " << i + 1;
        game.seconds(6);  // the ad closes and the placement loads again
    }
}

// A counter set past the turn's end from outside ends the turn at the next request.
TEST(AdFacade, ACounterPastTheTurnsEndGivesThePlainVideoAndStartsAgain) {
    testing::GameWithAds game;
    ASSERT_EQ(game.load_with(kAllWrappers), "");
    game.answer_loads();
    showads::counter = 7;
    const auto from = game.journal_size();
    game.ads_object().get<showads>()->Show_Ads();
    EXPECT_EQ(game.journal(from), (Lines{"video show video", "video load video"}));
    EXPECT_EQ(showads::counter, 0);
}

// Without the video network's default placement, the partner's interstitial; without that
// either, nothing, but a new interstitial is on its way for the next request.
TEST(AdFacade, ACompleteAdFallsBackOnThePartnersInterstitial) {
    testing::GameWithAds game;
    game.settings()[AdNetwork::Video].reachable = false;
    ASSERT_EQ(game.load_with(kAllWrappers), "");
    auto& facade = *game.ads_object().get<showads>();
    auto& partner = *game.ads_object().get<partnerads>();
    ASSERT_FALSE(partner.isLoaded);

    auto from = game.journal_size();
    facade.ShowCompleteAds();
    EXPECT_EQ(game.journal(from), (Lines{"partner load interstitial"}));
    EXPECT_TRUE(game.on_screen().empty());

    game.answer_loads();
    from = game.journal_size();
    facade.ShowCompleteAds();
    EXPECT_EQ(game.journal(from), (Lines{"partner show interstitial", "partner load interstitial"}));
    EXPECT_EQ(game.on_screen(), (Lines{"partner interstitial"}));
}

struct Request {
    const char* what;
    void (showads::*op)();
};
constexpr Request kRequestsBesideTheRotation[] = {
    {"ShowCompleteAds", &showads::ShowCompleteAds},     {"videoadsvideo", &showads::videoadsvideo},
    {"videoadsrewarded", &showads::videoadsrewarded},   {"showvideoadsbanner", &showads::showvideoadsbanner},
    {"primaryrewarded", &showads::primaryrewarded},     {"Showads", &showads::Showads},
    {"ShowPartnerBanner", &showads::ShowPartnerBanner}, {"partner_rewarded", &showads::partner_rewarded},
    {"ShowPartnerAd", &showads::ShowPartnerAd},
};

class EveryOtherRequest : public ::testing::TestWithParam<Request> {};

TEST_P(EveryOtherRequest, LeavesTheRotationAlone) {
    testing::GameWithAds game;
    ASSERT_EQ(game.load_with(kAllWrappers), "");
    game.answer_loads();
    showads::counter = 1;
    const auto from = game.journal_size();
    (game.ads_object().get<showads>()->*GetParam().op)();
    EXPECT_EQ(showads::counter, 1);
    EXPECT_GT(game.journal_size(), from) << "the request reached no network";
}

// A facade alone in its scene: every request does nothing but say why, and the game goes on.
TEST_P(EveryOtherRequest, WithoutItsWrapperDoesNothingButLogOneLine) {
    testing::GameWithAds game;
    game.settings()[AdNetwork::Video].reachable = false;  // no default placement for a complete ad
    ASSERT_EQ(game.load_with(R"({"type": "showads"})"), "");
    const auto lines_before = game.engine().log().tail(Log::kKeptLines).size();
    const auto from = game.journal_size();
    (game.ads_object().get<showads>()->*GetParam().op)();
    const auto log = game.engine().log().tail(Log::kKeptLines);
    ASSERT_EQ(log.size(), lines_before + 1);
    EXPECT_TRUE(log.back().starts_with(std::string("showads.") + GetParam().what + ": no ")) << log.back();
    EXPECT_EQ(game.journal(from), Lines{});
    game.frames(2);
}

INSTANTIATE_TEST_SUITE_P(Requests, EveryOtherRequest, ::testing::ValuesIn(kRequestsBesideTheRotation),
                         testing::case_name<Request>);

// The facade found its wrappers at scene start; once they are destroyed it must not reach them.
TEST(AdFacade, AWrapperDestroyedAfterSceneStartIsMissingFromThenOn) {
    testing::GameWithAds game;
    game.write_scene("Split", R"({"objects": [
        {"name": "Facade", "components": [{"type": "showads"}]},
        {"name": "Wrappers", "components": [{"type": "videoads"}, {"type": "primaryads"},
                                            {"type": "partnerads", "Rewardedad_Id": "R1", "BannerAd_Id": "B1"}]}]})");
    game.engine().ads().configure(game.settings());
    ASSERT_EQ(game.load("Split"), "");
    game.answer_loads();
    World& world = game.engine().world();
    auto& facade = *world.find("Facade")->get<showads>();
    world.destroy(*world.find("Wrappers"));
    const auto from = game.journal_size();
    facade.videoadsvideo();
    facade.Showads();
    facade.partner_rewarded();
    EXPECT_EQ(game.journal(from), Lines{});
    EXPECT_TRUE(game.logged("showads.videoadsvideo: no videoads in the loaded scenes, so no ad"));
    game.frames(1);
    facade.primaryrewarded();
    EXPECT_TRUE(game.logged("showads.primaryrewarded: no primaryads in the loaded scenes, so no ad"));
}

}  // namespace
}  // namespace tharvos
