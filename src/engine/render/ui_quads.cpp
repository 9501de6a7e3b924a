#include "engine/render/ui_quads.hpp"

#include <algorithm>
#include <cmath>

namespace tharvos {

namespace {

// The UI shader's rounded looks (shaders.cpp): their corner radius, the width of the rim in
// which the border is drawn, and the shade from top to bottom.
struct RoundedLook {
    float radius;
    float shade_top, shade_bottom;
};
constexpr float kRimWidth = 3.5f;

std::optional<RoundedLook> rounded_look(SpriteStyle style) {
    if (style == SpriteStyle::Button) return RoundedLook{12.0f, 1.18f, 0.82f};
    if (style == SpriteStyle::Panel) return RoundedLook{16.0f, 1.06f, 0.94f};
    return std::nullopt;
}

ScreenBox intersect(const ScreenBox& a, const ScreenBox& b) {
    const Vec2 min = glm::max(a.min, b.min);
    return {min, glm::max(min, glm::min(a.max, b.max))};
}

bool empty(const ScreenBox& box) { return box.max.x <= box.min.x || box.max.y <= box.min.y; }

bool contains(const ScreenBox& outer, const ScreenBox& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
           outer.max.y >= inner.max.y;
}

// Cutting a quad round a cover costs a few more triangles: worth it only for this many pixels.
constexpr float kPixelsWorthCutting = 32.0f * 32.0f;
// And no item is cut into more pieces than this.
constexpr std::size_t kMostPieces = 64;

Color shaded(Color color, float shade) { return {color.r * shade, color.g * shade, color.b * shade, color.a}; }

Color mixed(const Color& a, const Color& b, float t) {
    return {glm::mix(a.r, b.r, t), glm::mix(a.g, b.g, t), glm::mix(a.b, b.b, t), glm::mix(a.a, b.a, t)};
}

// The `part` of `quad`, with its share of the uv and of the colours from top to bottom.
UiQuad part_of(const UiQuad& quad, const ScreenBox& part) {
    const Vec2 size = quad.box.max - quad.box.min;
    const Vec2 from = (part.min - quad.box.min) / size, to = (part.max - quad.box.min) / size;
    UiQuad cut = quad;
    cut.box = part;
    cut.uv_min = glm::mix(quad.uv_min, quad.uv_max, from);
    cut.uv_max = glm::mix(quad.uv_min, quad.uv_max, to);
    cut.top = mixed(quad.top, quad.bottom, from.y);
    cut.bottom = mixed(quad.top, quad.bottom, to.y);
    return cut;
}

// Puts into `out` the parts of `quad` that `cover` leaves showing: the rows above and below
// it, and beside it the pieces to its left and right.
void cut_round(const UiQuad& quad, const ScreenBox& cover, std::vector<UiQuad>& out) {
    const ScreenBox& q = quad.box;
    const float top = std::max(q.min.y, cover.min.y), bottom = std::min(q.max.y, cover.max.y);
    for (const ScreenBox& part : {ScreenBox{q.min, {q.max.x, top}}, ScreenBox{{q.min.x, bottom}, q.max},
                                  ScreenBox{{q.min.x, top}, {cover.min.x, bottom}},
                                  ScreenBox{{cover.max.x, top}, {q.max.x, bottom}}})
        if (!empty(part)) out.push_back(part_of(quad, part));
}

float area(const ScreenBox& box) { return empty(box) ? 0.0f : (box.max.x - box.min.x) * (box.max.y - box.min.y); }

// Builds one item's quads, and notes the boxes of pixels that they paint over wholly.
class ItemQuads {
public:
    ItemQuads(std::vector<UiQuad>& out, std::vector<ScreenBox>& covers) : out_(out), covers_(covers) {}

    void plain(const UiItem& item, const ScreenBox& box, const ScreenBox& clip) {
        const bool opaque = item.style == SpriteStyle::Plain && item.color.a >= 1.0f;
        out_.push_back({box, Vec2{0.0f}, Vec2{1.0f}, box.max - box.min, item.color, item.color,
                        static_cast<int>(item.style), 0, clip, opaque});
        if (opaque) cover(box, clip);
    }

