#pragma once
// Which of the pixels the camera sees the sun's shadows can reach, so that only those pay for
// the shadow look-up: a software GL runs the shadowed program's whole look-up for every pixel it
// draws, and most of them lie in the open sun.
//
// An instance can be shaded only where a caster (something the sun's pass draws, other than
// itself: every mesh is convex, so its sunlit faces never shade themselves) stands between it
// and the sun. Seen from the sun, the caster's outline must overlap the instance's, and the
// caster must come nearer the sun than the instance's farthest point. Instances that no caster
// can reach are drawn whole by the plain program.
//
// The ground's wide slabs lie under every caster, and a long wall or a house has many beside it,
// so they are drawn whole by the plain program too, and only the parts of their sunlit faces that
// a caster's shadow, cast along the sun onto the face, can reach are drawn again by the shadowed
// program: rectangles of a coarse grid over the face, each a plane lying on it.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/world_view.hpp"

namespace tharvos {

// How each instance of a pass is to be drawn.
struct ReceiverLists {
    InstanceLists whole;  // every face by the plain program: no shadow reaches them
    InstanceLists split;  // the sunlit faces by the shadowed program, the others by the plain one
    // The ground's slabs, every face by the plain program after the patches that lie on them:
    // the depth test then spares the pixels under the patches. (The walls come before the
    // patches, which they hide more of than lie on them.)
    InstanceLists ground;
    std::vector<MeshInstance> patches;  // planes over the parts of slabs' faces that shadows may reach
};

// Metres a side of the grid's cells over a slab's face: a patch reaches at most a cell past the
// shadow it covers, and neighbouring shadows share their cells.
inline constexpr float kPatchCellMetres = 1.0f;

// How far (metres, seen from the sun) past a caster's outline its shadow can show, with texels
// `texel_metres` a side and look-ups `offset_metres` off their surface: the linear filter blends
// the texels within one of its point, and half a texel more allows for rounding.
inline float shadow_margin(float texel_metres, float offset_metres) { return 1.5f * texel_metres + offset_metres; }

class ShadowReceivers {
public:
    // The sun's casters this frame, the scene's space to the sun's (`sun_view`: looking along
    // the light, its z growing towards the sun), the way to the sun, and how far (metres, seen
    // from the sun) a shadow may reach past a caster's outline: the shadow texture's filter and
    // the look-up's offset from the surface.
    void cast_by(const InstanceLists& casters, const glm::mat4& sun_view, const Vec3& toward_sun, float margin);

    // Whether a caster's shadow can fall on some part of `instance`.
    bool may_be_shaded(const MeshInstance& instance) const;

    // Shares `visible` (each list in its order) out into `out`, emptied first. With `every_face`,
    // everything is split and nothing patched, as if no instance were left out.
    void sort(const InstanceLists& visible, bool every_face, ReceiverLists& out) const;

private:
    // An instance's bounds seen from the sun.
    struct LightBox {
        glm::vec2 min{0.0f}, max{0.0f};
        float nearest = 0.0f, farthest = 0.0f;  // its highest and lowest z: towards the sun is up
    };
    struct Caster {
        glm::mat4 model;
        LightBox box;
        std::vector<glm::vec2> outline;  // seen from the sun, round its convex hull
        std::vector<glm::vec2> reach;    // the outline widened by the margin: where its shadow may fall
    };
    LightBox light_box(const glm::mat4& model) const;
    // Calls `visit` with each cell of the casters' grid that the rectangle `min` to `max` meets.
    template <typename Visit>
    void each_cell(glm::vec2 min, glm::vec2 max, Visit&& visit) const;
    // Appends to `out` the patches over the sunlit faces of a slab; false (nothing added) when
    // its faces cannot be worked out (a face squashed to nothing), so it is split instead.
    bool patch_slab(const MeshInstance& slab, MeshKind kind, std::vector<MeshInstance>& out) const;
    void patch_face(const MeshInstance& slab, const Vec3& centre, const Vec3& normal, const Vec3& across,
                    std::vector<MeshInstance>& out) const;

    glm::mat4 sun_view_{1.0f};
    Vec3 toward_sun_{0.0f, 1.0f, 0.0f};
    float margin_ = 0.0f;
    std::vector<Caster> casters_;
    // The casters bucketed by the cells of a grid over the sun's view that their outlines meet.
    glm::vec2 grid_min_{0.0f};
    float grid_cell_ = 1.0f;
    int grid_columns_ = 0, grid_rows_ = 0;
    std::vector<uint32_t> cell_start_;  // per cell, where its casters begin in cell_casters_
    std::vector<uint32_t> cell_casters_;
    mutable std::vector<uint8_t> marked_;  // a face's grid cells that a shadow reaches
    mutable std::vector<glm::vec2> outline_;  // a shadow's outline on a face
};

}  // namespace tharvos
