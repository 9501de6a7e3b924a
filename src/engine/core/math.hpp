#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace tharvos {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// Euler angles in degrees, applied z first, then x, then y: the order the scenes are authored in.
inline Quat euler_degrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, Vec3{0, 1, 0}) * glm::angleAxis(r.x, Vec3{1, 0, 0}) *
           glm::angleAxis(r.z, Vec3{0, 0, 1});
}

}  // namespace tharvos
