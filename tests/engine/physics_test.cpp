/*
 * Checks ray queries and character movement in PhysicsWorld against scenes simple enough to work
 * out by hand. Small helpers build boxes, spheres and capsules, and a fixture gives each test a
 * fresh world to add them to; the id returned by an add is then used to move, disable, ignore or
 * remove that collider, or to recognise it in a hit. The ray fixture starts with two boxes in a
 * row, while the movement fixture leaves each test to place its player and obstacles. Movement
 * checks often pair a tolerance around the resting place with a tighter one-sided limit, because
 * stopping slightly short of a surface is accepted and going through it is not.
 */
#include "engine/physics/physics_world.hpp"

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace tharvos {
namespace {

using Kind = ColliderShape::Kind;

const glm::quat kUpright = glm::identity<glm::quat>();
const glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Sizes are measured from the centre, so box(vec3{0.5f}) is a cube one unit on a side.
ColliderShape box(const glm::vec3& half_extents) {
    ColliderShape shape;
    shape.kind = Kind::Box;
    shape.half_extents = half_extents;
    return shape;
}

ColliderShape sphere(float radius) {
    ColliderShape shape;
    shape.kind = Kind::Sphere;
    shape.radius = radius;
    return shape;
}

// The height runs from tip to tip. A capsule of radius 0.5 and height 2 reaches 1 above and 1
// below its centre, with a straight part 1 long between the caps.
ColliderShape capsule(float radius, float height) {
    ColliderShape shape;
    shape.kind = Kind::Capsule;
    shape.radius = radius;
    shape.height = height;
    return shape;
}

// The axis must be of unit length, as angleAxis does not normalise it.
glm::quat turned(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// Compares axis by axis, not by distance. A NaN component makes its comparison false, so a broken
// vector fails here instead of slipping through.
testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    const glm::vec3 error = glm::abs(actual - expected);
    if (error.x <= tolerance && error.y <= tolerance && error.z <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ")";
}

class PhysicsWorldTest : public testing::Test {
protected:
    ColliderId add(const ColliderShape& shape, const glm::vec3& position, std::string tag = "",
                   void* owner = nullptr, const glm::quat& rotation = kUpright) {
        return world.add(shape, position, rotation, std::move(tag), owner);
    }

    PhysicsWorld world;
};

// ---- raycast -------------------------------------------------------------------------------

// Two unit boxes on the +x axis: the near one's face is at x = 4.5, the far one's at 9.5.
class RaycastTest : public PhysicsWorldTest {
protected:
    void SetUp() override {
        // Added far first, so the nearest hit cannot come from insertion order.
        far_box = add(box(glm::vec3{0.5f}), {10, 0, 0}, "uzAIZombie", &far_owner);
        near_box = add(box(glm::vec3{0.5f}), {5, 0, 0}, "HitBox", &near_owner);
    }

    // Shoots from the origin along +x, where both boxes lie. The default of 0 ignores nothing,
    // which relies on 0 never being handed out as an id.
    std::optional<RayHit> fire(ColliderId ignore = 0) const { return world.raycast({0, 0, 0}, kRight, 100.0f, ignore); }

    // The owners' addresses are what the world stores and hands back; their values play no part.
    int near_owner = 0;
    int far_owner = 0;
    ColliderId near_box = 0;
    ColliderId far_box = 0;
};

// The distance is to the surface, not the centre: the near box is centred at 5 and half a unit
// deep, giving 4.5. From x = 20 the far box's outer face at 10.5 is 9.5 away, and the normal turns
// round to face the ray's start.
TEST_F(RaycastTest, HitsTheNearestColliderAndReportsItsTagOwnerAndSurface) {
    auto hit = fire();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);
    EXPECT_EQ(hit->owner, &near_owner);
    EXPECT_EQ(hit->tag, "HitBox");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_TRUE(near(hit->point, {4.5f, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(hit->normal, {-1, 0, 0}, 1e-3f));

    // From the other end the far box is the nearest.
    hit = world.raycast({20, 0, 0}, -kRight, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);
    EXPECT_EQ(hit->owner, &far_owner);
    EXPECT_EQ(hit->tag, "uzAIZombie");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_TRUE(near(hit->normal, {1, 0, 0}, 1e-3f));
}

TEST_F(RaycastTest, ReachIsLimitedByMaxDistance) {
    // The near face is at 4.5, so a reach of 4.4 falls just short and 4.6 just gets there. Zero,
    // negative and NaN distances must find nothing, even with boxes in line.
    EXPECT_FALSE(world.raycast({0, 0, 0}, kRight, 4.4f));
    EXPECT_TRUE(world.raycast({0, 0, 0}, kRight, 4.6f));
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(world.raycast({0, 0, 0}, kRight, bad)) << "max distance " << bad;

    // An unlimited ray stops at kMaxRayDistance.
    const float unlimited = std::numeric_limits<float>::infinity();
    const float reach = PhysicsWorld::kMaxRayDistance;
    // One box lies inside the limit and one outside it, on separate axes so neither hides the
    // other. The first shows its near face at reach - 100.5, and the second begins at reach +
    // 99.5.
    add(box(glm::vec3{0.5f}), {0, 0, reach - 100.0f}, "Distant");
    add(box(glm::vec3{0.5f}), {0, reach + 100.0f, 0}, "Unreachable");
    auto hit = world.raycast({0, 0, 0}, {0, 0, 1}, unlimited);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->tag, "Distant");
    EXPECT_NEAR(hit->distance, reach - 100.5f, 0.05f);
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 1, 0}, unlimited));
}

