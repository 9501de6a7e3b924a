// What the UI draws: the menu's buttons drawn where their hit rectangles are, everything kept
// on screens of other shapes, scroll views clipping their content, the touch layout hidden
// (and untouchable) while it is off, the buttons' hover and pressed looks, drop-down lists
// open over what follows them, the ads' cards over everything, stage lists hiding the map
// selection, and signs without texts on them.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/ui_view.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/map_game.hpp"

namespace tharvos {

namespace {

using testing::PrintTo;

// Finds the box drawn for an object by geometry, since the comparison uses an item's kind and
// corners and not its owner. The result points into items, so it is good only until that vector is
// filled again, and it is null when no box matches.
const UiItem* box_of(const std::vector<UiItem>& items, const Object& object) {
    // The hit rectangle is worked out in canvas units and both corners are then converted to
    // screen pixels. The scaler must therefore still have the screen size that the items were
    // gathered for.
    const UiRect::Box want = object.get<UiRect>()->canvas_box(object.engine().canvas().canvas());
    const CanvasScaler& scaler = object.engine().canvas();
    // Scaling leaves small rounding errors, so corners may differ by up to 0.01 pixel on each
    // axis. Checking the kind keeps out texts that are stretched over the same rectangle as their
    // button.
    for (const UiItem& item : items)
        if (item.kind == UiItem::Kind::Box && glm::all(glm::epsilonEqual(item.box.min, scaler.to_screen(want.min), 0.01f)) &&
            glm::all(glm::epsilonEqual(item.box.max, scaler.to_screen(want.max), 0.01f)))
            return &item;
    return nullptr;
}

// One screen size to try. The test body reads width and height; what says in words which shape the
// row stands for.
struct ScreenCase {
    const char* what;
    int width;
    int height;
};

// The rows vary the shape as well as the size: 1280x720 and 1920x1080 are both 16:9, 2048x1536 and
// 640x480 are both 4:3, and 2340/1080 is about 2.17, which is 19.5:9. A layout that fits one shape
// can still run off the edge on another.
const ScreenCase kScreens[] = {
    {"16:9 at the reference size", 1280, 720},
    {"16:9 full HD", 1920, 1080},
    {"4:3 tablet", 2048, 1536},
    {"19.5:9 phone", 2340, 1080},
    {"small window", 640, 480},
};

class MenuOnScreens : public ::testing::TestWithParam<ScreenCase> {};

// Every live button of the menu is drawn as a box exactly over its hit rectangle; a click at
// the middle of the menu's main buttons reaches them; nothing drawn leaves the screen.
TEST_P(MenuOnScreens, ButtonsAreDrawnOverTheirHitRectanglesAndStayOnScreen) {
    const ScreenCase& c = GetParam();
    testing::MapGame game;
    ASSERT_EQ(game.load("MainMenu"), "");
    Engine& engine = game.engine();
    // Past the first-run panels and the day's reward, as a returning player sees the menu.
    for (const char* covering : {"Canvas/privacypanel", "Canvas/Language"})
        if (Object* panel = engine.world().find(covering)) panel->hide();
    // Objects that outlive a scene load are not part of the menu's own scene, and left showing
    // they could cover its buttons and take the clicks tested below.
    for (Object* root : engine.world().objects())
        if (root->survives_loads()) root->hide();
    game.frames(1);
    // The size has to be set before gathering, because box_of converts hit rectangles with the
    // scaler's current state and would find nothing among items laid out for another size.
    ASSERT_TRUE(engine.canvas().set_screen(c.width, c.height));
    std::vector<UiItem> items;
    UiLabels labels;
    gather_ui(engine, {}, items, labels);
    ASSERT_FALSE(items.empty());
    engine.world().each_live<Button>([&](Button& button) {
        // A button without an Image has no picture of its own to compare with its hit rectangle,
        // so it is left out.
        if (!button.object().get<Image>()) return;
        EXPECT_NE(box_of(items, button.object()), nullptr) << button.object().path();
    });
    for (const char* name : {"PlayButton", "GunsButton", "SettingsButton", "QuitButton", "PrivacyButton"}) {
        Object* object = engine.world().find_named(name);
        ASSERT_NE(object, nullptr) << name;
        const UiItem* drawn = box_of(items, *object);
        ASSERT_NE(drawn, nullptr) << name;
        // The middle is taken from the drawn box, already in screen pixels, so this checks drawing
        // and hit testing against each other. It also fails if something lying over the button
        // takes the point.
        EXPECT_EQ(engine.ui().button_at((drawn->box.min + drawn->box.max) * 0.5f), object->get<Button>()) << name;
    }
    // Nothing on the main panel lies over anything else: no two buttons overlap, nor a button
    // and a text other than its own label (the language button once sat on the title).
    const Object* panel = engine.world().find("Canvas/MainMenupanel");
    std::vector<const Object*> buttons, texts;
    engine.world().each_live<UiRect>([&](UiRect& rect) {
        const Object& o = rect.object();
        bool in_panel = false, in_button = false;
        // The walk starts at the object itself, so the panel counts as inside itself. The button
        // test skips that first step: a button is not inside itself, while a label anywhere below
        // a button is, which is how labels are told from free texts.
        for (const Object* up = &o; up; up = up->parent()) {
            in_panel |= up == panel;
            in_button |= up != &o && up->get<Button>();
        }
        if (!in_panel) return;
        if (o.get<Button>()) buttons.push_back(&o);
        else if (o.get<Text>() && !in_button) texts.push_back(&o);
    });
    const Vec2 canvas = engine.canvas().canvas();
    // The shared part of two spans is the smaller end minus the larger start. Spans 100..300 and
    // 300..500 give 0, so touching edges pass; 100..300 and 299..400 give 1, which is over the
    // half unit allowed. Both axes must exceed it for an overlap.
    const auto overlap = [&](const Object* a, const Object* b) {
        const UiRect::Box x = a->get<UiRect>()->canvas_box(canvas), y = b->get<UiRect>()->canvas_box(canvas);
        return std::min(x.max.x, y.max.x) - std::max(x.min.x, y.min.x) > 0.5f &&
               std::min(x.max.y, y.max.y) - std::max(x.min.y, y.min.y) > 0.5f;
    };
    EXPECT_GE(buttons.size(), 9u);
    // Starting j after i compares each pair once and no button with itself. Texts are compared
    // with buttons but not with one another.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(overlap(buttons[i], buttons[j])) << buttons[i]->path() << " and " << buttons[j]->path();
        for (const Object* text : texts)
            EXPECT_FALSE(overlap(buttons[i], text)) << buttons[i]->path() << " and " << text->path();
    }
    // This covers texts as well as boxes, with 0.01 pixel of slack for rounding in the scaling.
    for (const UiItem& item : items) {
        EXPECT_GE(item.box.min.x, -0.01f);
        EXPECT_GE(item.box.min.y, -0.01f);
        EXPECT_LE(item.box.max.x, c.width + 0.01f);
        EXPECT_LE(item.box.max.y, c.height + 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuOnScreens, ::testing::ValuesIn(kScreens));

std::string touch_scene() {
    // Each visible part has its own colour so that tests can pick it out of the drawn items: dark
    // grey for Panel, red for Fire, green for Row. Row is 300 high and centred on the top edge of
    // the 100 high List, so it sticks out both above and below.
    return R"({"objects": [
      {"name": "Canvas", "components": [{"type": "UiRect", "stretch": true}], "children": [
        {"name": "Panel", "components": [{"type": "UiRect", "size": [400, 300]}, {"type": "Image", "color": "#202020"}]},
        {"name": "Touch", "components": [{"type": "UiRect", "stretch": true}, {"type": "TouchOnly"}], "children": [
          {"name": "Fire", "components": [{"type": "UiRect", "anchor": [1, 1], "offset": [-100, -100], "size": [100, 100]},
                                          {"type": "Image", "sprite": "", "color": "#FF0000"}, {"type": "Button"}]}]},
        {"name": "List", "components": [{"type": "UiRect", "anchor": [0, 0], "offset": [100, 100], "size": [100, 100]},
                                        {"type": "ScrollRect"}], "children": [
          {"name": "Row", "components": [{"type": "UiRect", "anchor": [0.5, 0], "offset": [0, 0], "size": [100, 300]},
                                         {"type": "Image", "color": "#00FF00"}]}]}]}]})";
}

