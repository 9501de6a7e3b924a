// The UI's quads as planned for the GL: items that later opaque ones cover are left out (and
// a covered label's picture is never made), and a rounded button or panel cut into a plain
// inside and a shaped rim paints every pixel of its box once, with the colour and shape the
// whole box would have had there; what a later opaque box hides of an item is cut away. Quads
// that can share a draw are brought together, and those that overlap keep their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/render/ui_quads.hpp"

namespace tharvos {

namespace {

constexpr float kScreenWidth = 1280.0f, kScreenHeight = 720.0f;
constexpr ScreenBox kScreen{{0.0f, 0.0f}, {kScreenWidth, kScreenHeight}};

UiItem box(ScreenBox at, float alpha, SpriteStyle style = SpriteStyle::Plain, ScreenBox clip = kScreen,
           float fill = 1.0f) {
    return {UiItem::Kind::Box, at, clip, Color{0.2f, 0.4f, 0.6f, alpha}, fill, style};
}

// Each item gets a colour of its own, so that its quads tell it apart.
std::vector<UiItem> told_apart(std::vector<UiItem> items) {
    for (std::size_t i = 0; i < items.size(); ++i) items[i].color.r = 0.01f * static_cast<float>(i + 1);
    return items;
}

std::vector<UiQuad> plan(const std::vector<UiItem>& items, const PictureOf& picture_of = {}) {
    std::vector<UiQuad> quads;
    plan_ui_quads(items, kScreenHeight, picture_of, quads);
    return quads;
}

bool drawn(const std::vector<UiQuad>& quads, const UiItem& item) {
    return std::any_of(quads.begin(), quads.end(), [&](const UiQuad& quad) { return quad.top == item.color; });
}

struct CoverCase {
    const char* what;
    std::vector<UiItem> items;
    std::vector<bool> drawn;  // each item's
};

const ScreenBox kSmall{{100.0f, 100.0f}, {200.0f, 200.0f}};
const ScreenBox kLarge{{50.0f, 50.0f}, {300.0f, 300.0f}};

const CoverCase kCovers[] = {
    {"under a later opaque box", {box(kSmall, 0.5f), box(kLarge, 1.0f)}, {false, true}},
    {"over an opaque box", {box(kLarge, 1.0f), box(kSmall, 0.5f)}, {true, true}},
    {"partly under an opaque box", {box({{100, 100}, {400, 200}}, 0.5f), box(kLarge, 1.0f)}, {true, true}},
    {"under a box that lets it show through", {box(kSmall, 1.0f), box(kLarge, 0.99f)}, {true, true}},
    {"under an opaque sign of its own shape", {box(kSmall, 1.0f), box(kLarge, 1.0f, SpriteStyle::Round)}, {true, true}},
    {"under an opaque box that a scroll view cuts short",
     {box(kSmall, 1.0f), box(kLarge, 1.0f, SpriteStyle::Plain, {{0, 0}, {150, 720}})},
     {true, true}},
    {"in a scroll view whose view is covered, though its box is not",
     {box({{100, 100}, {900, 200}}, 1.0f, SpriteStyle::Plain, kSmall), box(kLarge, 1.0f)},
     {false, true}},
    {"under the filled part of a box", {box(kSmall, 1.0f), box(kLarge, 1.0f, SpriteStyle::Plain, kScreen, 0.7f)}, {false, true}},
    {"under the empty part of a box",
     {box({{260, 100}, {290, 200}}, 1.0f), box(kLarge, 1.0f, SpriteStyle::Plain, kScreen, 0.7f)},
     {true, true}},
    {"under the inside of an opaque panel", {box(kSmall, 1.0f), box(kLarge, 1.0f, SpriteStyle::Panel)}, {false, true}},
    {"under a corner of an opaque button",
     {box({{50, 50}, {60, 60}}, 1.0f), box(kLarge, 1.0f, SpriteStyle::Button)},
     {true, true}},
    {"under the inside of a panel that lets it show through",
     {box(kSmall, 1.0f), box(kLarge, 0.9f, SpriteStyle::Panel)},
     {true, true}},
    {"under what covers the screen", {box(kLarge, 1.0f, SpriteStyle::Star), box(kSmall, 0.5f), box(kScreen, 1.0f)},
     {false, false, true}},
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }

class Covers : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Covers, LeaveOutWhatCannotShow) {
    const CoverCase& c = GetParam();
    const std::vector<UiItem> items = told_apart(c.items);
    const std::vector<UiQuad> quads = plan(items);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(drawn(quads, items[i]), c.drawn[i]) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, Covers, ::testing::ValuesIn(kCovers),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A label's picture is made only when it might show, and it is left out by where its picture
// lands, which may spill out of its box.
TEST(Labels, AreLeftOutByTheirPicturesAndTheirPicturesOnlyMadeWhenTheyMightShow) {
    UiItem under_screen{UiItem::Kind::Label, kSmall, kScreen, Color{0.01f, 1, 1, 1}};
    UiItem spilling{UiItem::Kind::Label, kSmall, kScreen, Color{0.02f, 1, 1, 1}};
    UiItem inside{UiItem::Kind::Label, kSmall, kScreen, Color{0.03f, 1, 1, 1}};
    const UiItem cover_large = box(kLarge, 1.0f);
    int asked = 0;
    const PictureOf picture_of = [&](const UiItem& item) -> std::optional<LabelPicture> {
        ++asked;
        if (item.color == spilling.color) return LabelPicture{{{100, 100}, {320, 150}}, 7};
        return LabelPicture{{{110, 110}, {190, 140}}, 8};
    };
    const std::vector<UiQuad> covered = plan({under_screen, box(kScreen, 1.0f)}, picture_of);
    EXPECT_EQ(asked, 0) << "the picture of a label under an opaque screen was made";
    EXPECT_FALSE(drawn(covered, under_screen));

    const std::vector<UiQuad> quads = plan({spilling, inside, cover_large}, picture_of);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(drawn(quads, spilling)) << "its picture reaches past the cover";
    EXPECT_FALSE(drawn(quads, inside));
}

// The UI shader's rounded looks (shaders.cpp), for checking the quads against.
struct RoundedShader {
    float radius, shade_top, shade_bottom;

