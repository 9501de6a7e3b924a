#pragma once
// Where a ray meets one collider's shape, worked out exactly for each kind. The shape sits at
// the origin in its own axes; the ray is in those axes too, with a unit direction. Only a hit
// from outside within [0, reach] counts: a ray that starts inside a shape never meets it.
#include <optional>

#include <glm/vec3.hpp>

namespace tharvos {

struct ShapeHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};  // outward, unit length
};

std::optional<ShapeHit> ray_box(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& half_extents,
                                float reach);
std::optional<ShapeHit> ray_sphere(const glm::vec3& origin, const glm::vec3& direction, float radius, float reach);
// A capsule along y, its cap centres at ±half_length.
std::optional<ShapeHit> ray_capsule(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                    float half_length, float reach);

}  // namespace tharvos
