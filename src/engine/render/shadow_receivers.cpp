#include "engine/render/shadow_receivers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/culling.hpp"

namespace tharvos {

namespace {

// The sun's view is bucketed into at most this many cells a side, none smaller than the least.
constexpr int kGridMostCells = 64;
constexpr float kGridLeastCellMetres = 4.0f;
// A face's grid is at most this many cells a side, however wide the slab.
constexpr int kFaceMostCells = 256;

// A slab, or a box with a side this long: a long wall, a house. Casters stand beside its faces
// rather than over them, so patches cover less of them than a split draw would.
constexpr float kWideMetres = 6.0f;

bool wide(const glm::mat4& model) {
    if (is_slab(model)) return true;
    for (int axis = 0; axis < 3; ++axis)
        if (glm::length(Vec3(model[axis])) >= kWideMetres) return true;
    return false;
}

bool overlaps(glm::vec2 min_a, glm::vec2 max_a, glm::vec2 min_b, glm::vec2 max_b) {
    return min_a.x <= max_b.x && min_b.x <= max_a.x && min_a.y <= max_b.y && min_b.y <= max_a.y;
}

// The corners of the unit cube that every mesh fits in, placed by `model`.
std::array<Vec3, 8> corners(const glm::mat4& model) {
    std::array<Vec3, 8> out;
    for (int i = 0; i < 8; ++i)
        out[static_cast<std::size_t>(i)] =
            Vec3(model * glm::vec4((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f));
    return out;
}

using Outline = std::vector<glm::vec2>;

// The convex hull of `points` (which it reorders), in order round it (monotone chain).
void hull(std::span<glm::vec2> points, Outline& out) {
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto turn = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    out.assign(2 * points.size(), glm::vec2(0.0f));
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(out[k - 2], out[k - 1], points[i]) <= 0.0f) --k;
        out[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(out[k - 2], out[k - 1], points[i]) <= 0.0f) --k;
        out[k++] = points[i];
    }
    out.resize(k > 1 ? k - 1 : k);
}

// How far across (x) a convex outline reaches between the heights `low` and `high` (y); false
// when it does not come between them.
bool across_band(const Outline& outline, float low, float high, float& from, float& to) {
    from = 1e30f;
    to = -1e30f;
    const auto take = [&](float x) {
        from = std::min(from, x);
        to = std::max(to, x);
    };
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        if (a.y >= low && a.y <= high) take(a.x);
        for (const float line : {low, high})
            if ((a.y < line) != (b.y < line)) take(a.x + (b.x - a.x) * (line - a.y) / (b.y - a.y));
    }
    return from <= to;
}

// Whether the rectangle `min` to `max` lies wholly outside one side of a convex outline (either
// way round).
bool beside(const Outline& outline, glm::vec2 min, glm::vec2 max) {
    if (outline.size() < 3) return false;
    const glm::vec2 a0 = outline[0], b0 = outline[1], c0 = outline[2];
    const float round = (b0.x - a0.x) * (c0.y - a0.y) - (b0.y - a0.y) * (c0.x - a0.x) >= 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const glm::vec2 out = round * glm::vec2(b.y - a.y, a.x - b.x);  // away from the inside
        // The rectangle's corner furthest inwards.
        const glm::vec2 corner(out.x > 0.0f ? min.x : max.x, out.y > 0.0f ? min.y : max.y);
        if (glm::dot(out, corner - a) > 0.0f) return true;
    }
    return false;
}

// A rectangle of a face's grid cells, first and last column and row.
struct CellRect {
    int u0, u1, v0, v1;
};

// The marked cells of a `columns` × `rows` grid as few rectangles: each row's runs, a run
// carried on down while the next row has one just as wide.
std::vector<CellRect> merge_cells(const std::vector<uint8_t>& marked, int columns, int rows) {
    std::vector<CellRect> done, open, still_open;
    for (int v = 0; v <= rows; ++v) {
        still_open.clear();
        for (int u = 0; v < rows && u < columns;) {
            if (!marked[static_cast<std::size_t>(v * columns + u)]) {
                ++u;
                continue;
            }
            int end = u;
            while (end + 1 < columns && marked[static_cast<std::size_t>(v * columns + end + 1)]) ++end;
            const auto same = std::find_if(open.begin(), open.end(),
                                           [u, end](const CellRect& r) { return r.u0 == u && r.u1 == end; });
            if (same != open.end()) {
                still_open.push_back({u, end, same->v0, v});
                open.erase(same);
            } else {
                still_open.push_back({u, end, v, v});
            }
            u = end + 1;
        }
        done.insert(done.end(), open.begin(), open.end());
        open.swap(still_open);
    }
    return done;
}

}  // namespace

