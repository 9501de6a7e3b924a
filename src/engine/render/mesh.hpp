#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace tharvos {

// The low-poly shapes the world is drawn with, each of unit size centred on the origin: a box
// 1 m a side, a cylinder and a sphere 1 m across and (the cylinder) 1 m tall along y, a plane
// 1 m square facing up. Flat-shaded: every face has its own vertices, so the light shows
// the facets.
enum class MeshKind : uint8_t { Box, Cylinder, Sphere, Plane };
inline constexpr std::size_t kMeshKinds = 4;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles, counter-clockwise seen from outside
};

Mesh make_mesh(MeshKind kind);

}  // namespace tharvos
