// The player's movement and look: walking and its kinds of speed, walls and boxes, gravity
// and jumping, leaning, the pitch limits; and the player's death.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/alone/fps_arena.hpp"

namespace tharvos {
namespace {

// Each test sets the pretend controls, steps the game a frame at a time, then reads the body, the
// eye or the player. State carries over from one case to the next within a test, so the loops put
// the player back before they measure again.
class Moving : public testing::FpsArena {};

struct SpeedCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; each names just the
    // controls its case changes.
    void (*set)(fps::Controls&);
    // The high end is the steady speed times one second and the low end leaves room for getting up
    // to speed. Down the sights the high end is 2.4, which is 60 % of the walk's 4.
    float low, high;  // metres covered in one second
};

// Walk 4, sprint 6.5, crouch 2, prone 0.9 (the defaults); the speed builds up in a few steps.
const SpeedCase kSpeeds[] = {
    {"walk", [](fps::Controls& k) { k.moveY = 1; }, 3.6f, 4.0f},
    {"sprint", [](fps::Controls& k) { k.moveY = 1, k.sprintHold = true; }, 5.7f, 6.5f},
    {"sprint_sideways_is_a_walk", [](fps::Controls& k) { k.moveX = 1, k.sprintHold = true; }, 3.6f, 4.0f},
    {"sprint_down_the_sights_is_a_slow_walk", [](fps::Controls& k) { k.moveY = 1, k.sprintHold = k.zoomHold = true; },
     2.1f, 2.4f},
    {"crouch", [](fps::Controls& k) { k.moveY = 1, k.crouchHold = true; }, 1.8f, 2.0f},
    {"prone", [](fps::Controls& k) { k.moveY = 1, k.proneHold = true; }, 0.8f, 0.9f},
    {"diagonal_no_faster", [](fps::Controls& k) { k.moveY = 1, k.moveX = -1; }, 3.6f, 4.0f},
    {"stick_past_full_is_full", [](fps::Controls& k) { k.moveY = 5; }, 3.6f, 4.0f},
    {"not_a_number_stands", [](fps::Controls& k) { k.moveY = std::numeric_limits<float>::quiet_NaN(); }, 0.0f, 0.0f},
};

TEST_F(Moving, EachWayOfMovingHasItsSpeed) {
    for (const SpeedCase& c : kSpeeds) {
        SCOPED_TRACE(c.what);
        // Open floor: even 6.5 m from here meets neither the wall at z -5.75 nor the crate at x
        // 5.5.
        body().set_world_position({-10, 0, 20});
        game.frames(30);
        const Vec3 from = body().world_position();
        hold(60, c.set);
        const Vec3 gone = body().world_position() - from;
        // Measured over the floor plane, so a diagonal counts whole: two full axes simply added
        // would give about 5.7 m, well over the limit of 4.
        const float covered = std::hypot(gone.x, gone.z);
        EXPECT_GE(covered, c.low);
        // The margin is for rounding. The not-a-number case has both ends at 0, and a position
        // that became not a number would fail too, as it compares false with everything.
        EXPECT_LE(covered, c.high + 1e-3f);
        EXPECT_NEAR(gone.y, 0.0f, 0.02f) << "stays on the floor";
        // Time with the controls released, so that speed and posture do not leak into the next
        // case.
        game.frames(30);
    }
}

TEST_F(Moving, MovementFollowsTheView) {
    eye().look_at_angles(90.0f, 0.0f);  // facing +x
    hold(30, [](fps::Controls& k) { k.moveY = 1; });
    EXPECT_GT(body().world_position().x, 1.0f);
    // Were the push taken along the world's axes, z would change here and x would not.
    EXPECT_NEAR(body().world_position().z, 0.0f, 0.01f);
}

// The wall's face is at z -5.75; the player's body reaches 0.4 m out from its centre.
TEST_F(Moving, WallsStopThePlayerAndItSlidesAlongThem) {
    // Three seconds at walking pace is up to 12 m, so it is the wall that ends the walk, with the
    // centre near z -5.35.
    hold(180, [](fps::Controls& k) { k.moveY = -1; });
    const float stopped = body().world_position().z;
    EXPECT_GT(stopped, -5.75f + 0.4f - 0.05f) << "went into the wall";
    EXPECT_LT(stopped, -5.75f + 0.4f + 0.05f) << "stopped short of the wall";

    // Pushing into it at a slant slides along its face.
    const float x = body().world_position().x;
    hold(30, [](fps::Controls& k) { k.moveY = -1, k.moveX = 0.5f; });
    EXPECT_GT(body().world_position().x, x + 0.5f) << "stuck on the wall instead of sliding";
    // The push still points partly into the wall, so sliding must not work the body into it.
    EXPECT_GT(body().world_position().z, -5.75f + 0.4f - 0.05f);
}

// The crate's near face is at x 5.5, and it is 1 m high: too tall to walk over.
TEST_F(Moving, NoWalkingThroughBoxes) {
    eye().look_at_angles(90.0f, 0.0f);
    // Sprinting takes the longest steps, about 0.11 m a frame at 6.5 m/s, so it is the hardest
    // test of the stop at x 5.1.
    hold(240, [](fps::Controls& k) { k.moveY = 1, k.sprintHold = true; });
    EXPECT_LT(body().world_position().x, 5.5f - 0.4f + 0.05f);
    EXPECT_GT(body().world_position().x, 5.5f - 0.4f - 0.05f);
}

TEST_F(Moving, GravityBringsThePlayerDownAndAJumpUp) {
    body().set_world_position({10, 3, 10});
    game.frames(1);
    EXPECT_FALSE(legs().grounded());
    game.seconds(1.0);
    EXPECT_TRUE(legs().grounded());
    EXPECT_NEAR(body().world_position().y, 0.0f, 0.05f);

    frame_with([](fps::Controls& k) { k.jumpPress = k.jumpHold = true; });
    float highest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        game.frames(1);
        // The top of the jump falls between start and landing, so the height is sampled every
        // frame; the 90 frames must also outlast the landing checked below.
        highest = std::max(highest, body().world_position().y);
    }
    EXPECT_GT(highest, 0.7f);
    EXPECT_LT(highest, 1.1f);
    EXPECT_TRUE(legs().grounded());
    EXPECT_NEAR(body().world_position().y, 0.0f, 0.05f);

