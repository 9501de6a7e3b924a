#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

namespace tharvos {

// Lays its children out in a grid of equal cells, left to right and then top to bottom, from
// the top-left corner of its box: each child's UiRect takes its cell. Children added later
// (copies of a template) take their cells before the next frame is drawn.
class GridLayout : public Behaviour {
public:
    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    int32_t columns = 1;  // per row; fewer than 1 counts as 1

    void arrange();

protected:
    void on_start() override { arrange(); }
    void on_frame() override;

private:
    std::size_t arranged_ = 0;  // children at the last arrangement
};

}  // namespace tharvos
