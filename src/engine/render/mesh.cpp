/*
 * Builds the unit shapes out of flat polygons. Each shape function lists the corners of its faces
 * and add_face turns them into vertices, a shared normal and fan triangles. The order of the
 * corners decides both the normal and the winding, so it must run counter-clockwise seen from
 * outside.
 */
#include "engine/render/mesh.hpp"

#include <cmath>
#include <numbers>

namespace tharvos {

namespace {

constexpr int kRoundSegments = 12;  // around a cylinder or a sphere
constexpr int kSphereRings = 6;

// One flat face: a triangle fan over `corners`, all with the face's normal.
void add_face(Mesh& mesh, std::initializer_list<Vec3> corners) {
    // Indices count from the vertices already in the mesh and must fit 16 bits; the sphere, the
    // largest shape here, has 264 vertices.
    const auto base = static_cast<uint16_t>(mesh.vertices.size());
    const Vec3* c = corners.begin();
    // The first three corners must span a real triangle: if two coincide, the cross product is
    // zero and normalizing it gives no usable normal.
    const Vec3 normal = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
    for (const Vec3& corner : corners) mesh.vertices.push_back({corner, normal});
    // Four corners give the triangles 0-1-2 and 0-2-3, so a face must be convex and flat.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        mesh.indices.insert(mesh.indices.end(), {base, static_cast<uint16_t>(base + i), static_cast<uint16_t>(base + i + 1)});
}

Mesh box() {
    Mesh mesh;
    const float h = 0.5f;
    add_face(mesh, {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}});      // +z
    add_face(mesh, {{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}});  // -z
    add_face(mesh, {{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}});      // +x
    add_face(mesh, {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}});  // -x
    add_face(mesh, {{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}});      // +y
    add_face(mesh, {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}});  // -y
    return mesh;
}

// Angles start at +z and turn towards +x: segment 3 of 12 is a quarter turn, at (radius, y, 0).
Vec3 around(int segment, float radius, float y) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / kRoundSegments;
    return {radius * std::sin(angle), y, radius * std::cos(angle)};
}

Mesh cylinder() {
    Mesh mesh;
    for (int s = 0; s < kRoundSegments; ++s) {
        const Vec3 b0 = around(s, 0.5f, -0.5f), b1 = around(s + 1, 0.5f, -0.5f);
        const Vec3 t0 = around(s, 0.5f, 0.5f), t1 = around(s + 1, 0.5f, 0.5f);
        add_face(mesh, {b0, b1, t1, t0});
        add_face(mesh, {{0.0f, 0.5f, 0.0f}, t0, t1});
        // The rim runs backwards compared with the top cap, which turns this normal to -y.
        add_face(mesh, {{0.0f, -0.5f, 0.0f}, b1, b0});
    }
    return mesh;
}

Mesh sphere() {
    Mesh mesh;
    // Ring 0 is the top pole, ring 3 the equator with radius 0.5, and ring 6 the bottom pole.
    const auto ring = [](int r) {
        const float angle = std::numbers::pi_v<float> * static_cast<float>(r) / kSphereRings;
        return std::pair{0.5f * std::sin(angle), 0.5f * std::cos(angle)};  // radius, height
    };
    for (int r = 0; r < kSphereRings; ++r) {
        const auto [r0, y0] = ring(r);
        const auto [r1, y1] = ring(r + 1);
        for (int s = 0; s < kRoundSegments; ++s) {
            const Vec3 a = around(s, r0, y0), b = around(s + 1, r0, y0);
            const Vec3 c = around(s + 1, r1, y1), d = around(s, r1, y1);
            // At a pole one edge of the quad shrinks to a point, so a triangle takes its place. In
            // the last band c and d meet, and a normal taken from a, d and c would be meaningless.
            if (r == 0) add_face(mesh, {a, d, c});
            else if (r == kSphereRings - 1) add_face(mesh, {a, d, b});
            else add_face(mesh, {a, d, c, b});
        }
    }
    return mesh;
}

Mesh plane() {
    Mesh mesh;
    add_face(mesh, {{-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, -0.5f}});
    return mesh;
}

}  // namespace

Mesh make_mesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box: return box();
        case MeshKind::Cylinder: return cylinder();
        case MeshKind::Sphere: return sphere();
        case MeshKind::Plane: return plane();
    }
    return {};
}

}  // namespace tharvos
