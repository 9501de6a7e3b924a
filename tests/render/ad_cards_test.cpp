// Where the ads on screen are drawn: a card over everything for each full-screen ad, with its
// network's role, what it is and, once the network offers it, the close control that a click
// reaches; a strip along the edge its SDK chose for each visible banner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/ui_view.hpp"
#include "engine/ui/ad_cards.hpp"
#include "platform/adnet/partner.hpp"
#include "platform/adnet/primary.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;
using namespace adnet;

// One red panel over the whole canvas, whose colour lets the draw order test recognise the scene's
// own UI among the items.
constexpr const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "UiRect", "stretch": true},
    {"type": "Image", "color": "#FF0000"}]}]})";

// Starts each test with the scene up and the ad networks initialised. Cards are worked out from
// the networks, a time and the canvas size, so the helpers here supply the same three to ad_cards
// and click_ad_cards.
class AdCardGame : public ::testing::Test {
protected:
    void SetUp() override {
        game.write_scene("MainMenu", kScene);
        ASSERT_EQ(game.load("MainMenu"), "");
        AdSettings settings;
        // With no latency a requested ad is ready after a single frame, which is all that shown()
        // and the banner test wait.
        for (AdNetworkSettings& network : settings.networks) network.latency_seconds = 0.0;
        ads().configure(settings);
        for (AdNetwork network : kAdNetworks) ads().initialise(network);
    }
    Engine& engine() { return game.engine(); }
    AdNetworks& ads() { return engine().ads(); }
    double now() { return engine().time().unscaled_now(); }
    Vec2 canvas() { return engine().canvas().canvas(); }
    // Takes an ad through create, load, one frame and show, in that order. The tests drop the
    // returned pointer, and the ad stays on screen without it.
    std::shared_ptr<NetworkAd> shown(AdNetwork network, AdKind kind, const std::string& unit) {
        auto ad = ads().create(network, kind, unit);
        ads().load(ad);
        game.frames(1);
        EXPECT_TRUE(ads().show(ad));
        return ad;
    }

    testing::TempGame game;
};

// The texts and the countdown expected on one ad's card. Both videos are closed by SKIP and the
// interstitial by CLOSE, but only the rewarded video has a countdown.
struct FullScreenCase {
    const char* what;
    AdNetwork network;
    AdKind kind;
    const char* title;
    const char* shown_as;
    const char* close_label;
    bool countdown;
};

const FullScreenCase kFullScreen[] = {
    {"partner interstitial", AdNetwork::Partner, AdKind::Interstitial, "PARTNER NETWORK", "INTERSTITIAL", "CLOSE", false},
    {"primary rewarded video", AdNetwork::Primary, AdKind::Rewarded, "PRIMARY NETWORK", "REWARDED VIDEO", "SKIP", true},
    {"video network's plain video", AdNetwork::Video, AdKind::Video, "VIDEO NETWORK", "VIDEO", "SKIP", false},
};

// The fixture is already a gtest Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FullScreenCards : public AdCardGame, public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenCards, CoverTheScreenAndCloseOnlyByTheirCloseControl) {
    const FullScreenCase& c = GetParam();
    shown(c.network, c.kind, "unit-1");
    // The list is a snapshot for the time passed in, so it has to be asked for again after the
    // wait below.
    std::vector<AdCard> cards = ad_cards(ads(), now(), canvas());
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards[0].full_screen);
    EXPECT_EQ(cards[0].box.min, Vec2(0.0f));
    EXPECT_EQ(cards[0].box.max, canvas());
    EXPECT_EQ(cards[0].title, c.title);
    EXPECT_EQ(cards[0].what, c.shown_as);
    EXPECT_EQ(cards[0].detail, "unit-1");
    EXPECT_EQ(cards[0].countdown.has_value(), c.countdown);
    EXPECT_FALSE(cards[0].close) << "no close control at first";

    // The extra 0.1 s keeps the check clear of the exact moment at which the control appears.
    game.seconds(ShownAd::kCloseControlAfter + 0.1);
    cards = ad_cards(ads(), now(), canvas());
    ASSERT_TRUE(cards[0].close);
    EXPECT_EQ(cards[0].close_label, c.close_label);
    // Kept in a variable because the last click below uses the same point after the card has gone.
    const Vec2 close = cards[0].close->centre();
    // The middle of the 1280x720 canvas, away from the close control. The result tells whether a
    // card took the click, not whether it closed, hence the separate count of ads on screen.
    EXPECT_TRUE(click_ad_cards(ads(), now(), {640.0f, 360.0f}, canvas())) << "the card takes a click anywhere";
    EXPECT_EQ(ads().on_screen().size(), 1u) << "but only its close control closes it";
    EXPECT_TRUE(click_ad_cards(ads(), now(), close, canvas()));
    EXPECT_TRUE(ads().on_screen().empty());
    EXPECT_FALSE(click_ad_cards(ads(), now(), close, canvas())) << "with no card up the click goes on to the UI";
}