    // A rounded look cut on a grid: the rim's corners and edge strips keep the shape's sums,
    // and the inside, where the border and the edge's smoothing do not reach, is plain.
    void rounded(const UiItem& item, const ScreenBox& box, const ScreenBox& clip, const RoundedLook& look) {
        const Vec2 size = box.max - box.min;
        const float radius = std::min(look.radius, std::min(size.x, size.y) * 0.5f);
        if (radius < kRimWidth) {  // all rim
            out_.push_back({box, Vec2{0.0f}, Vec2{1.0f}, size, item.color, item.color, static_cast<int>(item.style), 0,
                            clip, false});
            return;
        }
        const float xs[] = {box.min.x, box.min.x + kRimWidth, box.min.x + radius, box.max.x - radius,
                            box.max.x - kRimWidth, box.max.x};
        const float ys[] = {box.min.y, box.min.y + kRimWidth, box.min.y + radius, box.max.y - radius,
                            box.max.y - kRimWidth, box.max.y};
        const auto cell = [&](int x0, int y0, int x1, int y1) { return ScreenBox{{xs[x0], ys[y0]}, {xs[x1], ys[y1]}}; };
        // The inside: a band across the middle, and caps above and below it between the corners.
        const bool opaque = item.color.a >= 1.0f;
        for (const ScreenBox& part : {cell(1, 2, 4, 3), cell(2, 1, 3, 2), cell(2, 3, 3, 4)}) {
            if (empty(part)) continue;
            const auto shade_at = [&](float y) {
                return glm::mix(look.shade_top, look.shade_bottom, (y - box.min.y) / size.y);
            };
            out_.push_back({part, Vec2{0.0f}, Vec2{1.0f}, part.max - part.min, shaded(item.color, shade_at(part.min.y)),
                            shaded(item.color, shade_at(part.max.y)), static_cast<int>(SpriteStyle::Plain), 0, clip,
                            opaque});
            if (opaque) cover(part, clip);
        }
        // The rim: four corners, and the strips along the edges between them.
        for (const ScreenBox& part : {cell(0, 0, 2, 2), cell(3, 0, 5, 2), cell(0, 3, 2, 5), cell(3, 3, 5, 5),
                                      cell(2, 0, 3, 1), cell(2, 4, 3, 5), cell(0, 2, 1, 3), cell(4, 2, 5, 3)}) {
            if (empty(part)) continue;
            out_.push_back({part, (part.min - box.min) / size, (part.max - box.min) / size, size, item.color,
                            item.color, static_cast<int>(item.style), 0, clip, false});
        }
    }

    void text(const UiItem& item, const LabelPicture& picture, const ScreenBox& clip) {
        const ScreenBox& box = picture.box;
        out_.push_back({box, Vec2{0.0f}, Vec2{1.0f}, box.max - box.min, item.color, item.color, kUiTextLook,
                        picture.texture, clip, false});
    }

private:
    void cover(const ScreenBox& box, const ScreenBox& clip) {
        const ScreenBox covered = intersect(box, clip);
        if (!empty(covered)) covers_.push_back(covered);
    }

