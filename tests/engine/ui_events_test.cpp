// Clicks and touches: which button a point reaches (drawing order, blocking panels, hidden and
// locked buttons), pointers by id, and the canvas fitted to screens of other shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/ui_events.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

// Records which button's binding ran.
class ClickLog : public Behaviour {
public:
    // Static, so every ClickLog in the process shares one list and it outlives each test's game. A
    // test has to clear it after loading its scene, or it would count the clicks of an earlier
    // test.
    static inline std::vector<std::string> clicked;
    void Clicked(const std::string& name) { clicked.push_back(name); }
};

// The name given here is the second half of the "ClickLog.Clicked" that the scenes below put in
// "call", so the two must change together.
THARVOS_BEHAVIOUR(ClickLog) { type.op("Clicked", &ClickLog::Clicked); }

// A box centred at (x, y) of the canvas, w by h units.
std::string rect_at(int x, int y, int w, int h) {
    // With the anchor at [0, 0] the offset runs from the parent's top left corner, x to the right
    // and y down, to the centre of the box. For example, rect_at(320, 100, 200, 100) covers
    // 220..420 x 50..150.
    return "{\"type\": \"UiRect\", \"anchor\": [0, 0], \"offset\": [" + std::to_string(x) + ", " + std::to_string(y) +
           "], \"size\": [" + std::to_string(w) + ", " + std::to_string(h) + "]}";
}
// The binding passes the button's own name as its argument, which is how the log tells the buttons
// apart. The scene must hold an object "Log" with a ClickLog. The name goes into the JSON
// unescaped, so it may hold no quotes or backslashes.
std::string button(const std::string& name) {
    return "{\"type\": \"Button\", \"onClick\": [{\"target\": \"Log\", \"call\": \"ClickLog.Clicked\", \"arg\": \"" +
           name + "\"}]}";
}
constexpr const char* kImage = R"({"type": "Image"})";

