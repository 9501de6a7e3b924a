// Which instances the sun's shadows can reach, seen from the sun: what a caster stands between
// and the sun, within the filter's margin of its outline; and over a slab, which parts of its
// face the patches cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/shadow_pass.hpp"
#include "engine/render/shadow_receivers.hpp"

namespace tharvos {
namespace {

constexpr float kMargin = 0.5f;

MeshInstance box(Vec3 at, Vec3 size) { return {glm::scale(glm::translate(glm::mat4(1.0f), at), size), {1, 1, 1, 1}, 0.0f}; }

ShadowReceivers receivers_of(const std::vector<MeshInstance>& casters, Vec3 toward_sun) {
    InstanceLists lists;
    for (const MeshInstance& caster : casters) lists[static_cast<std::size_t>(MeshKind::Box)].push_back(caster);
    const SunView sun = fit_sun_view(toward_sun, Vec3{0.0f}, Vec3{0.0f, 0.0f, 1.0f}, 60.0f, 512);
    ShadowReceivers receivers;
    receivers.cast_by(lists, sun.view, toward_sun, kMargin);
    return receivers;
}

struct ReceiverCase {
    const char* what;
    Vec3 toward_sun;
    MeshInstance caster, receiver;
    bool shaded;
};

const Vec3 kOverhead{0.0f, 1.0f, 0.0f};
const Vec3 kFromEast = glm::normalize(Vec3{1.0f, 1.0f, 0.0f});  // shadows fall towards -x, as far as they are high
const MeshInstance kCrateUp = box({0, 3, 0}, Vec3{1.0f});

const ReceiverCase kReceivers[] = {
    {"under a caster, the sun overhead", kOverhead, kCrateUp, box({0, 0.5f, 0}, Vec3{1.0f}), true},
    {"beside it", kOverhead, kCrateUp, box({3, 0.5f, 0}, Vec3{1.0f}), false},
    {"over a caster that is farther from the sun", kOverhead, box({0, 0.5f, 0}, Vec3{1.0f}), kCrateUp, false},
    {"a caster's gap away, inside the margin", kOverhead, kCrateUp, box({1.0f + kMargin - 0.05f, 0.5f, 0}, Vec3{1.0f}), true},
    {"a caster's gap away, past the margin", kOverhead, kCrateUp, box({1.0f + kMargin + 0.05f, 0.5f, 0}, Vec3{1.0f}), false},
    {"itself the only caster", kOverhead, kCrateUp, kCrateUp, false},
    {"where the low sun throws the caster's shadow", kFromEast, kCrateUp, box({-2.5f, 0.5f, 0}, Vec3{1.0f}), true},
    {"where the caster stands, the sun low", kFromEast, kCrateUp, box({2.5f, 0.5f, 0}, Vec3{1.0f}), false},
    {"a wall long across the sun's view", kFromEast, box({0, 1, 0}, {1, 2, 30}), box({-1.5f, 0.5f, 12}, Vec3{1.0f}), true},
};

TEST(ShadowReceivers, AreThoseACasterStandsBetweenAndTheSun) {
    for (const ReceiverCase& c : kReceivers) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(receivers_of({c.caster}, c.toward_sun).may_be_shaded(c.receiver), c.shaded);
    }
}

TEST(ShadowReceivers, NothingIsShadedWithoutCasters) {
    EXPECT_FALSE(receivers_of({}, kOverhead).may_be_shaded(box({0, 0, 0}, Vec3{1.0f})));
}

// Whether some patch lies over `point` of the slab's top (y = 0), facing up.
bool covered(const std::vector<MeshInstance>& patches, Vec3 point) {
    return std::any_of(patches.begin(), patches.end(), [point](const MeshInstance& patch) {
        const Vec3 local(glm::inverse(patch.model) * glm::vec4(point, 1.0f));
        const Vec3 up = glm::normalize(glm::mat3(patch.model) * Vec3{0, 1, 0});
        return std::abs(local.y) < 1e-3f && std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f && up.y > 0.999f;
    });
}

struct PatchCase {
    const char* what;
    Vec3 toward_sun;
    Vec3 point;  // on the slab's top
    bool covered;
};

// A post 4 m high and 0.4 m wide stands on a 60 m slab, its side 5 cm short of a line of the
// slab's grid of 1 m cells (x = 1).
const Vec3 kPost{0.75f, 2.0f, 0.0f};
const PatchCase kPatches[] = {
    {"at the post's foot, the sun overhead", kOverhead, {0.9f, 0, 0}, true},
    {"the next cell, within the margin of the post", kOverhead, {1.3f, 0, 0.3f}, true},
    {"the cell after, past the margin", kOverhead, {2.3f, 0, 0.3f}, false},
    {"well away from it", kOverhead, {6.0f, 0, 6.0f}, false},
    {"at the end of its shadow under a low sun", kFromEast, {-3.1f, 0, 0}, true},
    {"where no shadow falls, on the sun's side", kFromEast, {4.0f, 0, 0}, false},
    {"beside its shadow", kFromEast, {-3.0f, 0, 5.0f}, false},
};

TEST(ShadowReceivers, PatchTheSlabWhereShadowsFall) {
    const MeshInstance slab = box({0, -0.5f, 0}, {60, 1, 60});
    for (const PatchCase& c : kPatches) {
        SCOPED_TRACE(c.what);
        const ShadowReceivers receivers = receivers_of({box(kPost, {0.4f, 4, 0.4f})}, c.toward_sun);
        InstanceLists visible;
        visible[static_cast<std::size_t>(MeshKind::Box)].push_back(slab);
        ReceiverLists lists;
        receivers.sort(visible, false, lists);
        EXPECT_EQ(lists.ground[static_cast<std::size_t>(MeshKind::Box)].size(), 1u) << "the slab drawn whole";
        EXPECT_EQ(covered(lists.patches, c.point), c.covered);
        for (const MeshInstance& patch : lists.patches) EXPECT_EQ(patch.color, slab.color);
        receivers.sort(visible, true, lists);
        EXPECT_EQ(lists.split[static_cast<std::size_t>(MeshKind::Box)].size(), 1u) << "every face shaded";
        EXPECT_TRUE(lists.patches.empty());
    }
}

// A post standing off the slab's edge, the sun behind it: its shadow falls on the slab's side
// and on over its top. The patches stop at the edges, and the side gets its own.
TEST(ShadowReceivers, PatchesStayOnTheSlabsFaces) {
    const MeshInstance slab = box({0, -0.5f, 0}, {30, 1, 30});
    const ShadowReceivers receivers = receivers_of({box({-16.0f, 2, 0}, {0.4f, 4, 0.4f})}, glm::normalize(Vec3{-1, 1, 0}));
    InstanceLists visible;
    visible[static_cast<std::size_t>(MeshKind::Box)].push_back(slab);
    ReceiverLists lists;
    receivers.sort(visible, false, lists);
    ASSERT_FALSE(lists.patches.empty());
    bool side = false;
    for (const MeshInstance& patch : lists.patches) {
        const glm::mat4 local = glm::inverse(slab.model) * patch.model;
        for (const float x : {-0.5f, 0.5f})
            for (const float z : {-0.5f, 0.5f}) {
                const Vec3 corner(local * glm::vec4(x, 0, z, 1));
                EXPECT_LE(glm::max(glm::abs(corner.x), glm::max(glm::abs(corner.y), glm::abs(corner.z))), 0.5f + 1e-5f);
            }
        side = side || glm::normalize(glm::mat3(patch.model) * Vec3{0, 1, 0}).x < -0.999f;
    }
    EXPECT_TRUE(side) << "the slab's side facing the sun";
}

}  // namespace
}  // namespace tharvos