TEST(UiView, TheTouchLayoutIsNeitherDrawnNorTouchedWhileOff) {
    testing::TempGame game;
    game.write_scene("Touch", touch_scene());
    ASSERT_EQ(game.load("Touch"), "");
    Engine& engine = game.engine();
    // Fire is anchored to the bottom right corner, so on a 1280x720 canvas its centre is (1280 -
    // 100, 720 - 100) = (1180, 620).
    const Vec2 fire{1180.0f, 620.0f};
    std::vector<UiItem> items;
    UiLabels labels;
    // Going from on to off checks that the switch takes effect on a scene already loaded. The
    // vectors are reused, so the second pass also depends on gather_ui dropping what the first one
    // put there.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "touch layout on" : "touch layout off");
        engine.ui().set_touch_layout(on);
        gather_ui(engine, {}, items, labels);
        const bool drawn = std::ranges::any_of(items, [](const UiItem& i) { return i.color == Color{1, 0, 0, 1}; });
        EXPECT_EQ(drawn, on);
        EXPECT_EQ(engine.ui().button_at(fire) != nullptr, on);
    }
}

TEST(UiView, AScrollViewClipsItsContentToItsBox) {
    testing::TempGame game;
    game.write_scene("Touch", touch_scene());
    ASSERT_EQ(game.load("Touch"), "");
    std::vector<UiItem> items;
    UiLabels labels;
    gather_ui(game.engine(), {}, items, labels);
    // List is centred at (100, 100) and 100 wide and high, so its box runs from 50 to 150 on both
    // axes. Row spans y from -100 to 200, and its clip must be the list's box, not its own.
    const auto row = std::ranges::find_if(items, [](const UiItem& i) { return i.color == Color{0, 1, 0, 1}; });
    ASSERT_NE(row, items.end());
    EXPECT_EQ(row->clip, (ScreenBox{{50.0f, 50.0f}, {150.0f, 150.0f}}));
    // The panel's #202020 is about 0.125 per channel. Fire fails this test on red and Row on
    // green, so the panel is what is left.
    const auto panel = std::ranges::find_if(items, [](const UiItem& i) { return i.color.r < 0.2f && i.color.g < 0.2f; });
    ASSERT_NE(panel, items.end());
    EXPECT_EQ(panel->clip, (ScreenBox{{0.0f, 0.0f}, {1280.0f, 720.0f}})) << "outside a scroll view nothing is clipped";
}

