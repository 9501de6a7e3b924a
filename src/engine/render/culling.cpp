#include "engine/render/culling.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tharvos {

namespace {

// The sides of the view's volume as planes whose normals point inwards, from the rows of the
// matrix (a point is inside when its clip position has -w <= x, y, z <= w).
std::array<glm::vec4, 6> sides(const glm::mat4& m) {
    const auto row = [&m](int i) { return glm::vec4{m[0][i], m[1][i], m[2][i], m[3][i]}; };
    std::array<glm::vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                    row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    return planes;
}

// The unit meshes fit in a cube 1 m a side, which their model matrix stretches: the radius of
// the sphere around it.
float bounding_radius(const glm::mat4& model) {
    return 0.5f * std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
}

bool meets(const std::array<glm::vec4, 6>& planes, const glm::mat4& model) {
    const glm::vec3 centre(model[3]);
    const float radius = bounding_radius(model);
    for (const glm::vec4& plane : planes)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

// The box the instance fills, aligned to the scene's axes: its size along each.
glm::vec3 extent(const glm::mat4& model) {
    return glm::abs(glm::vec3(model[0])) + glm::abs(glm::vec3(model[1])) + glm::abs(glm::vec3(model[2]));
}

bool casts_shadow(const MeshInstance& instance) {
    if (instance.glow > 0.5f) return false;
    const glm::vec3 size = extent(instance.model);
    return !(size.y <= kSlabThickest && size.x >= kSlabWidest && size.z >= kSlabWidest);
}

}  // namespace

void cull(const InstanceLists& in, const glm::mat4& view_projection, Viewer viewer, InstanceLists& out) {
    const auto planes = sides(view_projection);
    for (std::size_t kind = 0; kind < in.size(); ++kind) {
        out[kind].clear();
        for (const MeshInstance& instance : in[kind]) {
            if (viewer == Viewer::Sun && !casts_shadow(instance)) continue;
            if (meets(planes, instance.model)) out[kind].push_back(instance);
        }
    }
}

void near_first(InstanceLists& lists, const Vec3& eye) {
    const auto reach = [&eye](const MeshInstance& instance) {
        return glm::length(glm::vec3(instance.model[3]) - eye) + bounding_radius(instance.model);
    };
    for (auto& list : lists)
        std::sort(list.begin(), list.end(),
                  [&reach](const MeshInstance& a, const MeshInstance& b) { return reach(a) < reach(b); });
}

}  // namespace tharvos