TEST_F(RaycastTest, IgnoredColliderIsSeenThrough) {
    auto hit = fire(near_box);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);

    hit = fire(far_box);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);

    // The sum is larger than either id, so it matches neither box, and ignoring it must leave the
    // normal result unchanged.
    hit = fire(near_box + far_box + 100);  // an id nobody has
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);
}

TEST_F(RaycastTest, DisabledColliderIsNotHitUntilEnabledAgain) {
    world.set_enabled(near_box, false);
    auto hit = fire();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);
    // A disabled collider still belongs to the world and is counted; it is just not found by rays.
    // Removing one is what lowers the count.
    EXPECT_EQ(world.size(), 2u);

    // Moved while out of the world: it comes back where it was put.
    world.set_transform(near_box, {3, 0, 0}, kUpright);
    world.set_enabled(near_box, true);
    hit = fire();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);
    // The box was sent to x = 3 while disabled, so its near face is now at 2.5. A world that
    // dropped the move would still answer 4.5.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);

    world.set_enabled(far_box, false);
    world.set_enabled(near_box, false);
    EXPECT_FALSE(fire());
}

TEST_F(RaycastTest, RemovedColliderIsGoneAndItsIdIsHarmless) {
    world.remove(near_box);
    EXPECT_EQ(world.size(), 1u);
    auto hit = fire();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);

    // Every call with the stale id does nothing.
    world.remove(near_box);
    world.set_transform(near_box, {1, 0, 0}, kUpright);
    world.set_enabled(near_box, false);
    world.set_enabled(near_box, true);
    world.set_tag(near_box, "Ghost");
    // A stale id yields the zero vector, and the step asked for is not added to it.
    EXPECT_EQ(world.move_character(near_box, {1, 0, 0}), glm::vec3(0.0f));
    EXPECT_EQ(world.size(), 1u);
    hit = fire();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);

    // Ids are not reused.
    const ColliderId next = add(box(glm::vec3{0.5f}), {5, 0, 0});
    EXPECT_NE(next, near_box);
    EXPECT_NE(next, far_box);
    EXPECT_NE(next, 0u);
}

TEST_F(RaycastTest, SetTransformMovesTheColliderAndSetTagRenamesIt) {
    // Taking the near box off the x axis leaves the far box as the first thing fire() meets.
    world.set_transform(near_box, {0, 0, 5}, turned(45.0f, {0, 1, 0}));
    world.set_tag(near_box, "Player");
    auto hit = fire();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far_box);

    // Turned 45 degrees about y, the box meets a ray along +z with an edge, half a diagonal out.
    hit = world.raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_box);
    EXPECT_EQ(hit->tag, "Player");
    // Half the diagonal of a unit square is the square root of 0.5, about 0.707, so the edge
    // stands near 4.293.
    EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(0.5f), 0.05f);  // the edge is rounded slightly
}