TEST(UiView, AButtonLightsUpUnderTheMouseAndDarkensWhilePressed) {
    testing::TempGame game;
    game.write_scene("Touch", touch_scene());
    ASSERT_EQ(game.load("Touch"), "");
    Engine& engine = game.engine();
    const Button* fire = engine.ui().button_at({1180.0f, 620.0f});
    ASSERT_NE(fire, nullptr);
    std::vector<UiItem> items;
    UiLabels labels;
    // Fire is found by place because its colour is what changes. Its left edge is 1180 - 50 =
    // 1130, and nothing else in the scene starts that far right. Each call gathers again with the
    // given look.
    const auto fire_color = [&](PointerLook look) {
        gather_ui(engine, look, items, labels);
        return std::ranges::find_if(items, [](const UiItem& i) { return i.box.min.x >= 1130.0f; })->color;
    };
    const Color plain = fire_color({});
    const Color hovered = fire_color({fire, false});
    const Color pressed = fire_color({fire, true});
    EXPECT_EQ(plain, (Color{1, 0, 0, 1}));
    // Plain red is already at 1, so lighting up cannot raise this channel; the check is that it
    // neither drops nor runs past 1.
    EXPECT_EQ(hovered.r, 1.0f) << "a full channel stays full";
    EXPECT_LT(pressed.r, plain.r);
}