ShadowReceivers::LightBox ShadowReceivers::light_box(const glm::mat4& model) const {
    const glm::mat4 m = sun_view_ * model;
    const Vec3 centre(m[3]);
    const Vec3 half = 0.5f * (glm::abs(Vec3(m[0])) + glm::abs(Vec3(m[1])) + glm::abs(Vec3(m[2])));
    return {glm::vec2(centre - half), glm::vec2(centre + half), centre.z + half.z, centre.z - half.z};
}

void ShadowReceivers::cast_by(const InstanceLists& casters, const glm::mat4& sun_view, const Vec3& toward_sun,
                              float margin) {
    sun_view_ = sun_view;
    toward_sun_ = glm::normalize(toward_sun);
    margin_ = margin;
    std::size_t count = 0;
    for (const auto& list : casters) count += list.size();
    casters_.resize(count);  // each keeps its outline's room from frame to frame
    glm::vec2 low(0.0f), high(0.0f);
    std::size_t next = 0;
    for (const auto& list : casters)
        for (const MeshInstance& instance : list) {
            Caster& caster = casters_[next];
            caster.model = instance.model;
            caster.box = light_box(instance.model);
            low = next == 0 ? caster.box.min : glm::min(low, caster.box.min);
            high = next == 0 ? caster.box.max : glm::max(high, caster.box.max);
            std::array<glm::vec2, 8> seen;
            std::array<glm::vec2, 32> widened;
            const std::array<Vec3, 8> points = corners(sun_view_ * instance.model);
            for (std::size_t i = 0; i < points.size(); ++i) {
                seen[i] = glm::vec2(points[i]);
                for (std::size_t side = 0; side < 4; ++side)
                    widened[i * 4 + side] = seen[i] + glm::vec2((side & 1) ? margin : -margin, (side & 2) ? margin : -margin);
            }
            hull(seen, caster.outline);
            hull(widened, caster.reach);
            ++next;
        }
    // Buckets by counting: how many casters each cell holds, then where each cell's begin.
    const glm::vec2 size = high - low;
    grid_min_ = low;
    grid_cell_ = std::max(kGridLeastCellMetres, std::max(size.x, size.y) / kGridMostCells);
    grid_columns_ = std::clamp(static_cast<int>(size.x / grid_cell_) + 1, 1, kGridMostCells + 1);
    grid_rows_ = std::clamp(static_cast<int>(size.y / grid_cell_) + 1, 1, kGridMostCells + 1);
    cell_start_.assign(static_cast<std::size_t>(grid_columns_ * grid_rows_) + 1, 0);
    for (const Caster& caster : casters_)
        each_cell(caster.box.min, caster.box.max, [this](std::size_t cell) { ++cell_start_[cell + 1]; });
    for (std::size_t cell = 1; cell < cell_start_.size(); ++cell) cell_start_[cell] += cell_start_[cell - 1];
    cell_casters_.resize(cell_start_.back());
    std::vector<uint32_t> filled(cell_start_.begin(), cell_start_.end() - 1);
    for (uint32_t i = 0; i < casters_.size(); ++i)
        each_cell(casters_[i].box.min, casters_[i].box.max, [&](std::size_t cell) { cell_casters_[filled[cell]++] = i; });
}

template <typename Visit>
void ShadowReceivers::each_cell(glm::vec2 min, glm::vec2 max, Visit&& visit) const {
    const glm::ivec2 most(grid_columns_ - 1, grid_rows_ - 1);
    const glm::ivec2 first = glm::clamp(glm::ivec2((min - grid_min_) / grid_cell_), glm::ivec2(0), most);
    const glm::ivec2 last = glm::clamp(glm::ivec2((max - grid_min_) / grid_cell_), glm::ivec2(0), most);
    for (int y = first.y; y <= last.y; ++y)
        for (int x = first.x; x <= last.x; ++x) visit(static_cast<std::size_t>(y * grid_columns_ + x));
}