// Neither direction can be normalised. The three starts are well clear of the near box, 0.1 before
// its face and at its centre, so that closeness or overlap alone is not taken for a hit.
TEST_F(RaycastTest, ZeroOrBrokenDirectionHitsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const glm::vec3& direction : {glm::vec3{0.0f}, glm::vec3{nan, 0, 0}}) {
        EXPECT_FALSE(world.raycast({0, 0, 0}, direction, 100.0f));
        EXPECT_FALSE(world.raycast({4.4f, 0, 0}, direction, 100.0f));  // right at the near box
        EXPECT_FALSE(world.raycast({5, 0, 0}, direction, 100.0f));     // inside it
    }
}

// Each shape at its place; the ray's expected distance and surface normal.
struct ShapeRayCase {
    // Also used as the collider's tag, so the hit's tag can be checked against it.
    const char* name;
    ColliderShape shape;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 origin;
    glm::vec3 direction;  // deliberately not always unit length
    float distance;
    glm::vec3 normal;
};

TEST_F(PhysicsWorldTest, RaycastMeetsEachShapeWhereItIs) {
    const glm::vec3 up{0, 1, 0};
    // The distances follow from plain geometry. A ray 0.6 above the centre of a unit sphere meets
    // it 0.8 before the centre, so 5 - 0.8 = 4.2. The capsule's straight part ends at height 1; at
    // 1.3 the ray is 0.3 up a cap of radius 0.5 and meets it 0.4 out, so 5 - 0.4 = 4.6. The turned
    // cube has its corner at z = -1.414, and half a unit to the side the face lies half a unit
    // further back, giving 10.5 - 1.414.
    const ShapeRayCase cases[] = {
        {"box front face", box({0.5f, 1, 2}), {0, 0, 0}, kUpright, {0, 0, -10}, {0, 0, 1}, 8.0f, {0, 0, -1}},
        {"box top face", box({0.5f, 1, 2}), {0, 0, 0}, kUpright, {0.2f, 10, 1.5f}, {0, -3, 0}, 9.0f, up},
        {"box turned a quarter about y", box({0.5f, 1, 2}), {0, 0, 0}, turned(90, up), {0, 0, -10}, {0, 0, 1},
         9.5f, {0, 0, -1}},
        // A cube turned an eighth is a diamond from above: the ray meets the face beside the edge.
        {"box turned an eighth about y, right of the edge", box(glm::vec3{1.0f}), {0, 0, 0}, turned(45, up),
         {0.5f, 0, -10}, {0, 0, 1}, 10.5f - std::sqrt(2.0f), {0.7071f, 0, -0.7071f}},
        {"box turned an eighth about y, left of the edge", box(glm::vec3{1.0f}), {0, 0, 0}, turned(45, up),
         {-0.5f, 0, -10}, {0, 0, 1}, 10.5f - std::sqrt(2.0f), {-0.7071f, 0, -0.7071f}},
        {"sphere head on", sphere(1.0f), {0, 0, 10}, kUpright, {0, 0, 0}, {0, 0, 3}, 9.0f, {0, 0, -1}},
        {"sphere off centre", sphere(1.0f), {0, 0, 0}, kUpright, {-5, 0.6f, 0}, kRight, 4.2f, {-0.8f, 0.6f, 0}},
        {"small sphere far off", sphere(0.2f), {0, 0, 90}, kUpright, {0, 0, 0}, {0, 0, 1}, 89.8f, {0, 0, -1}},
        // Height counts the caps: the top is 1.5 above the centre.
        {"capsule top", capsule(0.5f, 3.0f), {0, 0, 0}, kUpright, {0, 10, 0}, -up, 8.5f, up},
        {"capsule side", capsule(0.5f, 3.0f), {0, 0, 0}, kUpright, {-5, 0.9f, 0}, kRight, 4.5f, -kRight},
        {"capsule cap", capsule(0.5f, 3.0f), {0, 0, 0}, kUpright, {-5, 1.3f, 0}, kRight, 4.6f, {-0.8f, 0.6f, 0}},
        {"capsule lying along x, side", capsule(0.5f, 3.0f), {0, 0, 0}, turned(90, {0, 0, 1}), {0, 10, 0}, -up,
         9.5f, up},
        {"capsule lying along x, end", capsule(0.5f, 3.0f), {0, 0, 0}, turned(90, {0, 0, 1}), {-10, 0, 0}, kRight,
         8.5f, -kRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Most of the shapes sit at the origin, so sharing one world would let them overlap and
        // answer for each other.
        PhysicsWorld shapes;
        int owner = 0;
        const ColliderId id = shapes.add(c.shape, c.position, c.rotation, c.name, &owner);
        auto hit = shapes.raycast(c.origin, c.direction, 100.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, id);
        EXPECT_EQ(hit->owner, &owner);
        EXPECT_EQ(hit->tag, c.name);
        // Distances are in world units however long the direction is: the sphere shot at with {0,
        // 0, 3} is 9 away, not 3.
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        EXPECT_TRUE(near(hit->point, c.origin + glm::normalize(c.direction) * c.distance, 2e-3f));
        EXPECT_TRUE(near(hit->normal, c.normal, 1e-2f));
        // A normal within the tolerance above could still be slightly too long or short, and this
        // holds its length to a much tighter bound.
        EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
    }
}

TEST_F(PhysicsWorldTest, RayStartingInsideAColliderPassesOutOfIt) {
    for (const ColliderShape& shape : {box(glm::vec3{1.0f}), sphere(1.0f), capsule(1.0f, 3.0f)}) {
        SCOPED_TRACE(static_cast<int>(shape.kind));
        PhysicsWorld shapes;
        const ColliderId inside = shapes.add(shape, {0, 0, 0}, kUpright, "Player", nullptr);
        const ColliderId wall = shapes.add(box(glm::vec3{0.5f}), {10, 0, 0}, kUpright, "Wall", nullptr);
        for (const glm::vec3& origin : {glm::vec3{0.0f}, glm::vec3{0.5f, 0.2f, 0.1f}}) {
            auto hit = shapes.raycast(origin, kRight, 100.0f);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->collider, wall);
            EXPECT_NEAR(hit->distance, 9.5f - origin.x, 1e-3f);
        }
        // Nothing else in that direction: the collider it starts in is not hit either.
        EXPECT_FALSE(shapes.raycast({0, 0, 0}, -kRight, 100.0f));
        EXPECT_NE(inside, wall);
    }
}