// A drop-down at (200, 100) whose three rows open over the button "Under" at (200, 200), which
// comes later in the scene, and a button "Elsewhere" beside it; both buttons open "Probe".
std::string dropdown_scene() {
    // The doubled braces come out of fmt as single JSON braces, while {0} and {1} take the row
    // number and its offset. The offsets are 25, 75 and 125 from the list's top edge, which
    // centres the 50 high rows one directly below the other.
    std::vector<std::string> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(fmt::format(
            R"({{"name": "Row{0}", "components": [{{"type": "UiRect", "anchor": [0.5, 0], "offset": [0, {1}], "size": [200, 50]}},
                {{"type": "Image", "color": "#000000"}},
                {{"type": "Button", "onClick": [{{"target": "Canvas/Menu", "call": "Dropdown.Choose", "arg": {0}}}]}}],
               "children": [{{"name": "Label", "components": [{{"type": "UiRect", "stretch": true}}, {{"type": "Text"}}]}}]}})",
            i, 25 + 50 * i));
    // Menu spans y 75..125, and List hangs from its lower edge with its centre 75 further down, so
    // it spans 125..275. Row1 is thus centred at 125 + 75 = 200 and has exactly the box of Under,
    // which the overlap tests depend on.
    return R"({"objects": [
      {"name": "Canvas", "components": [{"type": "UiRect", "stretch": true}], "children": [
        {"name": "Menu", "components": [
          {"type": "UiRect", "anchor": [0, 0], "offset": [200, 100], "size": [200, 50]}, {"type": "Image", "color": "#101010"},
          {"type": "Button", "onClick": [{"target": "Canvas/Menu", "call": "Dropdown.Toggle"}]},
          {"type": "Dropdown", "options": ["Alpha", "Beta", "Gamma"], "caption": "Canvas/Menu/Caption", "list": "Canvas/Menu/List",
           "rows": ["Canvas/Menu/List/Row0", "Canvas/Menu/List/Row1", "Canvas/Menu/List/Row2"],
           "row_color": "#404040", "selected_color": "#00FF00"}], "children": [
          {"name": "Caption", "components": [{"type": "UiRect", "stretch": true}, {"type": "Text", "text": "as in the scene"}]},
          {"name": "List", "active": false, "components": [{"type": "UiRect", "anchor": [0.5, 1], "offset": [0, 75], "size": [200, 150]},
                                         {"type": "Image", "color": "#303030"}, {"type": "UiOnTop"}], "children": [)" +
           fmt::format("{}", fmt::join(rows, ", ")) + R"(]}]},
        {"name": "Under", "components": [{"type": "UiRect", "anchor": [0, 0], "offset": [200, 200], "size": [200, 50]},
          {"type": "Image", "color": "#0000FF"}, {"type": "Button", "onClick": [{"target": "Probe", "call": "Dropdown.Show"}]}]},
        {"name": "Elsewhere", "components": [{"type": "UiRect", "anchor": [0, 0], "offset": [640, 600], "size": [100, 50]},
          {"type": "Image", "color": "#0000FF"}, {"type": "Button", "onClick": [{"target": "Probe", "call": "Dropdown.Show"}]}]}]},
      {"name": "Probe", "components": [{"type": "Dropdown", "list": "Probe/Opened"}], "children": [{"name": "Opened", "active": false}]}]})";
}

// GoogleTest builds a new fixture for each test, so an opened list or a chosen value does not
// carry over from one test to the next.
class DropdownGame : public ::testing::Test {
protected:
    void SetUp() override {
        game.write_scene("Lists", dropdown_scene());
        ASSERT_EQ(game.load("Lists"), "");
        game.frames(1);
    }
    Engine& engine() { return game.engine(); }
    Dropdown& menu() { return *engine().world().find("Canvas/Menu")->get<Dropdown>(); }
    // The result of find is dereferenced at once, so the path must exist in the scene; an inactive
    // object such as the closed list is looked up this way too.
    Object& object(const char* path) { return *engine().world().find(path); }
    // Shows whether a click got through to Under or Elsewhere: both call Dropdown.Show on Probe,
    // whose list is this object, and it starts inactive.
    bool probe_opened() { return object("Probe/Opened").active(); }
    const std::string& caption() { return object("Canvas/Menu/Caption").get<Text>()->text(); }
    // Where in the drawing order the box of `path` comes (the last box drawn there), or -1.
    int drawn_at(const char* path) {
        // Every call gathers anew into the shared items, so an index returned earlier belongs to
        // the old contents and must be used before the next call of drawn_at or drawn_color.
        gather_ui(engine(), {}, items, labels);
        // Canvas coordinates are compared with screen boxes directly and exactly. That works
        // because the fixture stays at the size where one canvas unit is one pixel; at another
        // size the corners would have to be scaled first, as box_of does.
        const UiRect::Box want = object(path).get<UiRect>()->canvas_box(engine().canvas().canvas());
        // The search runs backwards because Row1 and Under share one box, and the later item is
        // the one seen on top.
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
            if (items[i].kind == UiItem::Kind::Box && items[i].box == ScreenBox{want.min, want.max}) return i;
        return -1;
    }
    Color drawn_color(const char* path) {
        const int at = drawn_at(path);
        // An object that is not drawn gives a default Color, so a test that must tell absence from
        // a colour should ask drawn_at.
        return at < 0 ? Color{} : items[static_cast<std::size_t>(at)].color;
    }

