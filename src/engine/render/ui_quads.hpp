#pragma once
// The UI's items as the quads the renderer draws, planned so that a software GL shades as few
// pixels as it can without changing a pixel of the picture:
// - an item that later opaque items cover wholly is left out, and the large parts of an item
//   that a later opaque item hides are cut out of its quads;
// - a rounded button or panel is drawn as a plain inside, whose shade runs linearly from its
//   top to its bottom, and only its rim (corners and edge strips) with the shape's sums;
// - what is fully opaque is drawn without blending;
// - quads that one draw can take are brought together where no quad between them overlaps.
// Plain data and no GL, so tests can check the plan.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/render/ui_view.hpp"

namespace tharvos {

// The look of a text's picture, after the SpriteStyles.
inline constexpr int kUiTextLook = 100;

struct UiQuad {
    ScreenBox box;                 // screen pixels
    Vec2 uv_min{0.0f}, uv_max{1.0f};  // the part of the item's shape or picture it shows
    Vec2 shape_size{0.0f};         // the whole item's size in pixels, which its shape is drawn to
    Color top, bottom;             // the colour along its top and its bottom edge
    int look = 0;                  // a SpriteStyle's number, or kUiTextLook
    uint32_t texture = 0;          // a text's picture
    ScreenBox clip;                // the pixels it may touch (the scissor's)
    bool opaque = false;           // replaces every pixel it covers: drawn without blending
};

// Where a label's picture lands and which texture it is; nothing when it has none.
struct LabelPicture {
    ScreenBox box;
    uint32_t texture = 0;
};
using PictureOf = std::function<std::optional<LabelPicture>(const UiItem&)>;

// The pixels a clip lets through: the scissor's whole-pixel box, as the GL is given it.
ScreenBox scissor_box(const ScreenBox& clip, float screen_height);

// Fills `out` with the quads of `items`, in drawing order. Labels' pictures are asked of
// `picture_of` only when a label might show.
void plan_ui_quads(const std::vector<UiItem>& items, float screen_height, const PictureOf& picture_of,
                   std::vector<UiQuad>& out);

// Whether `b` can be drawn in the same draw as `a`: the same look, clip and blending, and
// neither with a picture of its own.
bool same_draw(const UiQuad& a, const UiQuad& b);

// Moves each quad of a plan back to the last earlier run of quads it can share a draw with
// (same_draw), where no quad drawn in between overlaps it: the buttons of a panel, each a box,
// a rim and a label, then take a draw for all boxes and one for all rims rather than three
// each. Quads that overlap keep their order, so every pixel comes out as before. Keeps its
// room from one frame to the next.
class UiRuns {
public:
    void batch(std::vector<UiQuad>& quads);

private:
    std::vector<UiQuad> batched_;
    std::vector<std::size_t> run_ends_;  // in batched_, each run's end
};

}  // namespace tharvos