// Each region of the 1280x720 canvas shows one rule; the comments give the boxes.
std::string hit_scene() {
    const std::string b = rect_at(200, 100, 200, 100);  // Back: 100..300 x 50..150
    // The order of siblings is the drawing order, so moving an entry changes what the cases below
    // expect. Front (220..420) overlaps Back (100..300) over x 220..300. HiddenButton and Inside
    // share Mid's box and come after it, so they would win there if hidden objects counted. Mid
    // has no Image, which makes it the case of a button that is hit without one.
    return R"({"objects": [
      {"name": "Log", "components": [{"type": "ClickLog"}]},
      {"name": "Canvas", "components": [{"type": "UiRect", "stretch": true}], "children": [
        {"name": "Back", "components": [)" + b + ", " + kImage + ", " + button("Back") + R"(], "children": [
          {"name": "Label", "components": [{"type": "UiRect", "stretch": true}, {"type": "Text", "text": "BACK"}]},
          {"name": "Icon", "components": [{"type": "UiRect", "offset": [-60, 0], "size": [40, 40]}, )" +
           kImage + R"(]}]},
        {"name": "Front", "components": [)" + rect_at(320, 100, 200, 100) + ", " + kImage + ", " + button("Front") + R"(]},
        {"name": "Mid", "components": [)" + rect_at(200, 300, 200, 100) + ", " + button("Mid") + R"(]},
        {"name": "HiddenButton", "active": false, "components": [)" + rect_at(200, 300, 200, 100) + ", " + kImage +
           ", " + button("HiddenButton") + R"(]},
        {"name": "HiddenGroup", "active": false, "children": [
          {"name": "Inside", "components": [)" + rect_at(200, 300, 200, 100) + ", " + kImage + ", " + button("Inside") + R"(]}]},
        {"name": "BelowLocked", "components": [)" + rect_at(600, 300, 200, 100) + ", " + kImage + ", " + button("BelowLocked") + R"(]},
        {"name": "Locked", "components": [)" + rect_at(600, 300, 200, 100) + ", " + kImage + R"(,
          {"type": "Button", "interactable": false, "onClick": [{"target": "Log", "call": "ClickLog.Clicked", "arg": "Locked"}]}]},
        {"name": "Covered", "components": [)" + rect_at(200, 500, 200, 100) + ", " + kImage + ", " + button("Covered") + R"(]},
        {"name": "Panel", "components": [)" + rect_at(200, 500, 400, 200) + ", " + kImage + R"(]},
        {"name": "UnderGlass", "components": [)" + rect_at(600, 500, 200, 100) + ", " + kImage + ", " + button("UnderGlass") + R"(]},
        {"name": "Glass", "components": [)" + rect_at(600, 500, 400, 200) + R"(, {"type": "Image", "raycast": false}]},
        {"name": "Frame", "components": [)" + rect_at(1000, 300, 300, 300) + ", " + kImage + R"(], "children": [
          {"name": "Child", "components": [{"type": "UiRect", "size": [100, 100]}, )" + kImage + ", " + button("Child") + R"(]}]},
        {"name": "Buried", "components": [)" + rect_at(1000, 600, 200, 100) + ", " + kImage + ", " + button("Buried") + R"(]}
      ]},
      {"name": "Overlay", "components": [)" + rect_at(1000, 600, 200, 100) + ", " + kImage + R"(]}
    ]})";
}

class UiHits : public ::testing::Test {
protected:
    void SetUp() override {
        game.write_scene("Hits", hit_scene());
        // load returns an empty string on success and the error otherwise. A fatal failure in
        // SetUp keeps googletest from running the test body, so no test clicks on a scene that did
        // not load.
        ASSERT_EQ(game.load("Hits"), "");
        ClickLog::clicked.clear();
    }
    UiEvents& ui() { return game.engine().ui(); }
    // Hands over the list and leaves an empty one behind, so each check sees only the clicks made
    // since the last call.
    std::vector<std::string> take_clicks() { return std::exchange(ClickLog::clicked, {}); }

    testing::TempGame game;
};

struct HitCase {
    const char* what;
    Vec2 point;       // screen pixels; the default screen is the 1280x720 canvas itself
    const char* hit;  // the object hit ("" for none)
    // The name the button's binding logs, or "" when no binding may run. It is apart from the hit
    // because an object can take the hit and still click nothing, as Locked and Panel do.
    const char* clicked;
};

// Each point is chosen to lie in the boxes its rule is about. {110, 60} is on Back and its label
// but clear of the icon, which covers 120..160 x 80..120. {1000, 180} is inside Frame (850..1150 x
// 150..450) but above Child, which starts at y 250.
const HitCase kHits[] = {
    {"a label does not hide its button", {110, 60}, "Canvas/Back", "Back"},
    {"an icon passes the click to its button", {140, 100}, "Canvas/Back/Icon", "Back"},
    {"the later sibling is on top where two overlap", {260, 100}, "Canvas/Front", "Front"},
    {"hidden buttons, and buttons of a hidden parent, are passed over", {200, 300}, "Canvas/Mid", "Mid"},
    {"a button that is not interactable blocks the one under it", {600, 300}, "Canvas/Locked", ""},
    {"a panel blocks the button under it", {200, 500}, "Canvas/Panel", ""},
    {"an image with raycast off lets the click through", {600, 500}, "Canvas/UnderGlass", "UnderGlass"},
    {"a child is over its parent", {1000, 300}, "Canvas/Frame/Child", "Child"},
    {"the parent around a child takes the hit and clicks nothing", {1000, 180}, "Canvas/Frame", ""},
    {"a later root is over an earlier one", {1000, 600}, "Overlay", ""},
    {"empty canvas", {640, 700}, "", ""},
    {"off the screen", {-1, 100}, "", ""},
};

TEST_F(UiHits, AClickReachesTheTopmostLiveInteractableButtonAndNothingElse) {
    for (const HitCase& c : kHits) {
        SCOPED_TRACE(c.what);
        // Asking for the hit must run no binding. If it did, the list taken after the click would
        // hold one name too many.
        const Object* hit = ui().hit(c.point);
        EXPECT_EQ(hit ? hit->path() : "", c.hit);
        const Button* clicked = ui().click(c.point);
        // An empty name stands for no click at all, so it has to become an empty list and not a
        // list holding one empty string.
        EXPECT_EQ(take_clicks(), *c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
        EXPECT_EQ(clicked != nullptr, *c.clicked != '\0');
    }
}

TEST_F(UiHits, APointerClicksWhereItGoesDownAndComesUpOverTheSameButton) {
    // The front point is at x 400, past Back's right edge at 300. A point in the overlap, such as
    // (260, 100), would not do for leaving one button for the other.
    const Vec2 back{110, 60}, front{400, 100}, mid{200, 300};
    ui().pointer_down(0, back);
    EXPECT_NE(ui().pointer_up(0, {150, 140}), nullptr);  // moved, but still over Back
    EXPECT_EQ(take_clicks(), std::vector<std::string>{"Back"});

    ui().pointer_down(0, back);
    EXPECT_EQ(ui().pointer_up(0, front), nullptr);  // slid off onto another button
    // The release over Front has already ended this press, so coming up over Back, where it began,
    // must not bring the click back.
    EXPECT_EQ(ui().pointer_up(0, back), nullptr);   // already up
    EXPECT_EQ(ui().pointer_up(7, back), nullptr);   // never went down
    EXPECT_TRUE(take_clicks().empty());

    // Two fingers at once, lifted in the other order.
    ui().pointer_down(1, back);
    // Each id keeps the button it went down on. With one shared press, the second finger would
    // overwrite the first and Back would never be clicked. The list is in the order of the
    // releases, so Front comes first.
    ui().pointer_down(2, front);
    ui().pointer_up(2, front);
    ui().pointer_up(1, back);
    EXPECT_EQ(take_clicks(), (std::vector<std::string>{"Front", "Back"}));

    // A panel shown while the finger is down: the button under it is not clicked.
    ui().pointer_down(3, mid);
    // HiddenButton has the same box as Mid and is a later sibling, so once shown it lies on top.
    // The finger went down on Mid and comes up on HiddenButton, and neither may be clicked.
    game.engine().world().find("Canvas/HiddenButton")->show();
    EXPECT_EQ(ui().pointer_up(3, mid), nullptr);
    EXPECT_TRUE(take_clicks().empty());
}

TEST(UiHitsAcrossLoads, AWindowKeptAcrossLoadsStaysOverTheScenesLoadedAfterIt) {
    testing::TempGame game;
    const std::string panel = rect_at(640, 360, 600, 400) + ", " + kImage;
    // The target is the kept Window itself, which carries the ClickLog, so the button and the
    // object it calls survive the second load together.
    const std::string claim = R"({"type": "Button", "onClick": [{"target": "Window", "call": "ClickLog.Clicked", "arg": "Claim"}]})";
    // Menu is the later root and its panel (340..940 x 160..560) covers the whole Claim button
    // (540..740 x 310..410). Window is still expected on top, so being kept outweighs the order of
    // the roots even in the scene that brought it.
    game.write_scene("First", R"({"objects": [
      {"name": "Window", "keep": true, "components": [{"type": "ClickLog"}], "children": [
        {"name": "Claim", "components": [)" + rect_at(640, 360, 200, 100) + ", " + kImage + ", " + claim + R"(]}]},
      {"name": "Menu", "components": [)" + panel + R"(]}]})");
    game.write_scene("Second", R"({"objects": [{"name": "Menu", "components": [)" + panel + R"(]}]})");
    // The order matters: Second has no Window of its own, so the click can find Claim there only
    // because First was loaded before it in the same game.
    for (const char* scene : {"First", "Second"}) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(game.load(scene), "");
        ClickLog::clicked.clear();
        EXPECT_NE(game.engine().ui().click({640, 360}), nullptr);
        EXPECT_EQ(ClickLog::clicked, std::vector<std::string>{"Claim"});
    }
}