bool ShadowReceivers::may_be_shaded(const MeshInstance& instance) const {
    if (casters_.empty()) return false;
    const LightBox box = light_box(instance.model);
    const glm::vec2 min = box.min - glm::vec2(margin_), max = box.max + glm::vec2(margin_);
    const glm::vec2 grid_max = grid_min_ + grid_cell_ * glm::vec2(grid_columns_, grid_rows_);
    if (!overlaps(min, max, grid_min_, grid_max)) return false;
    bool shaded = false;
    each_cell(min, max, [&](std::size_t cell) {
        for (uint32_t i = cell_start_[cell]; i < cell_start_[cell + 1] && !shaded; ++i) {
            const Caster& caster = casters_[cell_casters_[i]];
            shaded = caster.box.nearest > box.farthest - margin_ && overlaps(min, max, caster.box.min, caster.box.max) &&
                     caster.model != instance.model && !beside(caster.outline, min, max);
        }
    });
    return shaded;
}

void ShadowReceivers::sort(const InstanceLists& visible, bool every_face, ReceiverLists& out) const {
    for (auto& list : out.whole) list.clear();
    for (auto& list : out.split) list.clear();
    for (auto& list : out.ground) list.clear();
    out.patches.clear();
    for (std::size_t kind = 0; kind < visible.size(); ++kind) {
        const auto mesh = static_cast<MeshKind>(kind);
        const bool flat = mesh == MeshKind::Box || mesh == MeshKind::Plane;
        for (const MeshInstance& instance : visible[kind]) {
            InstanceLists* list = &out.split;
            if (every_face) {
                // all split, as if no instance were left out
            } else if (instance.glow >= 1.0f) {
                list = &out.whole;  // never sunlit: the plain program draws all of it anyway
            } else if (flat && instance.glow <= 0.5f && wide(instance.model)) {
                list = !patch_slab(instance, mesh, out.patches) ? &out.split
                       : is_slab(instance.model)                ? &out.ground
                                                                : &out.whole;
            } else if (!may_be_shaded(instance)) {
                list = &out.whole;
            }
            (*list)[kind].push_back(instance);
        }
    }
}

bool ShadowReceivers::patch_slab(const MeshInstance& slab, MeshKind kind, std::vector<MeshInstance>& out) const {
    constexpr float kTiny = 1e-6f;
    for (int axis = 0; axis < 3; ++axis)
        if (glm::length(Vec3(slab.model[axis])) < kTiny) return false;
    const Vec3 x{1.0f, 0.0f, 0.0f}, y{0.0f, 1.0f, 0.0f}, z{0.0f, 0.0f, 1.0f};
    if (kind == MeshKind::Plane) {
        patch_face(slab, Vec3{0.0f}, y, x, out);
        return true;
    }
    for (const float side : {-1.0f, 1.0f}) {
        patch_face(slab, 0.5f * side * x, side * x, y, out);
        patch_face(slab, 0.5f * side * y, side * y, x, out);
        patch_face(slab, 0.5f * side * z, side * z, x, out);
    }
    return true;
}

