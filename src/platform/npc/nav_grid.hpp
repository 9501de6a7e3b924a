#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace tharvos::npc {

// A flat map seen from above as square cells, each free or blocked for a walking enemy. Blocked
// cells are an obstacle's footprint widened by the walker's radius, so a walker whose centre
// stays on free cells keeps clear of every obstacle. Tall obstacles (above a crouching head)
// also hide whoever stands behind them, which is what cover is.
class NavGrid {
public:
    enum class Cell : uint8_t { Free, Low, Tall };

    struct Index {
        int32_t x = 0, z = 0;
        bool operator==(const Index&) const = default;
    };

    // An obstacle's footprint: a box turned about the vertical (half sizes across the ground),
    // or a circle when `round`.
    struct Footprint {
        Vec3 centre{0.0f};
        Vec2 half{0.5f};  // box: half sizes along its own x and z; circle: half.x is the radius
        float yaw = 0.0f;  // radians about +y
        bool round = false;
        bool tall = false;
    };

    NavGrid() = default;
    // Cells of `cell_size` metres covering the ground from `low` to `high` (x and z).
    NavGrid(Vec2 low, Vec2 high, float cell_size);

    // Blocks every cell whose centre lies within `clearance` of the footprint.
    void block(const Footprint& footprint, float clearance);

    int32_t width() const { return width_; }
    int32_t depth() const { return depth_; }
    float cell_size() const { return cell_size_; }
    bool empty() const { return cells_.empty(); }

    bool inside(Index i) const { return i.x >= 0 && i.z >= 0 && i.x < width_ && i.z < depth_; }
    Cell cell(Index i) const { return inside(i) ? cells_[flat(i)] : Cell::Tall; }
    bool free(Index i) const { return cell(i) == Cell::Free; }
    Index index_of(const Vec3& position) const;
    Vec3 centre_of(Index i, float y) const;

    // The free cell nearest to `position` (itself when free), searched out to `max_cells` rings.
    std::optional<Index> nearest_free(const Vec3& position, int32_t max_cells = 8) const;
    // True when a walker can go straight from a to b over free cells only.
    bool clear_line(const Vec3& a, const Vec3& b) const;

    // The way from `from` to `to` as points to walk through, the last one `to` itself (or the
    // free spot nearest it); straight stretches are walked as one. Empty when no way exists.
    // Into `way`, whose room is kept: once warm, a search allocates nothing.
    void find_path(const Vec3& from, const Vec3& to, std::vector<Vec3>& way) const;

    static constexpr float kCoverReach = 2.0f;  // metres: cover stands this close to the spot

    // A free spot within `radius` of `from` with a tall obstacle between it and `threat`,
    // between `near` and `far` metres from the threat; the nearest such spot to `from`.
    std::optional<Vec3> find_cover(const Vec3& from, const Vec3& threat, float radius, float near, float far) const;

private:
    std::size_t flat(Index i) const { return static_cast<std::size_t>(i.z) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(i.x); }
    // Into found_: the cells from start to goal, none when there is no way.
    void search(Index start, Index goal) const;
    void straighten(const Vec3& from, const Vec3& to, std::vector<Vec3>& way) const;
    static bool crosses(const Footprint& footprint, Vec2 a, Vec2 b);
    bool hidden_from(const Vec3& spot, Vec2 towards) const;

    Vec2 low_{0.0f};
    float cell_size_ = 1.0f;
    int32_t width_ = 0;
    int32_t depth_ = 0;
    std::vector<Cell> cells_;
    std::vector<Footprint> tall_;  // what hides those behind it
    // The search's working state, kept so that a search allocates nothing once warm.
    mutable std::vector<float> cost_;
    mutable std::vector<int32_t> came_from_;
    mutable std::vector<uint32_t> visited_;  // the search that last touched each cell
    mutable uint32_t search_ = 0;
    mutable std::vector<std::pair<float, int32_t>> open_;
    mutable std::vector<Index> found_;
};

}  // namespace tharvos::npc