    testing::TempGame game;
    std::vector<UiItem> items;
    UiLabels labels;
};

TEST_F(DropdownGame, ClosedItShowsItsCaptionAndLeavesWhatIsUnderItsListAlone) {
    EXPECT_FALSE(menu().is_open());
    // One frame has already run, so this also shows that starting up does not replace the scene's
    // caption with the selected option, Alpha.
    EXPECT_EQ(caption(), "as in the scene");
    EXPECT_EQ(drawn_at("Canvas/Menu/List"), -1);
    EXPECT_EQ(engine().ui().button_at({200.0f, 200.0f}), object("Canvas/Under").get<Button>());
}

TEST_F(DropdownGame, OpenItsListIsDrawnOverTheButtonsAfterItAndTakesTheirClicks) {
    engine().ui().click({200.0f, 100.0f});
    ASSERT_TRUE(menu().is_open());
    const int row = drawn_at("Canvas/Menu/List/Row1");
    ASSERT_GE(row, 0);
    // While the list is closed, the same lookup would find the blue button Under, so finding a box
    // is not enough and its colour has to be checked too. The uses of row come before drawn_color,
    // which gathers again.
    EXPECT_NE(items[static_cast<std::size_t>(row)].color, (Color{0, 0, 1, 1})) << "the row covers the button under it";
    EXPECT_TRUE(std::any_of(items.begin(), items.begin() + row, [](const UiItem& i) { return i.color == Color{0, 0, 1, 1}; }))
        << "the button is drawn, before the row";
    EXPECT_EQ(drawn_color("Canvas/Menu/List/Row0"), (Color{0, 1, 0, 1})) << "the selected option is highlighted";
    EXPECT_EQ(drawn_color("Canvas/Menu/List/Row1"), menu().row_color);
    EXPECT_EQ(object("Canvas/Menu/List/Row1/Label").get<Text>()->text(), "Beta");

    // The point lies in both Row1 and Under. Row1's button calls Dropdown.Choose with 1, so the
    // value becomes 1 and the caption the second option, Beta.
    EXPECT_EQ(engine().ui().click({200.0f, 200.0f}), object("Canvas/Menu/List/Row1").get<Button>());
    EXPECT_EQ(menu().value, 1);
    EXPECT_EQ(caption(), "Beta");
    EXPECT_FALSE(menu().is_open()) << "choosing closes the list";
    EXPECT_FALSE(probe_opened()) << "the button under the row was not clicked";

    // Opening the list again shows that the highlight follows the chosen value instead of staying
    // on the first row.
    engine().ui().click({200.0f, 100.0f});
    EXPECT_EQ(drawn_color("Canvas/Menu/List/Row1"), (Color{0, 1, 0, 1}));
}

TEST_F(DropdownGame, AClickBesideAnOpenListOnlyClosesIt) {
    UiEvents& ui = engine().ui();
    // Each round has to end with the list closed, since the opening click calls Dropdown.Toggle
    // and would close a list left open.
    for (const bool by_finger : {false, true}) {
        SCOPED_TRACE(by_finger ? "a finger" : "a click");
        ui.click({200.0f, 100.0f});
        ASSERT_TRUE(menu().is_open());
        const Vec2 elsewhere{640.0f, 600.0f};
        // The point is far outside the list's own box, which ends at x 300 and y 275, yet the open
        // list is what it hits. That is how the press is kept from the button lying there.
        EXPECT_EQ(ui.hit(elsewhere), &object("Canvas/Menu/List"));
        if (by_finger) {
            ui.pointer_down(3, elsewhere);
            ui.pointer_up(3, elsewhere);
        } else {
            ui.click(elsewhere);
        }
        EXPECT_FALSE(menu().is_open());
        EXPECT_FALSE(probe_opened());
        EXPECT_EQ(menu().value, 0);
    }
    // The same point now reaches the button, which proves that the earlier clicks were held back
    // by the open list and not by a wrong position.
    ui.click({640.0f, 600.0f});
    EXPECT_TRUE(probe_opened()) << "with the list closed the button takes its click";
}

// A map's stage list opens over the map selection and hides it whole: nothing of the panel
// under it shows through (its title once read faintly under the map's own).
class StageLists : public ::testing::TestWithParam<const char*> {};

