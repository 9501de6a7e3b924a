// What the UI draws: the menu's buttons drawn where their hit rectangles are, everything kept
// on screens of other shapes, scroll views clipping their content, the touch layout hidden
// (and untouchable) while it is off, and the buttons' hover and pressed looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render/ui_view.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/map_game.hpp"

namespace tharvos {

namespace {

using testing::PrintTo;

const UiItem* box_of(const std::vector<UiItem>& items, const Object& object) {
    const UiRect::Box want = object.get<UiRect>()->canvas_box(object.engine().canvas().canvas());
    const CanvasScaler& scaler = object.engine().canvas();
    for (const UiItem& item : items)
        if (item.kind == UiItem::Kind::Box && glm::all(glm::epsilonEqual(item.box.min, scaler.to_screen(want.min), 0.01f)) &&
            glm::all(glm::epsilonEqual(item.box.max, scaler.to_screen(want.max), 0.01f)))
            return &item;
    return nullptr;
}

struct ScreenCase {
    const char* what;
    int width;
    int height;
};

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
    for (Object* root : engine.world().objects())
        if (root->survives_loads()) root->hide();
    game.frames(1);
    ASSERT_TRUE(engine.canvas().set_screen(c.width, c.height));
    std::vector<UiItem> items;
    gather_ui(engine, {}, items);
    ASSERT_FALSE(items.empty());
    engine.world().each_live<Button>([&](Button& button) {
        if (!button.object().get<Image>()) return;
        EXPECT_NE(box_of(items, button.object()), nullptr) << button.object().path();
    });
    for (const char* name : {"PlayButton", "GunsButton", "SettingsButton", "QuitButton", "PrivacyButton"}) {
        Object* object = engine.world().find_named(name);
        ASSERT_NE(object, nullptr) << name;
        const UiItem* drawn = box_of(items, *object);
        ASSERT_NE(drawn, nullptr) << name;
        EXPECT_EQ(engine.ui().button_at((drawn->box.min + drawn->box.max) * 0.5f), object->get<Button>()) << name;
    }
    for (const UiItem& item : items) {
        EXPECT_GE(item.box.min.x, -0.01f);
        EXPECT_GE(item.box.min.y, -0.01f);
        EXPECT_LE(item.box.max.x, c.width + 0.01f);
        EXPECT_LE(item.box.max.y, c.height + 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuOnScreens, ::testing::ValuesIn(kScreens));

std::string touch_scene() {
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
    const Vec2 fire{1180.0f, 620.0f};
    std::vector<UiItem> items;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "touch layout on" : "touch layout off");
        engine.ui().set_touch_layout(on);
        gather_ui(engine, {}, items);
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
    gather_ui(game.engine(), {}, items);
    const auto row = std::ranges::find_if(items, [](const UiItem& i) { return i.color == Color{0, 1, 0, 1}; });
    ASSERT_NE(row, items.end());
    EXPECT_EQ(row->clip, (ScreenBox{{50.0f, 50.0f}, {150.0f, 150.0f}}));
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
    const auto fire_color = [&](PointerLook look) {
        gather_ui(engine, look, items);
        return std::ranges::find_if(items, [](const UiItem& i) { return i.box.min.x >= 1130.0f; })->color;
    };
    const Color plain = fire_color({});
    const Color hovered = fire_color({fire, false});
    const Color pressed = fire_color({fire, true});
    EXPECT_EQ(plain, (Color{1, 0, 0, 1}));
    EXPECT_EQ(hovered.r, 1.0f) << "a full channel stays full";
    EXPECT_LT(pressed.r, plain.r);
}

struct StyleCase {
    const char* what;
    const char* sprite;
    SpriteStyle style;
};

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