TEST(CanvasScaler, TakesOnlyScreenSizesItCanFit) {
    CanvasScaler scaler;
    // A size that is accepted comes first, so that the loop can show a refused one leaves the
    // former screen in place.
    ASSERT_TRUE(scaler.set_screen(2340, 1080));
    for (auto [w, h] : {std::pair{0, 720}, {1280, 0}, {-5, 720}, {CanvasScaler::kMaxSide + 1, 720}}) {
        EXPECT_FALSE(scaler.set_screen(w, h)) << w << "x" << h;
        EXPECT_EQ(scaler.screen(), (Vec2{2340, 1080}));
    }
}

struct ScreenCase {
    const char* what;
    int width, height;
    // Screen pixels per canvas unit, the same in both directions. It is the smaller of width /
    // 1280 and height / 720: for 2340x1080 these are about 1.83 and 1.5, so 1.5.
    float scale;
    // The screen divided by the scale, so one side keeps its reference length and the other may
    // grow: 2340x1080 at 1.5 gives 1560x720, and 2048x1536 at 1.6 gives 1280x960.
    Vec2 canvas;
    // In screen pixels: the pause button anchored to the top right corner, the stick anchored
    // to the bottom left one.
    Vec2 pause_min, pause_max, stick_min, stick_max;
};

