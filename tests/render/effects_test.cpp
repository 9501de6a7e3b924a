// The fight's short-lived things as the renderer draws them: sparks that fly off the face a
// round met and fall, tracers that run from the muzzle to the end of the round's way, a blast's
// flash, fireball and smoke, the grenades in flight; each gone when its time is up, and never
// more of them than the list holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/effects.hpp"

namespace tharvos {
namespace {


// Drives a single effects list with invented clock times and checks the mesh instances it yields
// at each. A test starts effects with their position and start time, then asks for one moment
// after another; the instances come back sorted by mesh kind, so boxes stand for sparks and
// tracers, spheres for flashes, fire, smoke and grenades. Gathering also forgets what has run out,
// so the moments asked for in a test never go backwards, and the particle count is read after a
// gather that should have emptied the list.
std::size_t count(const InstanceLists& lists, MeshKind kind) { return lists[static_cast<std::size_t>(kind)].size(); }
std::size_t total(const InstanceLists& lists) {
    std::size_t n = 0;
    for (const auto& list : lists) n += list.size();
    return n;
}
// The fourth column of a model matrix is its translation, which is the middle of the drawn mesh.
Vec3 where(const MeshInstance& instance) { return Vec3(instance.model[3]); }

class EffectsTest : public ::testing::Test {
protected:
    // Starts from empty lists on each call, so instances of one moment are never counted with
    // those of another.
    InstanceLists at(double now) {
        InstanceLists lists;
        effects.gather(now, lists);
        return lists;
    }
    Effects effects;
};

TEST_F(EffectsTest, SparksFlyOffTheFaceTheRoundMetAndFall) {
    const Vec3 wall{0, 1, 5}, facing{0, 0, -1};  // a wall's face turned towards the shooter
    effects.impact(wall, facing, 10.0);
    const InstanceLists now = at(10.0);
    EXPECT_EQ(count(now, MeshKind::Box), static_cast<std::size_t>(Effects::kSparksPerImpact));
    EXPECT_EQ(count(now, MeshKind::Sphere), 1u) << "the flash where it landed";
    const InstanceLists soon = at(10.1);
    float height_soon = 0.0f;
    for (const MeshInstance& spark : soon[static_cast<std::size_t>(MeshKind::Box)]) {
        EXPECT_LT(where(spark).z, wall.z) << "off the face, back towards the shooter";
        EXPECT_EQ(spark.glow, 1.0f);
        height_soon += where(spark).y;
    }
    const InstanceLists later = at(10.14);
    float height_later = 0.0f;
    for (const MeshInstance& spark : later[static_cast<std::size_t>(MeshKind::Box)]) height_later += where(spark).y;
    EXPECT_EQ(count(later, MeshKind::Sphere), 0u) << "the flash is a moment";
    // Mean heights, not sums, are compared, since sparks that die between the two moments would
    // otherwise pass for a fall.
    EXPECT_LT(height_later / count(later, MeshKind::Box), height_soon / count(soon, MeshKind::Box) + 0.2f);
    EXPECT_EQ(total(at(10.5)), 0u) << "all gone";
    EXPECT_EQ(effects.particle_count(), 0u) << "and forgotten";
}

TEST_F(EffectsTest, ATracerRunsFromTheMuzzleToTheEndOfTheRound) {
    const Vec3 muzzle{0, 1.5f, 0}, end{0, 1.5f, 64};
    effects.tracer(muzzle, end, 0.0);
    // The round's way is 64 long, so dividing by the speed gives the moment its tracer should be
    // gone.
    const double life = 64.0 / Effects::kTracerSpeed;
    float last_z = -1.0f;
    for (const double t : {0.0, life * 0.3, life * 0.6, life * 0.95}) {
        SCOPED_TRACE(t);
        const InstanceLists lists = at(t);
        ASSERT_EQ(count(lists, MeshKind::Box), 1u);
        const MeshInstance& streak = lists[0][0];
        EXPECT_GT(where(streak).z, last_z) << "on its way";
        // The position is the streak's middle, so half its length is added to reach the leading
        // tip.
        EXPECT_LE(where(streak).z + Effects::kTracerLength * 0.5f, end.z + 1e-3f) << "never past the end";
        // The third column is the mesh's z axis after scaling; on a unit-sized box its length is
        // the streak's.
        EXPECT_NEAR(glm::length(Vec3(streak.model[2])), Effects::kTracerLength, 1e-3f);
        last_z = where(streak).z;
    }
    EXPECT_EQ(total(at(life + 0.01)), 0u);
    effects.tracer(muzzle, muzzle, 1.0);
    EXPECT_EQ(effects.particle_count(), 0u) << "a round that went nowhere has no tracer";
}

TEST_F(EffectsTest, ABlastFlashesSwellsIntoAFireballAndLeavesSmoke) {
    const Vec3 blast{2, 0.2f, 3};
    effects.blast(blast, 6.0f, 0.0);
    // Sorts a moment's spheres by glow: returns the width of the widest glowing one, and how many
    // do not glow and so count as smoke.
    const auto fireball = [&](double t) {
        const InstanceLists lists = at(t);
        float biggest = 0.0f;
        std::size_t smoke = 0;
        for (const MeshInstance& ball : lists[static_cast<std::size_t>(MeshKind::Sphere)]) {
            if (ball.glow > 0.0f) biggest = std::max(biggest, glm::length(Vec3(ball.model[0])));
            else ++smoke;
        }
        return std::pair{biggest, smoke};
    };
    EXPECT_GT(fireball(0.0).first, 2.0f) << "the flash";
    const auto [early, early_smoke] = fireball(0.1);
    const auto [swollen, smoke] = fireball(0.2);
    EXPECT_GT(swollen, early) << "the fireball swells";
    EXPECT_GT(smoke, 0u) << "smoke, lit like the world";
    // Exactly zero is the starting value of the search, so this holds only when no sphere glows
    // any more.
    EXPECT_EQ(fireball(0.6).first, 0.0f) << "the fire is out";
    EXPECT_EQ(total(at(Effects::kBlastSeconds + 0.01)), 0u);
}

// Grenades are added without a time, so no clock removes them: they stay through a jump to 100
// seconds until cleared.
TEST_F(EffectsTest, GrenadesInFlightAreShownWhereTheyAre) {
    effects.add_grenade({1, 2, 3});
    effects.add_grenade({4, 5, 6});
    const InstanceLists lists = at(0.0);
    ASSERT_EQ(count(lists, MeshKind::Sphere), 2u);
    EXPECT_EQ(where(lists[static_cast<std::size_t>(MeshKind::Sphere)][1]), (Vec3{4, 5, 6}));
    EXPECT_EQ(count(at(100.0), MeshKind::Sphere), 2u) << "until the thrower says otherwise";
    effects.clear_grenades();
    EXPECT_EQ(total(at(100.0)), 0u);
}

TEST_F(EffectsTest, ALongFightNeverGrowsTheListPastItsRoom) {
    // All impacts share one time and nothing is gathered in between, so none can expire to make
    // room; only the cap holds the count down.
    for (int i = 0; i < 1000; ++i) effects.impact({0, 0, 0}, {0, 1, 0}, 0.0);
    EXPECT_EQ(effects.particle_count(), Effects::kMostParticles);
    effects.clear();
    EXPECT_EQ(effects.particle_count(), 0u);
}

}  // namespace
}  // namespace tharvos