// ---- move_character ------------------------------------------------------------------------

// A capsule player (radius 0.5, 2 tall) standing at the origin; obstacles are added per test.
class MoveCharacterTest : public PhysicsWorldTest {
protected:
    static constexpr float kRadius = 0.5f;

    // The player's owner pointer lets a later ray recognise it. The default stands with its feet
    // at y = -1 and its head at y = 1.
    ColliderId add_player(const ColliderShape& shape = capsule(kRadius, 2.0f), const glm::vec3& at = {0, 0, 0}) {
        return add(shape, at, "Player", &player_owner);
    }

    // A thin wall whose near face is at x = 2.95, tall and long enough for every test.
    ColliderId add_wall() { return add(box({0.05f, 3.0f, 200.0f}), {3, 0, 0}, "Wall"); }

    // Gives the position after the last frame. With no frames it gives the zero vector, whatever
    // the character's real place.
    glm::vec3 move_frames(ColliderId id, const glm::vec3& step, int frames) {
        glm::vec3 at{0.0f};
        for (int i = 0; i < frames; ++i) at = world.move_character(id, step);
        return at;
    }

    int player_owner = 0;
    // Where a player of half width kRadius touches the wall; it rests up to kRestGap short.
    static constexpr float kAtWall = 2.95f - kRadius;
    // EXPECT_NEAR allows this much on both sides, so tests that must rule out sinking in add an
    // upper limit of their own.
    static constexpr float kRestGap = 0.02f;
    // Bullet's surface normals are good to about a hundredth, so a slide wanders a little.
    static constexpr float kDrift = 2e-3f;
};

