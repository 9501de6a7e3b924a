#include "platform/npc/nav_grid.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace tharvos::npc {

namespace {
constexpr float kDiagonal = 1.41421356f;

// Octile distance in cells: the cost of the shortest way with no obstacles at all.
float octile(NavGrid::Index a, NavGrid::Index b) {
    const auto dx = static_cast<float>(std::abs(a.x - b.x));
    const auto dz = static_cast<float>(std::abs(a.z - b.z));
    return std::max(dx, dz) + (kDiagonal - 1.0f) * std::min(dx, dz);
}
}  // namespace

NavGrid::NavGrid(Vec2 low, Vec2 high, float cell_size) : low_(low), cell_size_(cell_size) {
    width_ = std::max(1, static_cast<int32_t>(std::ceil((high.x - low.x) / cell_size)));
    depth_ = std::max(1, static_cast<int32_t>(std::ceil((high.y - low.y) / cell_size)));
    const auto count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
    cells_.assign(count, Cell::Free);
    cost_.assign(count, 0.0f);
    came_from_.assign(count, -1);
    visited_.assign(count, 0);
    // A cell can be opened again when a better way to it turns up; twice over is plenty.
    open_.reserve(count * 2);
    found_.reserve(count);
}

NavGrid::Index NavGrid::index_of(const Vec3& position) const {
    return {static_cast<int32_t>(std::floor((position.x - low_.x) / cell_size_)),
            static_cast<int32_t>(std::floor((position.z - low_.y) / cell_size_))};
}

Vec3 NavGrid::centre_of(Index i, float y) const {
    return {low_.x + (static_cast<float>(i.x) + 0.5f) * cell_size_, y,
            low_.y + (static_cast<float>(i.z) + 0.5f) * cell_size_};
}

void NavGrid::block(const Footprint& f, float clearance) {
    if (f.tall) tall_.push_back(f);
    const Cell kind = f.tall ? Cell::Tall : Cell::Low;
    const float reach = (f.round ? f.half.x : glm::length(f.half)) + clearance;
    const Index from = index_of(f.centre - Vec3{reach, 0.0f, reach});
    const Index to = index_of(f.centre + Vec3{reach, 0.0f, reach});
    const float c = std::cos(f.yaw), s = std::sin(f.yaw);
    for (int32_t z = std::max(0, from.z); z <= std::min(depth_ - 1, to.z); ++z)
        for (int32_t x = std::max(0, from.x); x <= std::min(width_ - 1, to.x); ++x) {
            const Vec3 d = centre_of({x, z}, 0.0f) - Vec3{f.centre.x, 0.0f, f.centre.z};
            bool covered = false;
            if (f.round) {
                covered = d.x * d.x + d.z * d.z <= reach * reach;
            } else {
                // Into the box's own axes: turned back by its yaw.
                const float local_x = d.x * c - d.z * s;
                const float local_z = d.x * s + d.z * c;
                covered = std::abs(local_x) <= f.half.x + clearance && std::abs(local_z) <= f.half.y + clearance;
            }
            Cell& cell = cells_[flat({x, z})];
            if (covered && cell < kind) cell = kind;
        }
}

std::optional<NavGrid::Index> NavGrid::nearest_free(const Vec3& position, int32_t max_cells) const {
    const Index centre = index_of(position);
    if (free(centre)) return centre;
    std::optional<Index> best;
    float best_distance = std::numeric_limits<float>::max();
    // Ring by ring; the first ring with a free cell holds the nearest one (within a cell).
    for (int32_t ring = 1; ring <= max_cells && !best; ++ring)
        for (int32_t z = centre.z - ring; z <= centre.z + ring; ++z)
            for (int32_t x = centre.x - ring; x <= centre.x + ring; ++x) {
                if (std::max(std::abs(x - centre.x), std::abs(z - centre.z)) != ring || !free({x, z})) continue;
                const Vec3 d = centre_of({x, z}, position.y) - position;
                const float distance = d.x * d.x + d.z * d.z;
                if (distance < best_distance) {
                    best_distance = distance;
                    best = Index{x, z};
                }
            }
    return best;
}

bool NavGrid::clear_line(const Vec3& a, const Vec3& b) const {
    const Vec2 along{b.x - a.x, b.z - a.z};
    const float length = glm::length(along);
    const int32_t steps = std::max(1, static_cast<int32_t>(std::ceil(length / (cell_size_ * 0.25f))));
    for (int32_t i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (!free(index_of({a.x + along.x * t, 0.0f, a.z + along.y * t}))) return false;
    }
    return true;
}

