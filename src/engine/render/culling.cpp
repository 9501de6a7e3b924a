#include "engine/render/culling.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

bool casts_shadow(const MeshInstance& instance) { return instance.glow <= 0.5f && !is_slab(instance.model); }

using Polygon = std::vector<glm::vec4>;

// The part of a convex polygon in clip space on the inside of `plane` (a point p is inside when
// dot(plane, p) >= 0).
Polygon cut(const Polygon& in, const glm::vec4& plane) {
    Polygon out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const glm::vec4& a = in[i];
        const glm::vec4& b = in[(i + 1) % in.size()];
        const float da = glm::dot(plane, a), db = glm::dot(plane, b);
        if (da >= 0.0f) out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Whether a convex polygon on the screen (either way round) holds `p`.
bool holds(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    bool left = false, right = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        left = left || side < 0.0f;
        right = right || side > 0.0f;
    }
    return !(left && right);
}

// How high the slab's top face, as the camera sees it, covers the screen from edge to edge.
float covers_below(const MeshInstance& slab, float top, const glm::mat4& view_projection, const Vec3& eye) {
    const auto corner = [&](float x, float z) { return glm::vec3(slab.model * glm::vec4(x, top, z, 1.0f)); };
    // The face's outside, from its corners as placed: a plane squashed flat or a mirrored slab
    // turns it as the GL's culling does.
    const glm::vec3 corner0 = corner(-0.5f, -0.5f);
    const glm::vec3 outside = glm::cross(corner(-0.5f, 0.5f) - corner0, corner(0.5f, -0.5f) - corner0);
    if (glm::dot(outside, eye - corner0) <= 0.0f) return -1.0f;  // seen from below: not drawn
    Polygon face;
    for (const glm::vec2 c : {glm::vec2{-0.5f, -0.5f}, glm::vec2{0.5f, -0.5f}, glm::vec2{0.5f, 0.5f}, glm::vec2{-0.5f, 0.5f}})
        face.push_back(view_projection * slab.model * glm::vec4(c.x, top, c.y, 1.0f));
    face = cut(cut(face, {0.0f, 0.0f, 1.0f, 1.0f}), {0.0f, 0.0f, -1.0f, 1.0f});  // near, far
    if (face.size() < 3) return -1.0f;
    std::vector<glm::vec2> screen;
    for (const glm::vec4& p : face) screen.push_back(glm::vec2(p) / p.w);
    // Convex, so it holds the whole band below a row once it holds the row's ends and the
    // bottom corners; the highest such row is found by halving.
    const auto holds_row = [&screen](float y) { return holds(screen, {-1.0f, y}) && holds(screen, {1.0f, y}); };
    if (!holds_row(-1.0f)) return -1.0f;
    float low = -1.0f, high = 1.0f;
    if (holds_row(high)) return high;
    for (int step = 0; step < 16; ++step) {
        const float mid = 0.5f * (low + high);
        (holds_row(mid) ? low : high) = mid;
    }
    return low;
}

}  // namespace

bool is_slab(const glm::mat4& model) {
    const glm::vec3 size = extent(model);
    return size.y <= kSlabThickest && size.x >= kSlabWidest && size.z >= kSlabWidest;
}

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

float ground_hides_below(const InstanceLists& visible, const glm::mat4& view_projection, const Vec3& eye) {
    // Where the top face lies in each mesh's own space; round meshes are never slabs here.
    constexpr float kTops[] = {0.5f, 0.0f};
    constexpr MeshKind kFlat[] = {MeshKind::Box, MeshKind::Plane};
    float hidden = -1.0f;
    for (std::size_t i = 0; i < std::size(kFlat); ++i)
        for (const MeshInstance& instance : visible[static_cast<std::size_t>(kFlat[i])])
            if (instance.glow <= 0.5f && is_slab(instance.model))
                hidden = std::max(hidden, covers_below(instance, kTops[i], view_projection, eye));
    return hidden;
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