// The returned vector is the new position in the world, not the distance covered: after {1, 2,
// -3}, a step of -1 along x returns {0, 2, -3}. A zero step reports the present position.
TEST_F(MoveCharacterTest, FreeMotionGoesTheWholeWayAndMovesTheCollider) {
    add_wall();
    const ColliderId player = add_player();
    EXPECT_TRUE(near(world.move_character(player, {1, 2, -3}), {1, 2, -3}, 1e-5f));
    EXPECT_TRUE(near(world.move_character(player, {-1, 0, 0}), {0, 2, -3}, 1e-5f));
    EXPECT_TRUE(near(world.move_character(player, {0, 0, 0}), {0, 2, -3}, 1e-5f));

    // The collider itself went there: rays find it at its new place.
    auto hit = world.raycast({0, 2, -10}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->owner, &player_owner);
    // The player is at z = -3 with radius 0.5, so a ray from z = -10 meets it after 7 - 0.5.
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
}

TEST_F(MoveCharacterTest, UnknownIdReturnsTheOrigin) {
    add_wall();
    EXPECT_EQ(world.move_character(12345, {1, 0, 0}), glm::vec3(0.0f));
    EXPECT_EQ(world.move_character(0, {1, 0, 0}), glm::vec3(0.0f));
}

struct WallCase {
    const char* name;
    ColliderShape character;
    float step;  // along +x, repeated until 20 m have been asked for
};

// Each shape has the same half width, so one resting place, x = 2.45, serves them all. The huge
// steps end far behind the wall, which is 0.1 thick, so checking for overlap only at the
// destination would miss it.
TEST_F(MoveCharacterTest, StopsAtAWallWithoutPassingThroughWhateverTheStep) {
    const WallCase cases[] = {
        {"capsule, small steps", capsule(kRadius, 2.0f), 0.05f},
        {"capsule, one metre steps", capsule(kRadius, 2.0f), 1.0f},
        {"capsule, one huge step", capsule(kRadius, 2.0f), 20.0f},
        {"capsule, a step far beyond the wall", capsule(kRadius, 2.0f), 1000.0f},
        {"sphere, small steps", sphere(kRadius), 0.05f},
        {"sphere, a step far beyond the wall", sphere(kRadius), 1000.0f},
        {"box, small steps", box(glm::vec3{kRadius}), 0.05f},
        {"box, a step far beyond the wall", box(glm::vec3{kRadius}), 1000.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld walled;
        walled.add(box({0.05f, 3.0f, 3.0f}), {3, 0, 0}, kUpright, "Wall", nullptr);
        const ColliderId player = walled.add(c.character, {0, 0, 0}, kUpright, "Player", nullptr);
        // A step of 0.05 gives 400 frames, while 1000 would round down to none, so at least one is
        // forced.
        const int frames = std::max(1, static_cast<int>(20.0f / c.step));
        glm::vec3 at{0.0f};
        for (int i = 0; i < frames; ++i) {
            at = walled.move_character(player, {c.step, 0, 0});
            // Tested on each frame, because a character that went in and was pushed back out later
            // would look right at the end.
            ASSERT_LE(at.x, kAtWall + 1e-4f) << "frame " << i;
        }
        EXPECT_NEAR(at.x, kAtWall, kRestGap);
        // The x part was checked above and is zeroed here, leaving sideways and vertical drift.
        EXPECT_TRUE(near({0, at.y, at.z}, {0, 0, 0}, kDrift));
    }
}

struct SlideCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 step;
    int frames;
};

