// The star rating: the stars shown for a choice, and the thanks for low ratings, each on its
// own clock. The shipped rating panel is played by the driver scenario.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.hpp"
#include "engine/store/store.hpp"
#include "game/frontend/give_stars.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

class Rating : public ::testing::Test {
protected:
    void SetUp() override {
        // The component sits on the same object it names as RatePanel, so closing the panel hides
        // its own object. The stars and Thanks start active and Lock inactive, the reverse of what
        // the first test expects after loading, so those checks can't pass on the scene's own
        // flags.
        game.write_scene("Rate", R"({"objects": [{"name": "RatePanel", "components": [
            {"type": "GiveStars", "Stars": ["RatePanel/Stars 0", "RatePanel/Stars 1", "RatePanel/Stars 2"],
             "OkBtnLock": "RatePanel/Lock", "ThankPanel": "RatePanel/Thanks", "RatePanel": "RatePanel"}],
          "children": [{"name": "Stars 0"}, {"name": "Stars 1"}, {"name": "Stars 2"}, {"name": "Lock", "active": false},
                       {"name": "Thanks"}]}]})");
        ASSERT_EQ(game.load("Rate"), "");
        stars = game.engine().world().find_first_live<GiveStars>();
    }
    std::vector<bool> shown() const {
        std::vector<bool> found;
        for (const Object* star : stars->Stars) found.push_back(star->active());
        return found;
    }
    bool live(const char* path) { return game.engine().world().find(path)->live(); }

    testing::TempGame game;
    GiveStars* stars = nullptr;
};

TEST_F(Rating, ShowsTheStarsChosenLastAndUncoversTheConfirmButton) {
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(live("RatePanel/Lock"));
    EXPECT_FALSE(live("RatePanel/Thanks"));
    // Going from 3 down to 2 shows that a lower choice hides a star already lit.
    stars->ShowStars(3);
    stars->ShowStars(2);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(stars->CountStar, 2);
    EXPECT_FALSE(live("RatePanel/Lock"));
    // CountStar keeps the 7 as given, even though only three stars can light up.
    stars->ShowStars(7);  // more than there are
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(stars->CountStar, 7);
}

// On the scaled clock the confirmations come at 0 and 1, so the closings are due at 2 and 3. Five
// seconds at scale 0 add nothing; 1.1 more reach 2.1 and the first closing, and a last second
// reaches 3.1 and the other.
TEST_F(Rating, EachLowRatingClosesThePanelTwoScaledSecondsAfterItsOwnConfirmation) {
    stars->RateFun("https://store.example/tharvos");  // none chosen counts as low
    game.seconds(1);
    stars->RateFun("https://store.example/tharvos");
    EXPECT_TRUE(live("RatePanel/Thanks"));
    game.engine().time().set_scale(0.0);
    game.seconds(5);
    EXPECT_TRUE(live("RatePanel")) << "the wait is in scaled time";
    game.engine().time().set_scale(1.0);
    game.seconds(1.1);
    EXPECT_FALSE(live("RatePanel"));
    // Shown again by hand, so that the next closing can only come from the confirmation still
    // waiting.
    game.engine().world().find("RatePanel")->show();
    game.seconds(1);
    EXPECT_FALSE(live("RatePanel")) << "the second confirmation's routine closes it again";
    EXPECT_FALSE(game.engine().store().has("Rate"));
    EXPECT_TRUE(game.engine().opened_urls().empty());
}

}  // namespace
}  // namespace tharvos
