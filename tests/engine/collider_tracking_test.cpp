// Colliders follow their objects however the objects move: plain transform writes, a parent's
// move, a new parent, a character's own move, while hidden, many at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "engine/physics/collider.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// Unit boxes standing apart on the ground plane, so a ray straight down through a place meets
// only what stands there.
constexpr const char* kYard = R"({"objects": [
    {"name": "Crate", "tag": "Crate", "components": [{"type": "Collider"}]},
    {"name": "Arm", "position": [20, 0, 0], "children": [
        {"name": "Hand", "tag": "Hand", "position": [2, 0, 0], "components": [{"type": "Collider", "solid": false}]}]},
    {"name": "Shelf", "position": [40, 0, 0]},
    {"name": "Walker", "position": [60, 0, 0],
     "components": [{"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.6, "center": [0, 0.8, 0]}],
     "children": [{"name": "Head", "tag": "Head", "position": [0, 3, 0],
                   "components": [{"type": "Collider", "solid": false}]}]}
  ]})";

class ColliderTracking : public ::testing::Test {
protected:
    void SetUp() override {
        game.write_scene("Yard", kYard);
        ASSERT_EQ(game.load("Yard"), "");
    }

    Object& object(std::string_view path) { return *game.engine().world().find(path); }

    // The tag of what a ray straight down through `place` meets first, or "" for nothing.
    std::string tag_at(const Vec3& place) {
        const auto hit = game.engine().physics().raycast(place + Vec3{0.0f, 10.0f, 0.0f}, {0, -1, 0}, 20.0f);
        return hit ? hit->tag : "";
    }

    testing::TempGame game;
};

struct Move {
    const char* what;
    std::function<void(World&)> move;
    const char* tag;
    Vec3 before, after;  // where the tagged collider stands before and after the move
};

class ColliderTrackingMoves : public ColliderTracking, public ::testing::WithParamInterface<Move> {
protected:
    void move() { GetParam().move(game.engine().world()); }
};

TEST_P(ColliderTrackingMoves, ColliderIsMetAtTheNewPlaceOnlyWithoutAnyoneTellingIt) {
    const Move& m = GetParam();
    ASSERT_EQ(tag_at(m.before), m.tag);
    move();
    EXPECT_EQ(tag_at(m.after), m.tag);
    EXPECT_EQ(tag_at(m.before), "");
}

const Quat kQuarterTurn = glm::angleAxis(glm::radians(90.0f), Vec3{0.0f, 1.0f, 0.0f});

INSTANTIATE_TEST_SUITE_P(
    EachWayOfMoving, ColliderTrackingMoves,
    ::testing::Values(
        Move{"local position", [](World& w) { w.find("Crate")->set_local_position({5, 0, 0}); }, "Crate",
             {0, 0, 0}, {5, 0, 0}},
        Move{"world position", [](World& w) { w.find("Crate")->set_world_position({0, 0, 5}); }, "Crate",
             {0, 0, 0}, {0, 0, 5}},
        Move{"parent's position", [](World& w) { w.find("Arm")->set_local_position({20, 0, 10}); },
             "Hand", {22, 0, 0}, {22, 0, 10}},
        Move{"parent's rotation", [](World& w) { w.find("Arm")->set_local_rotation(kQuarterTurn); },
             "Hand", {22, 0, 0}, {20, 0, -2}},
        Move{"parent turned about its axes", [](World& w) { w.find("Arm")->rotate_local({0, 180, 0}); },
             "Hand", {22, 0, 0}, {18, 0, 0}},
        Move{"parent's scale", [](World& w) { w.find("Arm")->set_local_scale({3, 1, 1}); }, "Hand",
             {22, 0, 0}, {26, 0, 0}},
        Move{"new parent", [](World& w) { w.find("Arm/Hand")->set_parent(w.find("Shelf")); }, "Hand",
             {22, 0, 0}, {42, 0, 0}},
        Move{"character's own move carries its hit box",
             [](World& w) { w.find("Walker")->get<Collider>()->move({0, 0, 5}); }, "Head", {60, 0, 0},
             {60, 0, 5}}),
    [](const auto& info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
        return name;
    });