    // No jump from a crouch, and none in the air.
    frame_with([](fps::Controls& k) { k.jumpPress = k.crouchHold = true; });
    game.frames(20);
    EXPECT_NEAR(body().world_position().y, 0.0f, 0.05f);
    frame_with([](fps::Controls& k) { k.jumpPress = true; });
    game.frames(10);
    // Kept for the check at the end: above 0.3 m shows that the second press really came in
    // mid-air.
    const float rising = body().world_position().y;
    frame_with([](fps::Controls& k) { k.jumpPress = true; });
    game.frames(60);
    EXPECT_NEAR(body().world_position().y, 0.0f, 0.05f);
    EXPECT_GT(rising, 0.3f);
}

struct PostureCase {
    const char* what;
    void (*set)(fps::Controls&);
    float eye_height;
    float sideways;  // of the eye, from the body's centre
};

const PostureCase kPostures[] = {
    {"standing", [](fps::Controls&) {}, 1.6f, 0.0f},
    {"crouching", [](fps::Controls& k) { k.crouchHold = true; }, 1.0f, 0.0f},
    {"prone", [](fps::Controls& k) { k.proneHold = true; }, 0.45f, 0.0f},
    {"lean_left", [](fps::Controls& k) { k.leanLeftHold = true; }, 1.6f, -0.4f},
    {"lean_right_crouched", [](fps::Controls& k) { k.leanRightHold = k.crouchHold = true; }, 1.0f, 0.4f},
    {"both_leans_cancel", [](fps::Controls& k) { k.leanRightHold = k.leanLeftHold = true; }, 1.6f, 0.0f},
    {"no_lean_prone", [](fps::Controls& k) { k.leanRightHold = k.proneHold = true; }, 0.45f, 0.0f},
};

TEST_F(Moving, PostureAndLeanMoveTheEye) {
    for (const PostureCase& c : kPostures) {
        SCOPED_TRACE(c.what);
        hold(90, c.set);
        // Held for the last frame too: read before letting go.
        c.set(testing::arena_controls);
        game.frames(1);
        // Taken from the body's position, which is at floor level, so y is the eye's height. The x
        // difference is the lean because the player faces +z throughout.
        const Vec3 eye_at = eye().object().world_position() - body().world_position();
        EXPECT_NEAR(eye_at.y, c.eye_height, 0.02f);
        EXPECT_NEAR(eye_at.x, c.sideways, 0.02f);
        // The controls were set by hand for that last frame, so they are cleared by hand; the wait
        // then lets the eye return to standing.
        testing::arena_controls = {};
        game.frames(90);
    }
}

