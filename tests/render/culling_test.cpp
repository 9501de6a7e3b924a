// What each pass draws: the camera what lies inside its view up to the draw distance, the sun
// what casts a shadow inside its box; and the camera's in which order, near things first.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/culling.hpp"

namespace tharvos {
namespace {


struct CullCase {
    const char* what;
    Vec3 at;
    Vec3 size;
    float glow;
    bool camera_sees;
    bool sun_draws;
};

// The camera at the origin looks down -z with a 100 m draw distance; the sun's box is the
// same volume, so only what casts differs between the two.
const CullCase kCases[] = {
    {"a crate ahead", {0, 0, -10}, {1, 1, 1}, 0.0f, true, true},
    {"a crate behind", {0, 0, 10}, {1, 1, 1}, 0.0f, false, false},
    {"a crate past the draw distance", {0, 0, -103}, {1, 1, 1}, 0.0f, false, false},
    {"a crate just inside it, its corner over the line", {0, 0, -100.3f}, {1, 1, 1}, 0.0f, true, true},
    {"a crate far to the side", {80, 0, -10}, {1, 1, 1}, 0.0f, false, false},
    {"a long wall whose middle is behind but whose end is ahead", {0, 0, 5}, {1, 3, 40}, 0.0f, true, true},
    {"a spark ahead", {0, 0, -5}, {0.05f, 0.05f, 0.05f}, 1.0f, true, false},
    {"the ground's slab", {0, -0.5f, -30}, {60, 1, 60}, 0.0f, true, false},
    {"a tall slab standing", {0, 0, -30}, {60, 30, 1}, 0.0f, true, true},
    {"a thin roof too narrow to be ground", {0, 4, -30}, {10, 0.3f, 10}, 0.0f, true, true},
};

TEST(Culling, EachPassDrawsWhatItSees) {
    const glm::mat4 view_projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f, 100.0f);
    for (const CullCase& c : kCases) {
        SCOPED_TRACE(c.what);
        InstanceLists lists, out;
        lists[0].push_back({glm::scale(glm::translate(glm::mat4(1.0f), c.at), c.size), {1, 1, 1, 1}, c.glow});
        cull(lists, view_projection, Viewer::Camera, out);
        EXPECT_EQ(out[0].size(), c.camera_sees ? 1u : 0u) << "camera";
        cull(lists, view_projection, Viewer::Sun, out);
        EXPECT_EQ(out[0].size(), c.sun_draws ? 1u : 0u) << "sun";
    }
}

TEST(Culling, KeepsEachMeshsListApartAndEmptiesWhatWasThere) {
    const glm::mat4 view_projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.05f, 100.0f);
    InstanceLists lists, out;
    out[2].push_back({});  // left over from the last frame
    lists[1].push_back({glm::translate(glm::mat4(1.0f), Vec3{0, 0, -5}), {1, 0, 0, 1}, 0.0f});
    lists[3].push_back({glm::translate(glm::mat4(1.0f), Vec3{0, 0, 5}), {0, 1, 0, 1}, 0.0f});
    cull(lists, view_projection, Viewer::Camera, out);
    EXPECT_EQ(out[1].size(), 1u);
    EXPECT_EQ(out[1][0].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(out[2].empty());
    EXPECT_TRUE(out[3].empty());
}

// Near small things come before what they stand in front of: the ground's slab, though its
// middle is nearer than the far crate, and the long wall reach furthest.
TEST(Culling, NearThingsAreDrawnFirstAndTheGroundAndLongWallsLast) {
    const struct {
        const char* what;
        Vec3 at;
        Vec3 size;
    } kThings[] = {
        {"the ground's slab", {0, -0.5f, -20}, {60, 1, 60}},
        {"a far crate", {0, 0, -30}, {1, 1, 1}},
        {"a long wall", {0, 0, -20}, {40, 3, 1}},
        {"a near crate", {0, 0, -10}, {1, 1, 1}},
    };
    InstanceLists lists;
    for (std::size_t i = 0; i < std::size(kThings); ++i)
        lists[0].push_back({glm::scale(glm::translate(glm::mat4(1.0f), kThings[i].at), kThings[i].size),
                            {static_cast<float>(i), 0, 0, 1}, 0.0f});
    near_first(lists, Vec3{0.0f});
    std::vector<std::string> order;
    for (const MeshInstance& instance : lists[0]) order.push_back(kThings[static_cast<std::size_t>(instance.color.r)].what);
    EXPECT_EQ(order, (std::vector<std::string>{"a near crate", "a far crate", "a long wall", "the ground's slab"}));
}

struct GroundCase {
    const char* what;
    MeshKind mesh;
    Vec3 at;
    Vec3 size;
    float pitch_degrees;  // the camera's look, up from level
    float low, high;      // where the hidden rows end, clip space from the bottom
};

// The camera stands 1.7 m above the ground at the origin, looking down -z, 250 m deep: level, a
// ground reaching past the far plane hides the screen up to where the far plane cuts it, just
// under the middle; a ground ending 10 m ahead hides it up to its edge's row.
const GroundCase kGrounds[] = {
    {"a ground past the far plane, looking level", MeshKind::Box, {0, -0.5f, 0}, {800, 1, 800}, 0.0f, -0.0125f, -0.011f},
    {"the same ground as a plane", MeshKind::Plane, {0, 0, 0}, {800, 1, 800}, 0.0f, -0.0125f, -0.011f},
    {"a ground ending 10 m ahead", MeshKind::Box, {0, -0.5f, 40}, {800, 1, 100}, 0.0f, -0.296f, -0.293f},
    {"a ground past the far plane, looking down", MeshKind::Box, {0, -0.5f, 0}, {800, 1, 800}, -40.0f, 1.0f, 1.0f},
    {"looking up at the sky", MeshKind::Box, {0, -0.5f, 0}, {800, 1, 800}, 45.0f, -1.0f, -1.0f},
    {"a roof the camera looks up at from under it", MeshKind::Box, {0, 3.0f, 0}, {800, 1, 800}, 60.0f, -1.0f, -1.0f},
    {"a plane squashed flat that the camera looks up at", MeshKind::Plane, {0, 3.0f, 0}, {800, 0, 800}, 60.0f, -1.0f, -1.0f},
    {"a square ahead, too narrow to reach the screen's corners", MeshKind::Box, {0, -0.5f, -20}, {25, 1, 25}, -20.0f, -1.0f, -1.0f},
    {"a ground ending 2 m to the right, short of the screen's right corner", MeshKind::Box, {-398, -0.5f, 0}, {800, 1, 800}, 0.0f, -1.0f, -1.0f},
    {"a tall wall is no ground", MeshKind::Box, {0, 0, -5}, {800, 40, 1}, 0.0f, -1.0f, -1.0f},
};

TEST(Culling, TheGroundHidesTheScreenBelowItsFarEdge) {
    const Vec3 eye{0.0f, 1.7f, 0.0f};
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.05f, 250.0f);
    for (const GroundCase& c : kGrounds) {
        SCOPED_TRACE(c.what);
        const float pitch = glm::radians(c.pitch_degrees);
        const glm::mat4 view = glm::lookAt(eye, eye + Vec3{0.0f, std::sin(pitch), -std::cos(pitch)}, Vec3{0, 1, 0});
        InstanceLists visible;
        visible[static_cast<std::size_t>(c.mesh)].push_back(
            {glm::scale(glm::translate(glm::mat4(1.0f), c.at), c.size), {1, 1, 1, 1}, 0.0f});
        const float hidden = ground_hides_below(visible, projection * view, eye);
        EXPECT_GE(hidden, c.low);
        EXPECT_LE(hidden, c.high);
    }
}

}  // namespace
}  // namespace tharvos