// A* over the cells, eight ways round; a diagonal step needs both cells beside it free, so a
// walker never cuts the corner of an obstacle.
void NavGrid::search(Index start, Index goal) const {
    if (++search_ == 0) {
        std::fill(visited_.begin(), visited_.end(), 0u);
        search_ = 1;
    }
    const auto start_at = static_cast<int32_t>(flat(start));
    const auto goal_at = static_cast<int32_t>(flat(goal));
    open_.clear();
    cost_[static_cast<std::size_t>(start_at)] = 0.0f;
    came_from_[static_cast<std::size_t>(start_at)] = -1;
    visited_[static_cast<std::size_t>(start_at)] = search_;
    open_.emplace_back(octile(start, goal), start_at);
    const auto later = std::greater<>{};
    constexpr int32_t kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), later);
        const auto [estimate, at] = open_.back();
        open_.pop_back();
        const Index here{at % width_, at / width_};
        const float cost = cost_[static_cast<std::size_t>(at)];
        if (estimate > cost + octile(here, goal) + 1e-3f) continue;  // a better way was found since
        if (at == goal_at) break;
        for (const auto& step : kSteps) {
            const Index next{here.x + step[0], here.z + step[1]};
            if (!free(next)) continue;
            const bool diagonal = step[0] != 0 && step[1] != 0;
            if (diagonal && (!free({here.x + step[0], here.z}) || !free({here.x, here.z + step[1]}))) continue;
            const auto next_at = flat(next);
            const float next_cost = cost + (diagonal ? kDiagonal : 1.0f);
            if (visited_[next_at] == search_ && cost_[next_at] <= next_cost) continue;
            visited_[next_at] = search_;
            cost_[next_at] = next_cost;
            came_from_[next_at] = at;
            open_.emplace_back(next_cost + octile(next, goal), static_cast<int32_t>(next_at));
            std::push_heap(open_.begin(), open_.end(), later);
        }
    }
    found_.clear();
    if (visited_[static_cast<std::size_t>(goal_at)] != search_) return;
    for (int32_t at = goal_at; at != -1; at = came_from_[static_cast<std::size_t>(at)]) found_.push_back({at % width_, at / width_});
    std::reverse(found_.begin(), found_.end());
}

// Walks as far as a straight line stays on free cells before turning.
void NavGrid::straighten(const Vec3& from, const Vec3& to, std::vector<Vec3>& points) const {
    const std::vector<Index>& cells = found_;
    Vec3 anchor = from;
    std::size_t reached = 0;
    while (reached + 1 < cells.size()) {
        std::size_t next = reached + 1;
        while (next + 1 < cells.size() && clear_line(anchor, centre_of(cells[next + 1], from.y))) ++next;
        anchor = centre_of(cells[next], from.y);
        reached = next;
        if (reached + 1 < cells.size()) points.push_back(anchor);
    }
    // The last cell's centre is only a stand-in for the goal itself, when that can be walked to.
    if (free(index_of(to)) && clear_line(anchor, to)) points.push_back(to);
    else points.push_back(centre_of(cells.back(), from.y));
}

void NavGrid::find_path(const Vec3& from, const Vec3& to, std::vector<Vec3>& way) const {
    way.clear();
    if (empty()) return;
    // Most ways on an open map are straight: no search for those.
    if (free(index_of(from)) && free(index_of(to)) && clear_line(from, to)) {
        way.push_back(to);
        return;
    }
    const auto start = nearest_free(from);
    const auto goal = nearest_free(to);
    if (!start || !goal) return;
    search(*start, *goal);
    if (!found_.empty()) straighten(from, to, way);
}


// True when the stretch from a to b crosses the footprint itself (not widened): cells are too
// coarse for this, a wall's end would hide whoever stands half a cell past it.
bool NavGrid::crosses(const Footprint& f, Vec2 a, Vec2 b) {
    const Vec2 centre{f.centre.x, f.centre.z};
    if (f.round) {
        const Vec2 along = b - a;
        const float length2 = glm::dot(along, along);
        const float t = length2 > 0.0f ? std::clamp(glm::dot(centre - a, along) / length2, 0.0f, 1.0f) : 0.0f;
        return glm::length(a + along * t - centre) <= f.half.x;
    }
    // Into the box's own axes, then the stretch against its two pairs of sides.
    const float c = std::cos(f.yaw), s = std::sin(f.yaw);
    auto local = [&](Vec2 p) {
        const Vec2 d = p - centre;
        return Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    };
    const Vec2 from = local(a), along = local(b) - from;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(along[axis]) < 1e-6f) {
            if (std::abs(from[axis]) > f.half[axis]) return false;
            continue;
        }
        float t0 = (-f.half[axis] - from[axis]) / along[axis];
        float t1 = (f.half[axis] - from[axis]) / along[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// A tall obstacle stands within kCoverReach of `spot` on the way `towards` the threat.
bool NavGrid::hidden_from(const Vec3& spot, Vec2 towards) const {
    const Vec2 from{spot.x, spot.z};
    const Vec2 to = from + towards * kCoverReach;
    return std::any_of(tall_.begin(), tall_.end(), [&](const Footprint& f) { return crosses(f, from, to); });
}

std::optional<Vec3> NavGrid::find_cover(const Vec3& from, const Vec3& threat, float radius, float near,
                                        float far) const {
    if (empty()) return std::nullopt;
    const Index centre = index_of(from);
    const auto cells = static_cast<int32_t>(std::ceil(radius / cell_size_));
    std::optional<Vec3> best;
    float best_distance = std::numeric_limits<float>::max();
    for (int32_t z = centre.z - cells; z <= centre.z + cells; ++z)
        for (int32_t x = centre.x - cells; x <= centre.x + cells; ++x) {
            if (!free({x, z})) continue;
            const Vec3 spot = centre_of({x, z}, from.y);
            const float distance = glm::length(Vec2{spot.x - from.x, spot.z - from.z});
            Vec2 away{threat.x - spot.x, threat.z - spot.z};
            const float to_threat = glm::length(away);
            if (distance > radius || distance >= best_distance || to_threat < near || to_threat > far) continue;
            away /= to_threat;
            if (!hidden_from(spot, away)) continue;
            best_distance = distance;
            best = spot;
        }
    return best;
}

}  // namespace tharvos::npc
