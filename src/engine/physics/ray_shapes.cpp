#include "engine/physics/ray_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace tharvos {

namespace {

// A direction component this small runs parallel to that pair of faces.
constexpr float kParallel = 1e-12f;

}  // namespace

std::optional<ShapeHit> ray_box(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& half_extents,
                                float reach) {
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enter_axis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis], d = direction[axis], h = half_extents[axis];
        if (std::abs(d) < kParallel) {
            if (std::abs(o) > h) return std::nullopt;
            continue;
        }
        const float near_face = (d > 0.0f ? -h : h), far_face = -near_face;
        const float t_near = (near_face - o) / d, t_far = (far_face - o) / d;
        if (t_near > enter) {
            enter = t_near;
            enter_axis = axis;
        }
        leave = std::min(leave, t_far);
    }
    if (enter_axis < 0 || enter < 0.0f || enter > leave || enter > reach) return std::nullopt;
    ShapeHit hit;
    hit.distance = enter;
    hit.normal[enter_axis] = direction[enter_axis] > 0.0f ? -1.0f : 1.0f;
    return hit;
}

std::optional<ShapeHit> ray_sphere(const glm::vec3& origin, const glm::vec3& direction, float radius, float reach) {
    if (glm::dot(origin, origin) < radius * radius) return std::nullopt;  // inside
    // From the ray's nearest approach to the centre rather than the quadratic's terms, which
    // cancel each other out for a far ray at a small sphere.
    const float along = -glm::dot(origin, direction);
    const glm::vec3 closest = origin + direction * along;
    const float half_chord2 = radius * radius - glm::dot(closest, closest);
    if (half_chord2 < 0.0f) return std::nullopt;
    const float distance = along - std::sqrt(half_chord2);
    if (distance < 0.0f || distance > reach) return std::nullopt;
    return ShapeHit{distance, glm::normalize(origin + direction * distance)};
}

std::optional<ShapeHit> ray_capsule(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                    float half_length, float reach) {
    const glm::vec3 axis_point{0.0f, std::clamp(origin.y, -half_length, half_length), 0.0f};
    const glm::vec3 from_axis = origin - axis_point;
    if (glm::dot(from_axis, from_axis) < radius * radius) return std::nullopt;  // inside
    // The capsule is its side and two end balls; from outside, the first of them met is the
    // capsule's surface.
    std::optional<ShapeHit> best;
    const auto keep = [&best](std::optional<ShapeHit> hit) {
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    for (const float end : {-half_length, half_length})
        keep(ray_sphere(origin - glm::vec3{0.0f, end, 0.0f}, direction, radius, reach));
    const float flat2 = direction.x * direction.x + direction.z * direction.z;
    if (flat2 > kParallel) {
        // The side, seen from above: a circle, met from the nearest approach as for a ball.
        const float along = -(origin.x * direction.x + origin.z * direction.z) / flat2;
        const float cx = origin.x + direction.x * along, cz = origin.z + direction.z * along;
        const float half_chord2 = (radius * radius - (cx * cx + cz * cz)) / flat2;
        if (half_chord2 >= 0.0f) {
            const float distance = along - std::sqrt(half_chord2);
            const glm::vec3 point = origin + direction * distance;
            if (distance >= 0.0f && distance <= reach && std::abs(point.y) <= half_length)
                keep(ShapeHit{distance, glm::normalize(glm::vec3{point.x, 0.0f, point.z})});
        }
    }
    return best;
}

}  // namespace tharvos