struct LookCase {
    const char* what;
    float look_x, look_y;
    int frames;
    // Look times frames times 1.5: 2 for 10 frames is 30 degrees. Going round, 12 for 30 frames is
    // 540, a full turn and 180. Looking up, 450 is held at 80.
    float yaw, pitch;
};

// 1.5 degrees per unit of look (the default sensitivity).
constexpr LookCase kLooks[] = {
    {"right", 2.0f, 0.0f, 10, 30.0f, 0.0f},
    {"left_and_up", -2.0f, 1.0f, 10, -30.0f, 15.0f},
    {"up_stops_at_the_limit", 0.0f, 10.0f, 30, 0.0f, 80.0f},
    {"down_stops_at_the_limit", 0.0f, -10.0f, 30, 0.0f, -80.0f},
    {"round_and_round", 12.0f, 0.0f, 30, 180.0f, 0.0f},
    {"not_a_number_is_no_look", std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 5,
     0.0f, 0.0f},
};

TEST_F(Moving, LookTurnsThePlayerAndTiltsTheViewWithinItsLimits) {
    for (const LookCase& c : kLooks) {
        SCOPED_TRACE(c.what);
        eye().look_at_angles(0.0f, 0.0f);
        hold(c.frames, [&](fps::Controls& k) { k.lookX = c.look_x, k.lookY = c.look_y; });
        // The remainder drops whole turns, so 540, 180 and -180 all agree with an expected 180.
        EXPECT_NEAR(std::abs(std::remainder(eye().yaw() - c.yaw, 360.0f)), 0.0f, 0.01f);
        EXPECT_NEAR(eye().pitch(), c.pitch, 0.01f);
        // The body carries the turn alone and the eye adds the tilt, so each is checked on the
        // object that shows it, not just by the stored angles.
        const Vec3 facing = body().world_rotation() * Vec3{0, 0, 1};
        EXPECT_NEAR(std::remainder(glm::degrees(std::atan2(facing.x, facing.z)) - c.yaw, 360.0f), 0.0f, 0.05f);
        const Vec3 view = eye().object().world_rotation() * Vec3{0, 0, 1};
        // The view is a unit vector, so its y is the sine of the pitch.
        EXPECT_NEAR(glm::degrees(std::asin(view.y)), c.pitch, 0.05f);
    }
}

TEST_F(Moving, DeathFiresTheHookOnceAndStopsThePlayer) {
    struct Hit {
        float amount;
        float hit_points;
    };
    // The hits build on each other, so their order matters: 100 less 30 is 70, the negative and
    // not-a-number hits change nothing, and 69.5 more leaves 0.5.
    for (const Hit h : {Hit{30.0f, 70.0f}, Hit{-50.0f, 70.0f}, Hit{std::numeric_limits<float>::quiet_NaN(), 70.0f},
                        Hit{69.5f, 0.5f}}) {
        player().damage(h.amount);
        EXPECT_FLOAT_EQ(player().hit_points, h.hit_points) << h.amount;
    }
    EXPECT_EQ(testing::arena_deaths, 0);
    player().damage(0.5f);  // exactly to zero
    EXPECT_TRUE(player().dead());
    EXPECT_EQ(testing::arena_deaths, 1);
    player().damage(10.0f);
    player().damage(std::numeric_limits<float>::infinity());
    EXPECT_EQ(testing::arena_deaths, 1);
    // Compared exactly: later hits, even an infinite one, must not take the points below zero.
    EXPECT_EQ(player().hit_points, 0.0f);

    const Vec3 at = body().world_position();
    hold(60, [](fps::Controls& k) { k.moveY = 1, k.lookX = 3, k.jumpPress = true; });
    EXPECT_NEAR(glm::length(body().world_position() - at), 0.0f, 0.01f);
    // Alive, this look would have turned the player 3 x 60 x 1.5 = 270 degrees.
    EXPECT_NEAR(eye().yaw(), 0.0f, 0.01f);
}

}  // namespace
}  // namespace tharvos