    std::vector<UiQuad>& out_;
    std::vector<ScreenBox>& covers_;
};

}  // namespace

ScreenBox scissor_box(const ScreenBox& clip, float screen_height) {
    // As glScissor is called: whole pixels from the bottom left, the size cut down to whole
    // pixels apart from the corner's own rounding.
    const float left = std::trunc(clip.min.x), from_bottom = std::trunc(screen_height - clip.max.y);
    const float width = std::trunc(clip.max.x - clip.min.x), height = std::trunc(clip.max.y - clip.min.y);
    return {{left, screen_height - from_bottom - height}, {left + width, screen_height - from_bottom}};
}

void plan_ui_quads(const std::vector<UiItem>& items, float screen_height, const PictureOf& picture_of,
                   std::vector<UiQuad>& out) {
    out.clear();
    // From the top of the drawing down, so that what covers an item is known when it is met;
    // each item's quads are then turned back into drawing order.
    std::vector<ScreenBox> covers;
    std::vector<UiQuad> pieces, cut;
    ItemQuads quads(out, covers);
    const auto hidden = [&covers](const ScreenBox& box) {
        return std::any_of(covers.begin(), covers.end(), [&box](const ScreenBox& cover) { return contains(cover, box); });
    };
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->color.a <= 0.0f) continue;
        const ScreenBox clip = scissor_box(item->clip, screen_height);
        if (empty(clip) || hidden(clip)) continue;
        const std::size_t first = out.size(), covers_above = covers.size();
        if (item->kind == UiItem::Kind::Box) {
            if (item->fill <= 0.0f) continue;
            ScreenBox box = item->box;
            box.max.x = box.min.x + (box.max.x - box.min.x) * item->fill;
            const ScreenBox shown = intersect(box, clip);
            if (empty(shown) || hidden(shown)) continue;
            if (const auto look = rounded_look(item->style)) quads.rounded(*item, box, clip, *look);
            else quads.plain(*item, box, clip);
        } else {
            const std::optional<LabelPicture> picture = picture_of(*item);
            if (!picture) continue;
            const ScreenBox shown = intersect(picture->box, clip);
            if (empty(shown) || hidden(shown)) continue;
            quads.text(*item, *picture, clip);
        }
        // What the covers above hide of the item's quads is not drawn either.
        pieces.assign(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        out.resize(first);
        for (std::size_t c = 0; c < covers_above; ++c) {
            cut.clear();
            for (const UiQuad& piece : pieces) {
                const ScreenBox hidden_part = intersect(intersect(piece.box, piece.clip), covers[c]);
                if (area(hidden_part) >= kPixelsWorthCutting && pieces.size() + cut.size() < kMostPieces)
                    cut_round(piece, hidden_part, cut);
                else
                    cut.push_back(piece);
            }
            pieces.swap(cut);
        }
        out.insert(out.end(), pieces.begin(), pieces.end());
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }
    std::reverse(out.begin(), out.end());
}

bool same_draw(const UiQuad& a, const UiQuad& b) {
    return a.texture == 0 && b.texture == 0 && a.look == b.look && a.clip == b.clip && a.opaque == b.opaque;
}

void UiRuns::batch(std::vector<UiQuad>& quads) {
    batched_.clear();
    run_ends_.clear();
    const auto overlap = [](const UiQuad& a, const UiQuad& b) {
        return area(intersect(intersect(a.box, a.clip), intersect(b.box, b.clip))) > 0.0f;
    };
    for (const UiQuad& quad : quads) {
        // From the last run back: the first that can take it does, unless a run on the way
        // has a quad it would pass over.
        std::size_t joins = run_ends_.size();
        for (std::size_t run = run_ends_.size(); run-- > 0;) {
            const std::size_t start = run == 0 ? 0 : run_ends_[run - 1];
            if (same_draw(batched_[start], quad)) {
                joins = run;
                break;
            }
            const auto first = batched_.begin() + static_cast<std::ptrdiff_t>(start);
            const auto end = batched_.begin() + static_cast<std::ptrdiff_t>(run_ends_[run]);
            if (std::any_of(first, end, [&](const UiQuad& drawn) { return overlap(drawn, quad); })) break;
        }
        if (joins == run_ends_.size()) {
            batched_.push_back(quad);
            run_ends_.push_back(batched_.size());
            continue;
        }
        batched_.insert(batched_.begin() + static_cast<std::ptrdiff_t>(run_ends_[joins]), quad);
        for (std::size_t run = joins; run < run_ends_.size(); ++run) ++run_ends_[run];
    }
    quads.swap(batched_);
}

}  // namespace tharvos
