/*
 * Places each child's UiRect in its grid cell at the start, and again when the number of children
 * changes.
 */
#include "engine/ui/grid_layout.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/ui/ui_rect.hpp"

namespace tharvos {

void GridLayout::arrange() {
    const auto& children = object().children();
    const std::size_t per_row = static_cast<std::size_t>(std::max(columns, 1));
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* rect = children[i]->get<UiRect>();
        if (!rect) continue;
        // With 3 columns, child 5 goes to column 2, row 1. A child without a UiRect still uses up
        // its cell.
        const Vec2 cell{static_cast<float>(i % per_row), static_cast<float>(i / per_row)};
        rect->stretch = false;
        rect->anchor = {0.0f, 0.0f};
        rect->size = cellSize;
        // Offsets point to a box's centre, hence the half cell: column 2 with width 100 and
        // spacing 10 gives 2 * 110 + 50 = 270.
        rect->offset = cell * (cellSize + spacing) + cellSize * 0.5f;
    }
    arranged_ = children.size();
}

void GridLayout::on_frame() {
    // Compares counts only, so a change to columns, cellSize or spacing needs its own call to
    // arrange().
    if (object().children().size() != arranged_) arrange();
}

THARVOS_BEHAVIOUR(GridLayout) {
    type.field("cellSize", &GridLayout::cellSize)
        .field("spacing", &GridLayout::spacing)
        .field("columns", &GridLayout::columns);
}

}  // namespace tharvos
