// The low-poly meshes: closed, inside their unit box, with every face turned outwards, so the
// back-face culling and the light see the side a player sees.
#include <gtest/gtest.h>

#include "engine/render/mesh.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

using testing::PrintTo;

struct MeshCase {
    const char* what;
    MeshKind kind;
    std::size_t min_triangles;
};

const MeshCase kMeshes[] = {
    {"box", MeshKind::Box, 12},
    {"cylinder", MeshKind::Cylinder, 36},
    {"sphere", MeshKind::Sphere, 60},
    {"plane", MeshKind::Plane, 2},
};

class Meshes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(Meshes, AreUnitSizedAndFaceOutwards) {
    const MeshCase& c = GetParam();
    const Mesh mesh = make_mesh(c.kind);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_GE(mesh.indices.size() / 3, c.min_triangles);
    Vec3 lo{1e9f}, hi{-1e9f};
    for (const MeshVertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, 1.0f, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, c.kind == MeshKind::Plane ? 0.0f : 1.0f, 1e-4f);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(std::max({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}), mesh.vertices.size());
        const Vec3 a = mesh.vertices[mesh.indices[i]].position;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3 d = mesh.vertices[mesh.indices[i + 2]].position;
        const Vec3 winding = glm::cross(b - a, d - a);
        if (glm::length(winding) < 1e-7f) continue;  // a sliver at a pole
        // Counter-clockwise seen from outside: the winding points away from the centre, and
        // the stored normal agrees with it.
        const Vec3 centre = (a + b + d) / 3.0f;
        const Vec3 outwards = c.kind == MeshKind::Plane ? Vec3{0.0f, 1.0f, 0.0f} : centre;
        EXPECT_GT(glm::dot(winding, outwards), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(mesh.vertices[mesh.indices[i]].normal, glm::normalize(winding)), 0.99f) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Meshes, ::testing::ValuesIn(kMeshes));

}  // namespace

}  // namespace tharvos
