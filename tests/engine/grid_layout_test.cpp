// A grid lays its children out in equal cells, row by row, and takes in children added later.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

// The grid is 400 by 400 and centred on (300, 200), so its cells start at (100, 0). A column step
// is 100 + 10 = 110 and a row step 50 + 20 = 70.
TEST(GridLayout, PutsChildrenInCellsRowByRowAndTakesInLaterOnes) {
    testing::TempGame game;
    game.write_scene("Grid", R"({"templates": [{"name": "Cell", "components": [{"type": "UiRect"}]}],
      "objects": [{"name": "Grid", "components": [
        {"type": "UiRect", "anchor": [0, 0], "offset": [300, 200], "size": [400, 400]},
        {"type": "GridLayout", "cellSize": [100, 50], "spacing": [10, 20], "columns": 3}],
        "children": [
          {"name": "A", "components": [{"type": "UiRect", "stretch": true}]}, {"name": "B", "components": [{"type": "UiRect"}]},
          {"name": "NoRect"}, {"name": "D", "components": [{"type": "UiRect"}]}]}]})");
    ASSERT_EQ(game.load("Grid"), "");
    Engine& engine = game.engine();
    const auto min_of = [&](const char* path) {
        return engine.world().find(path)->get<UiRect>()->canvas_box(CanvasScaler::kReference).min;
    };
    EXPECT_EQ(min_of("Grid/A"), (Vec2{100, 0}));
    EXPECT_EQ(min_of("Grid/B"), (Vec2{210, 0}));
    // NoRect has nothing to place but still uses up the third cell; otherwise D would stand in the
    // first row at (320, 0).
    EXPECT_EQ(min_of("Grid/D"), (Vec2{100, 70})) << "the fourth child starts the second row";

    // Made from the template after loading, the copy becomes the fifth child once parented. After
    // one frame it has the second cell of the second row: 100 + 110 = 210 across, 70 down.
    Object* copy = engine.instantiate(*engine.active_scene()->prefab("Cell"), Vec3{0.0f}, Quat{1, 0, 0, 0});
    copy->set_parent(engine.world().find("Grid"));
    game.frames(1);
    EXPECT_EQ(copy->get<UiRect>()->canvas_box(CanvasScaler::kReference).min, (Vec2{210, 70}));
}

}  // namespace
}  // namespace tharvos