// The wall may take away just the part of the step that points into it: {5, 0, 5} ends near x =
// 2.45 but with the full 5 along z. In the grazing case the player starts at 2.4 and would end at
// 2.48, 3 cm too far, yet must still cover its whole 100 along z.
TEST_F(MoveCharacterTest, SlidesAlongAWallWhenMovingDiagonally) {
    const SlideCase cases[] = {
        {"one step", {0, 0, 0}, {5, 0, 5}, 1},
        {"many small steps", {0, 0, 0}, {0.1f, 0, 0.1f}, 50},
        // Less than a thousandth of the step goes towards the wall, yet that is 8 cm of it.
        {"long step at a grazing angle from close by", {2.4f, 0, 0}, {0.08f, 0, 100}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld walled;
        walled.add(box({0.05f, 3.0f, 200.0f}), {3, 0, 0}, kUpright, "Wall", nullptr);
        const ColliderId player = walled.add(capsule(kRadius, 2.0f), c.start, kUpright, "Player", nullptr);
        glm::vec3 at{0.0f};
        for (int i = 0; i < c.frames; ++i) at = walled.move_character(player, c.step);
        EXPECT_LE(at.x, kAtWall + 1e-4f);
        EXPECT_NEAR(at.x, kAtWall, kRestGap);
        EXPECT_NEAR(at.y, 0.0f, kDrift);
        // Along the wall nothing is lost.
        EXPECT_NEAR(at.z, c.start.z + c.step.z * static_cast<float>(c.frames), kRestGap);
    }
}

// Tiny errors that pass in a single step could add up, so both limits are tested on each of 1500
// frames. The step presses into two surfaces at once, and neither contact may push the player
// through the other.
TEST_F(MoveCharacterTest, LongSlideAlongAWallNeverCreepsIntoIt) {
    add_wall();
    add(box({200.0f, 0.5f, 200.0f}), {0, -1.5f, 0}, "Floor");  // top face at y = -1, under the player's feet
    const ColliderId player = add_player();
    glm::vec3 at{0.0f};
    // Pressed into the wall and the floor at once, frame after frame.
    for (int i = 0; i < 1500; ++i) {
        at = world.move_character(player, {0.1f, -0.05f, 0.1f});
        ASSERT_LE(at.x, kAtWall + 1e-3f) << "frame " << i;
        ASSERT_GE(at.y, -1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(at.x, kAtWall, kRestGap);
    // The steps ask for 150 m along z, and at least 135 must be covered.
    EXPECT_GT(at.z, 0.9f * 150.0f);  // it kept sliding
}

TEST_F(MoveCharacterTest, StopsInACornerWithoutPassingThroughEitherWall) {
    add_wall();
    add(box({20.0f, 3.0f, 0.05f}), {0, 0, 3}, "Wall");  // a second wall across +z, face at z = 2.95
    const ColliderId player = add_player();
    // One step leans mostly on the first wall and the other on both equally. Over 40 frames even
    // the smaller part, 0.1, adds up to 4, enough to reach the second wall.
    for (const glm::vec3& step : {glm::vec3{0.3f, 0, 0.1f}, glm::vec3{5, 0, 5}}) {
        const glm::vec3 at = move_frames(player, step, 40);
        EXPECT_NEAR(at.x, kAtWall, kRestGap);
        EXPECT_NEAR(at.z, kAtWall, kRestGap);
        EXPECT_LE(at.x, kAtWall + 1e-4f);
        EXPECT_LE(at.z, kAtWall + 1e-4f);
        // Puts the player back so the next step starts in the open and not already in the corner.
        world.set_transform(player, {0, 0, 0}, kUpright);
    }
}

struct FloorCase {
    const char* name;
    float start_height;  // of the capsule's centre; 1 is resting exactly on the floor
    glm::vec3 step;
};

// Resting contact must not act as an obstacle: the seams between tiles may not catch the capsule,
// and the downward part of a step must vanish without slowing the level part. A hundred steps lead
// to x = 10 and z = 5, which is still on the tiles.
TEST_F(MoveCharacterTest, WalksAlongTheFloorWhileRestingOnIt) {
    const FloorCase cases[] = {
        {"touching the floor, walking level", 1.0f, {0.1f, 0, 0.05f}},
        {"touching the floor, pressed down each frame", 1.0f, {0.1f, -0.2f, 0.05f}},
        {"landed from above, pressed down each frame", 3.0f, {0.1f, -0.2f, 0.05f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld floor;
        // A floor of 1 m tiles with their tops at y = 0: walking crosses a seam every metre.
        for (int x = -2; x < 14; ++x)
            for (int z = -2; z < 8; ++z)
                floor.add(box({0.5f, 0.5f, 0.5f}), {x + 0.5f, -0.5f, z + 0.5f}, kUpright, "Floor", nullptr);
        // The capsule is 2 tall, so with the floor's top at y = 0 its centre rests at a height of
        // 1.
        const ColliderId player = floor.add(capsule(kRadius, 2.0f), {0, c.start_height, 0}, kUpright, "Player", nullptr);
        // A falling start lands first.
        glm::vec3 at = floor.move_character(player, {0, 1.0f - c.start_height, 0});
        for (int i = 0; i < 100; ++i) {
            const glm::vec3 before = at;
            at = floor.move_character(player, c.step);
            ASSERT_GE(at.y, 1.0f - 1e-3f) << "sank into the floor at frame " << i;
            ASSERT_LE(at.y, 1.0f + kRestGap) << "floated off the floor at frame " << i;
            // The expected change in height is 0 even for steps that press down by 0.2, as the
            // floor takes that part away.
            ASSERT_TRUE(near(at - before, {c.step.x, 0, c.step.z}, 0.02f)) << "held back at frame " << i;
        }
        EXPECT_NEAR(at.x, 10.0f, 0.05f);
        EXPECT_NEAR(at.z, 5.0f, 0.05f);
    }
}

TEST_F(MoveCharacterTest, DropsOntoTheFloorWithAHugeStep) {
    add(box({50.0f, 0.5f, 50.0f}), {0, -0.5f, 0}, "Floor");
    const ColliderId player = add_player(capsule(kRadius, 2.0f), {0, 5, 0});
    const glm::vec3 at = world.move_character(player, {0, -10000, 0});
    // No slack below 1 here, so ending even slightly inside the floor fails, however long the
    // fall.
    EXPECT_GE(at.y, 1.0f);
    EXPECT_NEAR(at.y, 1.0f, kRestGap);
}

TEST_F(MoveCharacterTest, StartingOverlappedCanMoveOut) {
    add_wall();
    add(box({50.0f, 0.5f, 50.0f}), {0, -10.5f, 0}, "Floor");  // top face at y = -10
    struct OverlapCase {
        const char* name;
        glm::vec3 start;
        glm::vec3 step;
    };
    const OverlapCase cases[] = {
        {"0.2 m into the wall, backing away", {kAtWall + 0.2f, 0, 0}, {-2, 0, 0}},
        {"centre inside the wall, backing away", {2.95f, 0, 0}, {-2, 0, 0}},
        {"0.2 m into the wall, stepping away along it", {kAtWall + 0.2f, 0, 0}, {-1, 0, 1}},
        {"sunk into the floor, climbing out", {0, -9.3f, 0}, {0, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ColliderId player = add_player(capsule(kRadius, 2.0f), c.start);
        EXPECT_TRUE(near(world.move_character(player, c.step), c.start + c.step, 1e-4f));
        // The cases share one world, and a player left behind would stand in the way of the next.
        world.remove(player);
    }

    // Pushing further in does not sink it deeper.
    const glm::vec3 start{kAtWall + 0.2f, 0, 0};
    const ColliderId player = add_player(capsule(kRadius, 2.0f), start);
    // Only an upper limit: the player may stay at 2.65 or be pushed back out, but not go deeper.
    EXPECT_LE(world.move_character(player, {5, 0, 0}).x, start.x + 1e-4f);
}

TEST_F(MoveCharacterTest, DisabledColliderDoesNotBlock) {
    const ColliderId wall = add_wall();
    const ColliderId player = add_player();
    world.set_enabled(wall, false);
    EXPECT_TRUE(near(world.move_character(player, {5, 0, 0}), {5, 0, 0}, 1e-5f));

    // The first move ended beyond the wall. Without going back to the origin, the second would
    // head away from the wall and never meet it.
    world.set_transform(player, {0, 0, 0}, kUpright);
    world.set_enabled(wall, true);
    EXPECT_NEAR(world.move_character(player, {5, 0, 0}).x, kAtWall, kRestGap);
}

TEST_F(MoveCharacterTest, OtherCharactersBlockTooAndKeepTheirPlace) {
    const ColliderId player = add_player();
    const ColliderId zombie = add(capsule(kRadius, 2.0f), {3, 0, 0}, "uzAIZombie");
    const glm::vec3 at = world.move_character(player, {10, 0, 0});
    // Two capsules touch when their centres are two radii apart, so the player stops at 3 - 1 = 2.
    EXPECT_NEAR(at.x, 3.0f - 2 * kRadius, kRestGap);
    EXPECT_LE(at.x, 3.0f - 2 * kRadius + 1e-4f);

    auto hit = world.raycast({10, 0, 0}, -kRight, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, zombie);
    // From x = 10 the other capsule's far side should still be at 3.5, which is 6.5 away. A
    // smaller distance would mean the player had shoved it along.
    EXPECT_NEAR(hit->distance, 10.0f - 3.0f - kRadius, 1e-3f);
}

}  // namespace
}  // namespace tharvos
