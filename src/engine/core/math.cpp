#include "engine/core/math.hpp"

#include <cmath>

namespace tharvos {

namespace {
float wrap_degrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 359.9995f) a = 0.0f;
    return a;
}
}  // namespace

Vec3 to_euler_degrees(const Quat& q) {
    // Rotation matrix of R = Ry * Rx * Rz; read x from m[2][1], then y and z around it.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put the whole turn into y
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)), wrap_degrees(glm::degrees(z))};
}

}  // namespace tharvos