    static float rounded_box(Vec2 p, Vec2 half_size, float radius) {
        const Vec2 q = glm::abs(p) - half_size + radius;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }
    // Where the shader's border and edge smoothing leave the box's colour alone.
    bool plain_at(Vec2 p, Vec2 size) const {
        return rounded_box(p, size * 0.5f, std::min(radius, std::min(size.x, size.y) * 0.5f)) <= -3.5f;
    }
    float shade(float v) const { return glm::mix(shade_top, shade_bottom, v); }
};

struct RoundedCase {
    const char* what;
    SpriteStyle style;
    ScreenBox box;
    float alpha;
    float fill;
};

const RoundedCase kRounded[] = {
    {"a button", SpriteStyle::Button, {{100.0f, 200.0f}, {420.0f, 280.0f}}, 1.0f, 1.0f},
    {"a panel at fractions of a pixel", SpriteStyle::Panel, {{33.3f, 17.75f}, {1000.6f, 690.2f}}, 1.0f, 1.0f},
    {"a panel that lets things show through", SpriteStyle::Panel, {{0.0f, 0.0f}, {640.0f, 360.0f}}, 0.6f, 1.0f},
    {"a thin button, its corners smaller", SpriteStyle::Button, {{10.0f, 10.0f}, {300.0f, 26.0f}}, 1.0f, 1.0f},
    {"a button filled to a part", SpriteStyle::Button, {{10.0f, 10.0f}, {410.0f, 70.0f}}, 1.0f, 0.4f},
    {"a button too small to cut", SpriteStyle::Button, {{10.0f, 10.0f}, {16.0f, 40.0f}}, 1.0f, 1.0f},
};

void PrintTo(const RoundedCase& c, std::ostream* os) { *os << c.what; }

class RoundedLooks : public ::testing::TestWithParam<RoundedCase> {};

// Checks that `quads` (one item's) paint each pixel of the item's box once, but those inside
// `covered`, with the colour and shape coordinates the whole box would have had there.
void expect_painted_as_the_whole_box(const UiItem& item, const std::vector<UiQuad>& quads,
                                     const ScreenBox& covered = {}) {
    const RoundedShader shader = item.style == SpriteStyle::Button ? RoundedShader{12.0f, 1.18f, 0.82f}
                                                                   : RoundedShader{16.0f, 1.06f, 0.94f};
    ScreenBox whole = item.box;
    whole.max.x = whole.min.x + (whole.max.x - whole.min.x) * item.fill;
    const Vec2 size = whole.max - whole.min;
    const auto inside = [](const ScreenBox& box, float x, float y) {
        return x >= box.min.x && x < box.max.x && y >= box.min.y && y < box.max.y;
    };
    int plain_pixels = 0, hidden_pixels = 0, hidden_painted = 0;
    for (float y = std::floor(whole.min.y) + 0.5f; y < whole.max.y + 1.0f; y += 1.0f)
        for (float x = std::floor(whole.min.x) + 0.5f; x < whole.max.x + 1.0f; x += 1.0f) {
            const Vec2 centre{x, y};
            int painted = 0;
            for (const UiQuad& quad : quads) {
                if (!inside(quad.box, x, y)) continue;
                ++painted;
                const Vec2 t = (centre - quad.box.min) / (quad.box.max - quad.box.min);
                const Vec2 whole_uv = (centre - whole.min) / size;
                if (item.style == SpriteStyle::Plain) {
                    EXPECT_NEAR(quad.top.g, item.color.g, 1e-6f);
                    EXPECT_NEAR(quad.bottom.g, item.color.g, 1e-6f);
                } else if (quad.look == static_cast<int>(SpriteStyle::Plain)) {
                    ++plain_pixels;
                    EXPECT_TRUE(shader.plain_at(centre - (whole.min + whole.max) * 0.5f, size))
                        << "a plain quad at the rim, at " << x << ", " << y;
                    const float green = glm::mix(quad.top.g, quad.bottom.g, t.y);
                    EXPECT_NEAR(green, item.color.g * shader.shade(whole_uv.y), 1e-4f) << "at " << x << ", " << y;
                    EXPECT_EQ(quad.opaque, item.color.a >= 1.0f);
                } else {
                    EXPECT_EQ(quad.look, static_cast<int>(item.style));
                    const Vec2 uv = glm::mix(quad.uv_min, quad.uv_max, t);
                    EXPECT_NEAR(uv.x, whole_uv.x, 1e-4f);
                    EXPECT_NEAR(uv.y, whole_uv.y, 1e-4f);
                    EXPECT_EQ(quad.shape_size, size);
                    EXPECT_NEAR(glm::mix(quad.top.g, quad.bottom.g, t.y), item.color.g, 1e-6f);
                    EXPECT_FALSE(quad.opaque);
                }
            }
            if (inside(whole, x, y) && inside(covered, x, y)) {
                ASSERT_LE(painted, 1) << "at " << x << ", " << y;  // the cover paints over it anyway
                hidden_painted += painted;
                ++hidden_pixels;
            } else {
                ASSERT_EQ(painted, inside(whole, x, y) ? 1 : 0) << "at " << x << ", " << y;
            }
        }
    // Slivers of a quad under the cover may be left uncut; the bulk of it is not drawn.
    EXPECT_LE(hidden_painted, hidden_pixels / 10);
    // The inside, where it can be had, is most of a large box.
    if (size.x > 100.0f && size.y > 50.0f && covered == ScreenBox{}) {
        EXPECT_GT(plain_pixels, size.x * size.y * 0.8f);
    }
}

// Every pixel of the box is painted by exactly one quad; a plain quad only where the shader
// would draw the plain shaded colour, with that colour; a shaped quad with the shape's
// coordinates of the whole box.
TEST_P(RoundedLooks, PaintEachPixelOnceAsTheWholeBoxWould) {
    const RoundedCase& c = GetParam();
    const UiItem item = box(c.box, c.alpha, c.style, kScreen, c.fill);
    expect_painted_as_the_whole_box(item, plan({item}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundedLooks, ::testing::ValuesIn(kRounded),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// What a later opaque box hides of a big item is cut out of its quads, and the rest drawn as
// the whole item would have been: a panel's rim and shaded inside, a dimmer over the screen,
// a sign's shape.
TEST(Cuts, LeaveOutWhatALaterOpaqueBoxHidesOfAnItem) {
    const ScreenBox cover{{300.5f, 150.0f}, {900.0f, 400.25f}};
    UiItem opaque = box(cover, 1.0f);
    opaque.color.g = 0.9f;
    for (const UiItem& under : {box({{100, 100}, {1000, 600}}, 0.8f, SpriteStyle::Panel), box(kScreen, 0.5f),
                                box({{250, 120}, {350, 500}}, 0.5f, SpriteStyle::Button),
                                box({{200, 100}, {500, 450}}, 1.0f, SpriteStyle::Round)}) {
        std::vector<UiQuad> quads = plan({under, opaque});
        ASSERT_EQ(std::count_if(quads.begin(), quads.end(), [&](const UiQuad& q) { return q.top == opaque.color; }), 1);
        std::erase_if(quads, [&](const UiQuad& q) { return q.top == opaque.color; });
        expect_painted_as_the_whole_box(under, quads, cover);
    }
}

// The scissor's pixels as glScissor takes them, from the bottom left and cut to whole pixels.
TEST(Scissor, IsTheWholePixelsTheGlLetsThrough) {
    EXPECT_EQ(scissor_box(kScreen, kScreenHeight), kScreen);
    EXPECT_EQ(scissor_box({{10.5f, 20.25f}, {101.2f, 60.9f}}, kScreenHeight),
              (ScreenBox{{10.0f, 720.0f - 659.0f - 40.0f}, {100.0f, 720.0f - 659.0f}}));
}


// Quads for batching: a look, a box, a picture (0: none), a clip; each told apart by its top
// colour's red, its place in the plan.
struct RunQuad {
    int look;
    ScreenBox box;
    uint32_t texture = 0;
    ScreenBox clip = kScreen;
    bool opaque = false;
};

struct RunsCase {
    const char* what;
    std::vector<RunQuad> quads;
    std::size_t draws;  // once batched
};

// The part of a quad that its clip lets through.
ScreenBox drawn_part(const UiQuad& quad) {
    return {glm::max(quad.box.min, quad.clip.min), glm::min(quad.box.max, quad.clip.max)};
}

std::size_t draws(const std::vector<UiQuad>& quads) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) count += i == 0 || !same_draw(quads[i - 1], quads[i]) ? 1 : 0;
    return count;
}

ScreenBox at_x(float left, float right) { return {{left, 100.0f}, {right, 200.0f}}; }

const RunsCase kRuns[] = {
    {"a panel's buttons, each a box, a rim and a label, take a draw for the boxes and one for the rims",
     {{1, at_x(0, 100)}, {2, at_x(0, 100)}, {100, at_x(10, 90), 7},
      {1, at_x(200, 300)}, {2, at_x(200, 300)}, {100, at_x(210, 290), 8},
      {1, at_x(400, 500)}, {2, at_x(400, 500)}, {100, at_x(410, 490), 9}},
     5},
    {"a quad stays after one of another look that it overlaps",
     {{1, at_x(0, 100)}, {2, at_x(50, 150)}, {1, at_x(100, 200)}},
     3},
    {"a quad passes over one it only touches at an edge",
     {{1, at_x(0, 100)}, {2, at_x(100, 200)}, {1, at_x(200, 300)}},
     2},
    {"a quad passes over one whose clip keeps it away",
     {{1, at_x(0, 100)}, {2, at_x(0, 300), 0, at_x(0, 50)}, {1, at_x(200, 300)}},
     2},
    {"quads with other clips, other blending or pictures of their own never share a draw",
     {{1, at_x(0, 100)}, {1, at_x(200, 300), 0, at_x(150, 400)}, {1, at_x(500, 600), 0, kScreen, true},
      {100, at_x(700, 800), 3}, {100, at_x(900, 1000), 3}},
     5},
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.what; }

class Runs : public ::testing::TestWithParam<RunsCase> {};

TEST_P(Runs, BringTogetherWhatOneDrawCanTakeAndKeepTheOrderOfWhatOverlaps) {
    std::vector<UiQuad> planned;
    for (const RunQuad& quad : GetParam().quads) {
        const Color told{0.01f * static_cast<float>(planned.size() + 1), 0.0f, 0.0f, 1.0f};
        planned.push_back({quad.box, {0, 0}, {1, 1}, {0, 0}, told, told, quad.look, quad.texture, quad.clip, quad.opaque});
    }
    std::vector<UiQuad> batched = planned;
    UiRuns runs;
    runs.batch(batched);
    EXPECT_EQ(draws(batched), GetParam().draws);
    const auto place = [&batched](const UiQuad& quad) {
        return std::find_if(batched.begin(), batched.end(), [&](const UiQuad& q) { return q.top == quad.top; }) - batched.begin();
    };
    ASSERT_EQ(batched.size(), planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i) {
        ASSERT_LT(place(planned[i]), static_cast<std::ptrdiff_t>(batched.size())) << "quad " << i << " is lost";
        for (std::size_t j = i + 1; j < planned.size(); ++j) {
            const ScreenBox a = drawn_part(planned[i]), b = drawn_part(planned[j]);
            const bool overlap = std::min(a.max.x, b.max.x) > std::max(a.min.x, b.min.x) &&
                                 std::min(a.max.y, b.max.y) > std::max(a.min.y, b.min.y);
            if (overlap) {
                EXPECT_LT(place(planned[i]), place(planned[j])) << "quads " << i << " and " << j;
            }
        }
    }
    // Its room kept from the last frame, the same plan batches the same again.
    std::vector<UiQuad> again = planned;
    runs.batch(again);
    const auto order = [](const std::vector<UiQuad>& quads) {
        std::vector<float> told;
        for (const UiQuad& quad : quads) told.push_back(quad.top.r);
        return told;
    };
    EXPECT_EQ(order(again), order(batched));
}

INSTANTIATE_TEST_SUITE_P(Cases, Runs, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace

}  // namespace tharvos