// The face at `centre` (the mesh's own space) facing `normal`, its grid's columns along
// `across` and its rows along across × normal.
void ShadowReceivers::patch_face(const MeshInstance& slab, const Vec3& centre, const Vec3& normal, const Vec3& across,
                                 std::vector<MeshInstance>& out) const {
    const glm::mat3 turn(slab.model);
    // Sunlit as the shaders light it: the rest the plain program draws in full anyway.
    if (glm::dot(glm::normalize(turn * normal), toward_sun_) <= 0.0f) return;
    const Vec3 down = glm::cross(across, normal);
    const Vec3 origin(slab.model * glm::vec4(centre, 1.0f));
    const Vec3 wide = turn * across, deep = turn * down;
    Vec3 plane = glm::normalize(glm::cross(wide, deep));
    if (glm::dot(plane, toward_sun_) < 0.0f) plane = -plane;
    const float facing = glm::dot(plane, toward_sun_);
    if (facing < 1e-3f) return;
    // A point of the plane in the face's own measures (-0.5 to 0.5 across and down), by the
    // inverse of the two edges' dot products.
    const float ww = glm::dot(wide, wide), wd = glm::dot(wide, deep), dd = glm::dot(deep, deep);
    const float det = ww * dd - wd * wd;
    const auto on_face = [&](const Vec3& p) {
        const Vec3 d = p - origin;
        const float a = glm::dot(wide, d), b = glm::dot(deep, d);
        return glm::vec2((dd * a - wd * b) / det, (ww * b - wd * a) / det);
    };
    // Where a point seen from the sun falls on the face, cast along the sun onto its plane: a
    // map that keeps straight lines straight, so it takes an outline to an outline.
    const auto cast_point = [&](const Vec3& p) { return on_face(p - toward_sun_ * (glm::dot(p - origin, plane) / facing)); };
    const glm::mat4 from_sun = glm::inverse(sun_view_);
    const glm::vec2 cast_origin = cast_point(Vec3(from_sun * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)));
    const glm::vec2 cast_across = cast_point(Vec3(from_sun * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f))) - cast_origin;
    const glm::vec2 cast_up = cast_point(Vec3(from_sun * glm::vec4(0.0f, 1.0f, 0.0f, 1.0f))) - cast_origin;
    const int columns = std::clamp(static_cast<int>(std::ceil(std::sqrt(ww) / kPatchCellMetres)), 1, kFaceMostCells);
    const int rows = std::clamp(static_cast<int>(std::ceil(std::sqrt(dd) / kPatchCellMetres)), 1, kFaceMostCells);
    marked_.assign(static_cast<std::size_t>(columns * rows), 0);
    bool any = false;
    // The face seen from the sun, widened by the margin: a caster whose outline stays clear of
    // it casts nowhere on it.
    glm::vec2 face_min(1e30f), face_max(-1e30f);
    for (const float a : {-0.5f, 0.5f})
        for (const float b : {-0.5f, 0.5f}) {
            const glm::vec2 seen(sun_view_ * glm::vec4(origin + a * wide + b * deep, 1.0f));
            face_min = glm::min(face_min, seen - margin_);
            face_max = glm::max(face_max, seen + margin_);
        }
    for (const Caster& caster : casters_) {
        if (!overlaps(face_min, face_max, caster.box.min, caster.box.max)) continue;
        if (caster.model == slab.model) continue;  // convex: never shades itself
        const std::array<Vec3, 8> points = corners(caster.model);
        float above = -margin_;
        for (const Vec3& p : points) above = std::max(above, glm::dot(p - origin, plane));
        if (above <= -margin_) continue;  // wholly behind the face, from the sun
        glm::vec2 low(1e30f), high(-1e30f);
        outline_.resize(caster.reach.size());
        for (std::size_t i = 0; i < caster.reach.size(); ++i) {
            outline_[i] = cast_origin + caster.reach[i].x * cast_across + caster.reach[i].y * cast_up;
            low = glm::min(low, outline_[i]);
            high = glm::max(high, outline_[i]);
        }
        low = glm::max(low, glm::vec2(-0.5f));
        high = glm::min(high, glm::vec2(0.5f));
        if (low.x > high.x || low.y > high.y) continue;
        // Row by row, as far across as the shadow's outline reaches in the row: a long wall's
        // shadow lying aslant marks a band, not the rectangle around it.
        const int first_row = static_cast<int>((low.y + 0.5f) * rows);
        const int last_row = std::min(rows - 1, static_cast<int>((high.y + 0.5f) * rows));
        for (int v = first_row; v <= last_row; ++v) {
            float from = 0.0f, to = 0.0f;
            const float band_low = static_cast<float>(v) / rows - 0.5f;
            const float band_high = static_cast<float>(v + 1) / rows - 0.5f;
            if (!across_band(outline_, band_low, band_high, from, to)) continue;
            from = std::max(from, -0.5f);
            to = std::min(to, 0.5f);
            if (from > to) continue;
            const int last = std::min(columns - 1, static_cast<int>((to + 0.5f) * columns));
            for (int u = static_cast<int>((from + 0.5f) * columns); u <= last; ++u)
                marked_[static_cast<std::size_t>(v * columns + u)] = 1;
            any = true;
        }
    }
    if (!any) return;
    // Each rectangle as the unit plane laid on the face: its up along the face's normal, so its
    // light and its winding are the face's own.
    const glm::mat4 basis(glm::vec4(across, 0.0f), glm::vec4(normal, 0.0f), glm::vec4(down, 0.0f),
                          glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    for (const CellRect& r : merge_cells(marked_, columns, rows)) {
        const float a0 = static_cast<float>(r.u0) / columns - 0.5f, a1 = static_cast<float>(r.u1 + 1) / columns - 0.5f;
        const float b0 = static_cast<float>(r.v0) / rows - 0.5f, b1 = static_cast<float>(r.v1 + 1) / rows - 0.5f;
        const Vec3 middle = centre + across * (0.5f * (a0 + a1)) + down * (0.5f * (b0 + b1));
        const glm::mat4 place = glm::translate(glm::mat4(1.0f), middle) * basis *
                                glm::scale(glm::mat4(1.0f), Vec3{a1 - a0, 1.0f, b1 - b0});
        out.push_back({slab.model * place, slab.color, slab.glow});
    }
}

}  // namespace tharvos