TEST_P(StageLists, HideTheMapSelectionUnderThem) {
    testing::MapGame game;
    ASSERT_EQ(game.load("MainMenu"), "");
    Engine& engine = game.engine();
    for (Object* root : engine.world().objects())
        if (root->survives_loads()) root->hide();
    // These panels could otherwise be drawn over the lists. They are dereferenced without a check,
    // so both paths must exist in the menu scene.
    for (const char* first_run : {"Canvas/privacypanel", "Canvas/Language"}) engine.world().find(first_run)->hide();
    // The map selection is shown as well, so that there is something under the list to hide.
    engine.world().find("Canvas/Mapselectionpanel")->show();
    Object& list = *engine.world().find(GetParam());
    list.show();
    std::vector<UiItem> items;
    UiLabels labels;
    gather_ui(engine, {}, items, labels);
    // The map selection is as big: the list's own box is the last of that size drawn.
    const ScreenBox screen{{0.0f, 0.0f}, {1280.0f, 720.0f}};
    // Searching from the end finds the full-screen box drawn last. It must have the list's colour,
    // which fails if the map selection is drawn later, and full opacity, without which the panel
    // below would show through.
    const auto top = std::find_if(items.rbegin(), items.rend(),
                                  [&](const UiItem& item) { return item.kind == UiItem::Kind::Box && item.box == screen; });
    ASSERT_NE(top, items.rend());
    EXPECT_EQ(top->color, list.get<Image>()->color);
    EXPECT_EQ(top->color.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Maps, StageLists, ::testing::Values("Canvas/stage1", "Canvas/stage2", "Canvas/stage3"));

// A sign the UI draws (pause, star, lock, kill marker, coin) is the whole picture: no text of
// its own lies over it (the pause button once drew its two bars with an "II" label on top).
class Signs : public ::testing::TestWithParam<const char*> {};

TEST_P(Signs, CarryNoTextOfTheirOwn) {
    testing::MapGame game;
    ASSERT_EQ(game.load(GetParam()), "");
    const auto is_sign = [](SpriteStyle style) {
        return style == SpriteStyle::Pause || style == SpriteStyle::Star || style == SpriteStyle::Lock ||
               style == SpriteStyle::Cross || style == SpriteStyle::Coin;
    };
    std::size_t signs = 0;
    // A std::function lets the lambda call itself, so the sign's whole subtree is checked, however
    // deep a label sits. Objects without a Text simply pass.
    const std::function<void(const Object&)> expect_no_text = [&](const Object& object) {
        if (const Text* text = object.get<Text>()) {
            EXPECT_EQ(text->text(), "") << object.path() << " lies on a sign";
        }
        for (const Object* child : object.children()) expect_no_text(*child);
    };
    for (const Object* object : game.engine().world().objects()) {
        const Image* image = object->get<Image>();
        // Whether an image is a sign depends on the style its sprite name maps to, so new sprites
        // with one of these styles are covered without a change here.
        if (!image || !is_sign(sprite_style(image->sprite.name))) continue;
        ++signs;
        expect_no_text(*object);
    }
    // Without this, a scene in which no sign was recognised would pass with nothing checked.
    EXPECT_GT(signs, 0u);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Signs, ::testing::Values("MainMenu", "IndustryScene", "TownScene", "NewSnowScene"));

struct StyleCase {
    const char* what;
    const char* sprite;
    SpriteStyle style;
};

// Several names map to a style that is not in the name itself, such as ui/kill_marker to Cross and
// ui/joystick to Round. The last row holds the fallback: an unknown name gives Plain, not an
// error.
const StyleCase kStyles[] = {
    {"no sprite is a plain box", "", SpriteStyle::Plain},
    {"buttons", "ui/button", SpriteStyle::Button},
    {"panels", "ui/panel", SpriteStyle::Panel},
    {"the rating stars", "ui/star", SpriteStyle::Star},
    {"the kill marker", "ui/kill_marker", SpriteStyle::Cross},
    {"a touch stick", "ui/joystick", SpriteStyle::Round},
    {"a sprite the manifest may add later", "ui/new_thing", SpriteStyle::Plain},
};

class SpriteStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(SpriteStyles, NameHowASpriteIsDrawn) { EXPECT_EQ(sprite_style(GetParam().sprite), GetParam().style); }

INSTANTIATE_TEST_SUITE_P(Sprites, SpriteStyles, ::testing::ValuesIn(kStyles));

}  // namespace

}  // namespace tharvos