INSTANTIATE_TEST_SUITE_P(Cases, FullScreenCards, ::testing::ValuesIn(kFullScreen), testing::case_name<FullScreenCase>);

struct BannerCase {
    const char* what;
    // The returned call holds a shared pointer to the banner, so the banner object lives at least
    // as long as that call is kept.
    std::function<std::function<void()>(Engine&)> show;  // shows a banner; the returned call hides it
    bool top;
};

const BannerCase kBanners[] = {
    {"primary at the bottom",
     [](Engine& e) {
         auto banner = std::make_shared<primary::BannerView>(e, "b", primary::AdSize::kBanner, primary::AdPosition::Bottom);
         banner->load(primary::AdRequest::Builder().build());
         banner->show();
         return [banner] { banner->hide(); };
     },
     false},
    {"primary top left",
     [](Engine& e) {
         // A corner position still gives a strip along an edge, so for top left only the top
         // matters.
         auto banner = std::make_shared<primary::BannerView>(e, "b", primary::AdSize::kBanner, primary::AdPosition::TopLeft);
         banner->load(primary::AdRequest::Builder().build());
         banner->show();
         return [banner] { banner->hide(); };
     },
     true},
    {"partner near the top",
     [](Engine& e) {
         auto banner = std::make_shared<partner::BannerView>(e, "p", 50);
         banner->load();
         // The strip does not sit at the offset given: 100 puts it against the top edge at y 0,
         // and 650 in the next case against the bottom edge.
         banner->show(0, 100, partner::BannerView::kFullWidth);
         return [banner] { banner->release(); };
     },
     true},
    {"partner near the bottom",
     [](Engine& e) {
         auto banner = std::make_shared<partner::BannerView>(e, "p", 50);
         banner->load();
         banner->show(0, 650, partner::BannerView::kFullWidth);
         return [banner] { banner->release(); };
     },
     false},
};

class BannerStrips : public AdCardGame, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerStrips, RunAlongTheEdgeTheirSdkChoseWhileVisible) {
    const BannerCase& c = GetParam();
    // Held to the end of the test, as it owns the banner as well as hiding it.
    const auto hide = c.show(engine());
    game.frames(1);
    std::vector<AdCard> cards = ad_cards(ads(), now(), canvas());
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_FALSE(cards[0].full_screen);
    EXPECT_EQ(cards[0].what, "BANNER");
    if (c.top) EXPECT_EQ(cards[0].box.min.y, 0.0f);
    else EXPECT_EQ(cards[0].box.max.y, canvas().y);
    EXPECT_FALSE(click_ad_cards(ads(), now(), cards[0].box.centre(), canvas())) << "a banner leaves the game playable";
    // No frame runs between this and the check, so the strip must be gone at once.
    hide();
    EXPECT_TRUE(ad_cards(ads(), now(), canvas()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerStrips, ::testing::ValuesIn(kBanners), testing::case_name<BannerCase>);

TEST_F(AdCardGame, TheNewestCardIsDrawnLastOverTheWholeUi) {
    // The order of these two calls decides which card is newest; the second must cover the first.
    shown(AdNetwork::Partner, AdKind::Interstitial, "first");
    shown(AdNetwork::Video, AdKind::Video, "second");
    std::vector<UiItem> items;
    UiLabels labels;
    gather_ui(engine(), {}, items, labels);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().color, (Color{1, 0, 0, 1})) << "the scene's own panel first";
    // Searches from the back, so the first match is the last full-screen box to be drawn. The size
    // is compared with the screen, not with the canvas that ad_cards was given.
    const auto last_card = std::find_if(items.rbegin(), items.rend(), [&](const UiItem& i) {
        return i.kind == UiItem::Kind::Box && i.box.max == engine().canvas().screen() && i.box.min == Vec2(0.0f);
    });
    ASSERT_NE(last_card, items.rend());
    const auto second = std::find_if(items.begin(), items.end(), [](const UiItem& i) {
        return i.kind == UiItem::Kind::Label && i.text->text() == "second";
    });
    ASSERT_NE(second, items.end());
    // Turns the reverse iterator into an index from the front. With 10 items and the box at index
    // 6, rend minus last_card is 7, less 1 is 6, so the text must be at 7 or later.
    EXPECT_GT(second - items.begin(), items.rend() - last_card - 1) << "the newest card's texts over the card";
    const auto first = std::find_if(items.begin(), items.end(), [](const UiItem& i) {
        return i.kind == UiItem::Kind::Label && i.text->text() == "first";
    });
    // This also fails if the first ad's text is missing, since the end of the list is not before
    // the second's.
    EXPECT_LT(first, second);
}

}  // namespace
}  // namespace tharvos
