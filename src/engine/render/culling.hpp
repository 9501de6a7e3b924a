#pragma once
// Which instances a view can see: each one's bounding sphere against the six sides of the
// view's volume, so the far side (the draw distance) culls as well as the edges of the screen.
#include <glm/mat4x4.hpp>

#include "engine/render/world_view.hpp"

namespace tharvos {

// Who looks. The sun also leaves out what casts no shadow: the glowing things (flashes,
// sparks), and the ground's wide flat slabs, which have nothing under them to shade and whose
// undersides would fill the whole shadow texture.
enum class Viewer { Camera, Sun };

// Fills `out` (emptied first) with the instances of `in` that `viewer` draws and whose bounds
// meet the volume that `view_projection` maps onto clip space.
void cull(const InstanceLists& in, const glm::mat4& view_projection, Viewer viewer, InstanceLists& out);

// Orders each list by how far from `eye` its instances reach, nearest first: the depth test
// then spares the pixels that nearer things hide, which a software GL would shade and throw
// away. By the far side of each one's bounds, so the ground and the long walls, which stand
// behind most of what is near them, come last.
void near_first(InstanceLists& lists, const Vec3& eye);

// How high up the screen (in clip space's -1 to 1, from the bottom) the ground's slabs hide it
// from edge to edge: the top face of one lying in `visible`, seen from above and cut at the
// near and far planes, covers every row below this one. The sky need not be drawn there. -1 when
// no slab covers the screen's bottom corners.
float ground_hides_below(const InstanceLists& visible, const glm::mat4& view_projection, const Vec3& eye);

// A wide flat slab lying level: at least this wide both ways and at most this thick.
inline constexpr float kSlabWidest = 20.0f;
inline constexpr float kSlabThickest = 1.5f;
bool is_slab(const glm::mat4& model);

}  // namespace tharvos