// To work out a row, place the box on the canvas and multiply by the scale. For 19.5:9, Pause is
// centred at (1560 - 60, 50), so its 80 unit box runs from (1460, 10) to (1540, 90), which times
// 1.5 is (2190, 15) to (2310, 135).
const ScreenCase kScreens[] = {
    {"16:9 at the reference size", 1280, 720, 1.0f, {1280, 720}, {1180, 10}, {1260, 90}, {60, 440}, {280, 660}},
    {"16:9 full HD", 1920, 1080, 1.5f, {1280, 720}, {1770, 15}, {1890, 135}, {90, 660}, {420, 990}},
    {"19.5:9", 2340, 1080, 1.5f, {1560, 720}, {2190, 15}, {2310, 135}, {90, 660}, {420, 990}},
    {"4:3", 2048, 1536, 1.6f, {1280, 960}, {1888, 16}, {2016, 144}, {96, 1088}, {448, 1440}},
    {"4:3 small", 1024, 768, 0.8f, {1280, 960}, {944, 8}, {1008, 72}, {48, 544}, {224, 720}},
};

void expect_near(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

TEST(CanvasScaler, BoxesAnchoredToEdgesStayOnTheScreensEdges) {
    testing::TempGame game;
    game.write_scene("Hud", R"({"objects": [
      {"name": "Log", "components": [{"type": "ClickLog"}]},
      {"name": "Canvas", "components": [{"type": "UiRect", "stretch": true}], "children": [
        {"name": "Controls", "components": [{"type": "UiRect", "stretch": true}], "children": [
          {"name": "Pause", "components": [{"type": "UiRect", "anchor": [1, 0], "offset": [-60, 50], "size": [80, 80]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Log", "call": "ClickLog.Clicked", "arg": "Pause"}]}]},
          {"name": "Stick", "components": [
            {"type": "UiRect", "anchor": [0, 1], "offset": [170, -170], "size": [220, 220]}, {"type": "Image"}]}]}]}]})");
    ASSERT_EQ(game.load("Hud"), "");
    Engine& engine = game.engine();
    // Both references serve every row, since the scene is loaded once and only the screen changes.
    // The boxes are worked out anew from the canvas size passed to canvas_box.
    const UiRect& pause = *engine.world().find("Canvas/Controls/Pause")->get<UiRect>();
    const UiRect& stick = *engine.world().find("Canvas/Controls/Stick")->get<UiRect>();
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.what);
        CanvasScaler& scaler = engine.canvas();
        // Fatal on purpose: after a refused size the scaler would still hold the previous row's
        // screen, and every check below would fail for the wrong reason.
        ASSERT_TRUE(scaler.set_screen(c.width, c.height));
        EXPECT_FLOAT_EQ(scaler.scale(), c.scale);
        expect_near(scaler.canvas(), c.canvas, "canvas");
        const UiRect::Box p = pause.canvas_box(scaler.canvas()), s = stick.canvas_box(scaler.canvas());
        expect_near(scaler.to_screen(p.min), c.pause_min, "pause min");
        expect_near(scaler.to_screen(p.max), c.pause_max, "pause max");
        expect_near(scaler.to_screen(s.min), c.stick_min, "stick min");
        expect_near(scaler.to_screen(s.max), c.stick_max, "stick max");
        // A finger on the pause button, in screen pixels, reaches it.
        ClickLog::clicked.clear();
        // The middle of the expected box, (2250, 75) for 19.5:9. click takes screen pixels, so
        // this also checks that the point is converted to canvas units before buttons are
        // searched.
        engine.ui().click((c.pause_min + c.pause_max) * 0.5f);
        EXPECT_EQ(ClickLog::clicked, std::vector<std::string>{"Pause"});
        expect_near(scaler.to_canvas(scaler.to_screen({12, 34})), {12, 34}, "round trip");
    }
}

}  // namespace

}  // namespace tharvos
