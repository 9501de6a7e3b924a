// The primary network's wrapper: what its scene start asks for, the banner under the consent
// value and in the two scenes that place it, and requests that show nothing when nothing loaded.
#include <gtest/gtest.h>

#include "engine/store/store.hpp"
#include "game/ads/primaryads.hpp"
#include "support/game_with_ads.hpp"
#include "support/case_name.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;
using Lines = std::vector<std::string>;
using adnet::primary::AdPosition;

constexpr const char* kPrimary =
    R"({"type": "primaryads", "appid": "A1", "bannerid": "B1", "intersitialid": "I1", "primaryrewardedvideoid": "V1"})";

class PrimaryAds : public ::testing::Test {
protected:
    void load(const std::string& scene = "Primary") { ASSERT_EQ(game.load_with(kPrimary, scene), ""); }
    primaryads& wrapper() { return *game.ads_object().get<primaryads>(); }
    testing::GameWithAds game;
};

TEST_F(PrimaryAds, SceneStartStartsTheNetworkThenLoadsBannerInterstitialAndVideo) {
    load();
    EXPECT_EQ(game.journal(), (Lines{"primary load banner", "primary load interstitial", "primary load rewarded"}));
    const auto log = game.engine().log().tail(Log::kKeptLines);
    const auto called = std::find(log.begin(), log.end(), "adscalled");
    ASSERT_NE(called, log.end());
    ASSERT_NE(called + 1, log.end());
    EXPECT_EQ(*(called + 1), "againrun");
    EXPECT_EQ(wrapper().banner()->size(), adnet::primary::AdSize::kBanner);
    EXPECT_EQ(wrapper().banner()->position(), AdPosition::Bottom);
}

struct SceneCase {
    const char* what;
    const char* scene;
    int32_t privacy;  // < 0: the key is absent
    bool shown;
    AdPosition position;
};
constexpr SceneCase kScenes[] = {
    {"ads scene without consent", "ads", -1, false, AdPosition::Bottom},
    {"ads scene with consent 0", "ads", 0, false, AdPosition::Bottom},
    {"ads scene with consent", "ads", 1, true, AdPosition::Bottom},
    {"endless scene without consent", "EndslessGame", -1, false, AdPosition::TopLeft},
    {"endless scene with consent", "EndslessGame", 1, true, AdPosition::TopLeft},
    {"any other scene with consent", "IndustryScene", 1, false, AdPosition::Bottom},
    {"a scene named in another case", "Ads", 1, false, AdPosition::Bottom},
};

class PrimaryBanner : public PrimaryAds, public ::testing::WithParamInterface<SceneCase> {};

// The scene check places the banner every frame in the two scenes, and shows it there only with
// consent; an explicit request under no consent shows nothing either.
TEST_P(PrimaryBanner, FollowsTheSceneUnderTheConsentValue) {
    const SceneCase& c = GetParam();
    if (c.privacy >= 0) game.engine().store().set_int("privacyvalue", c.privacy);
    load(c.scene);
    game.answer_loads();
    EXPECT_EQ(wrapper().banner()->visible(), c.shown);
    EXPECT_EQ(wrapper().banner()->position(), c.position);
    const auto from = game.journal_size();
    game.frames(3);
    const bool placing = c.position == AdPosition::TopLeft || std::string(c.scene) == "ads";
    EXPECT_EQ(game.count("primary position banner", from), placing ? 3u : 0u);
    EXPECT_EQ(game.count("primary show banner", from), placing && c.shown ? 3u : 0u);

    // Asked for outright, the banner shows wherever the player consented.
    wrapper().requestbanner();
    wrapper().showBanner();
    EXPECT_EQ(game.count("primary load banner"), 1u) << "a second banner view";
    EXPECT_EQ(wrapper().banner()->visible(), c.privacy > 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, PrimaryBanner, ::testing::ValuesIn(kScenes), testing::case_name<SceneCase>);

TEST_F(PrimaryAds, HideAndDestroyBeforeAnyBannerRequestDoNothing) {
    game.write_scene("Asleep", std::string(R"({"objects": [{"name": "Ads", "active": false, "components": [)") + kPrimary + "]}]}");
    ASSERT_EQ(game.load("Asleep"), "");
    wrapper().HideBanner();
    wrapper().OnDestroybanner();
    EXPECT_EQ(game.journal(), Lines{});
    EXPECT_EQ(wrapper().banner(), nullptr);
}

TEST_F(PrimaryAds, ADestroyedBannerStaysTheOnlyOneAndIgnoresWhatItIsAsked) {
    game.engine().store().set_int("privacyvalue", 1);
    load("ads");
    game.answer_loads();
    wrapper().OnDestroybanner();
    game.frames(2);
    wrapper().requestbanner();
    EXPECT_FALSE(wrapper().banner()->visible());
    EXPECT_TRUE(wrapper().banner()->destroyed());
    EXPECT_EQ(game.count("primary load banner"), 1u);
    wrapper().HideBanner();
    EXPECT_EQ(game.count("primary hide banner"), 1u);
}

// Nothing loads: the video is asked to show, shows nothing, and a new load starts all the same.
TEST_F(PrimaryAds, ARewardedShowAlwaysStartsTheNextLoad) {
    game.settings()[AdNetwork::Primary].fill_rate = 0.0;
    load();
    game.answer_loads();
    const auto from = game.journal_size();
    wrapper().show_rewardedad();
    EXPECT_EQ(game.journal(from), (Lines{"primary show rewarded", "primary load rewarded"}));
    EXPECT_TRUE(game.on_screen().empty());
}

// Banner and interstitial requests name the build's test device, so they bring test ads; the
// rewarded video's request names none.
TEST_F(PrimaryAds, OnlyBannerAndInterstitialRequestsNameTheTestDevice) {
    load();
    game.answer_loads();
    wrapper().showinterstialad();
    wrapper().show_rewardedad();
    const auto& shown = game.engine().ads().on_screen();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0]->test()) << "interstitial";
    EXPECT_FALSE(shown[1]->test()) << "rewarded video";
}

// The interstitial is shown only as the newest one; a replaced one is dropped, not destroyed.
TEST_F(PrimaryAds, OnlyTheNewestInterstitialIsShown) {
    load();
    game.answer_loads();
    wrapper().requestintersitial();  // the loaded one is dropped; its replacement is loading
    const auto from = game.journal_size();
    wrapper().showinterstialad();
    EXPECT_EQ(game.journal(from), (Lines{"primary show interstitial"}));
    EXPECT_TRUE(game.on_screen().empty());
    EXPECT_EQ(game.count("primary destroy interstitial"), 0u);
}

}  // namespace
}  // namespace tharvos