TEST_F(ColliderTracking, CharacterIsStoppedByWhatWasMovedIntoItsWay) {
    object("Crate").set_world_position({60, 0, 3});
    const Vec3 reached = object("Walker").get<Collider>()->move({0, 0, 5});
    EXPECT_LT(reached.z, 2.2f);  // short of the crate's face at 2.5, by its radius
}

TEST_F(ColliderTracking, BoxGrowsAndShrinksWithItsScale) {
    Object& crate = object("Crate");
    ASSERT_EQ(tag_at({1.5f, 0, 0}), "");
    crate.set_local_scale({4, 1, 1});
    EXPECT_EQ(tag_at({1.5f, 0, 0}), "Crate");
    crate.set_local_scale({1, 1, 1});
    EXPECT_EQ(tag_at({1.5f, 0, 0}), "");
    EXPECT_EQ(tag_at({0, 0, 0}), "Crate");
}

TEST_F(ColliderTracking, HiddenObjectMovedStaysOutAndIsMetAtItsNewPlaceOnceShown) {
    Object& crate = object("Crate");
    crate.hide();
    crate.set_local_position({5, 0, 0});
    EXPECT_EQ(tag_at({5, 0, 0}), "");
    game.frames(1);  // its move taken while it was hidden
    crate.show();
    EXPECT_EQ(tag_at({5, 0, 0}), "Crate");
    EXPECT_EQ(tag_at({0, 0, 0}), "");
}

TEST_F(ColliderTracking, OneQueryCatchesUpWithEverythingMovedInAFrame) {
    // Some children, their parents, one object twice, one moved and moved back.
    object("Crate").set_local_position({3, 0, 0});
    object("Crate").set_local_position({5, 0, 0});
    object("Arm/Hand").set_local_position({2, 0, 10});
    object("Arm").set_local_position({20, 0, 5});
    object("Walker/Head").set_local_position({0, 3, 1});
    object("Walker").set_local_position({60, 0, 5});
    object("Walker").set_local_position({60, 0, 0});
    EXPECT_EQ(tag_at({5, 0, 0}), "Crate");
    // From here on nothing catches up: what follows sees only what that one query brought along.
    game.engine().physics().set_catch_up({});
    EXPECT_EQ(tag_at({0, 0, 0}), "");
    EXPECT_EQ(tag_at({22, 0, 15}), "Hand");
    EXPECT_EQ(tag_at({22, 0, 10}), "");
    EXPECT_EQ(tag_at({60, 0, 1}), "Head");
    EXPECT_EQ(tag_at({60, 0, 5}), "");
}

TEST_F(ColliderTracking, FrameEndCatchesUpWithoutAnyQuery) {
    game.engine().physics().set_catch_up({});
    object("Crate").set_local_position({5, 0, 0});
    game.frames(1);
    EXPECT_EQ(tag_at({5, 0, 0}), "Crate");
    EXPECT_EQ(tag_at({0, 0, 0}), "");
}

TEST_F(ColliderTracking, ObjectRemovedAfterMovingLeavesNothingBehind) {
    object("Crate").set_local_position({5, 0, 0});
    object("Arm").set_local_position({20, 0, 5});
    game.engine().world().destroy(object("Crate"));
    game.engine().world().destroy(object("Arm/Hand"));
    game.frames(1);  // gone before anything caught up with their moves
    EXPECT_EQ(tag_at({5, 0, 0}), "");
    EXPECT_EQ(tag_at({22, 0, 5}), "");
    object("Arm").set_local_position({20, 0, 0});
    EXPECT_EQ(tag_at({22, 0, 0}), "");
}

}  // namespace
}  // namespace tharvos
