// Which frames are drawn again on the desktop: a frame that would look just like the last one
// (an idle menu) is skipped, and one that would look different in any way is drawn: the world,
// a text, a box's colour, a button under the mouse, the screen's size, the quality level.
// Offscreen on Mesa, in the desktop host's GL context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "engine/host/desktop_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/temp_game.hpp"
#include "window/offscreen_window.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

using testing::kWindowFont;

constexpr const char* kRoom = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -8]},
  {"name": "Crate", "position": [0, 1, 0], "components": [{"type": "Shape", "size": [2, 2, 2], "color": "#A05030"}]},
  {"name": "Canvas", "components": [{"type": "UiRect", "stretch": true}], "children": [
    {"name": "Count", "components": [
      {"type": "UiRect", "anchor": [0, 0], "offset": [110, 40], "size": [180, 50]},
      {"type": "Text", "text": "4/4", "color": "#FFFFFF", "font_size": 34}]},
    {"name": "Go", "components": [
      {"type": "UiRect", "anchor": [0.5, 0.5], "offset": [0, 0], "size": [200, 80]},
      {"type": "Image", "color": "#2E3A46E6"}, {"type": "Button"}]}
  ]}
]})";

// What a frame is drawn for, beside the engine's world.
struct Screen {
    int width = 1280, height = 720;
    PointerLook pointer;
};

struct Change {
    const char* what;
    std::function<void(Engine&, Screen&)> make;
    bool drawn;  // the next frame is drawn again
};

Object& find(Engine& engine, const char* path) { return *engine.world().find(path); }

const Change kChanges[] = {
    {"nothing", [](Engine&, Screen&) {}, false},
    {"a text set to what it says", [](Engine& e, Screen&) { find(e, "Canvas/Count").get<Text>()->set_text("4/4"); }, false},
    {"the camera moves", [](Engine& e, Screen&) { find(e, "Camera").set_world_position({0.5f, 2.0f, -8.0f}); }, true},
    {"a crate goes", [](Engine& e, Screen&) { find(e, "Crate").hide(); }, true},
    {"a text says another thing", [](Engine& e, Screen&) { find(e, "Canvas/Count").get<Text>()->set_text("4/3"); }, true},
    {"a box takes another colour",
     [](Engine& e, Screen&) { find(e, "Canvas/Go").get<Image>()->color = {1.0f, 0.0f, 0.0f, 1.0f}; }, true},
    {"the mouse comes over a button",
     [](Engine& e, Screen& s) { s.pointer.hovered = find(e, "Canvas/Go").get<Button>(); }, true},
    {"the screen is resized", [](Engine&, Screen& s) { s.width = 1024; }, true},
    {"the quality level changes", [](Engine& e, Screen&) { e.quality().apply(2); }, true},
};

class FrameChanges : public ::testing::TestWithParam<Change> {
protected:
    void SetUp() override {
        game.write_scene("Room", kRoom);
        std::string error;
        host = testing::open_offscreen_window((game.dir() / "assets").string(), game.dir().string(), error);
        ASSERT_NE(host, nullptr) << error;
        ASSERT_EQ(host->engine().load_now("Room"), "");
        host->run_frames(1);
        // The host's own renderer stays as it is; this one draws into the same context.
        renderer = std::make_unique<GlRenderer>("#version 330 core", kWindowFont);
        ASSERT_EQ(renderer->error(), "");
    }

    bool draw() { return renderer->draw_if_changed(host->engine(), screen.width, screen.height, screen.pointer); }

    testing::TempGame game;  // its scenes and data folder; its own engine is never started
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<GlRenderer> renderer;
    Screen screen;
};

TEST_P(FrameChanges, AreDrawnAgainOnlyWhenTheFrameWouldLookDifferent) {
    ASSERT_TRUE(draw()) << "the first frame";
    ASSERT_FALSE(draw()) << "the same frame again";
    GetParam().make(host->engine(), screen);
    EXPECT_EQ(draw(), GetParam().drawn);
    EXPECT_FALSE(draw()) << "the frame after, unchanged";
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameChanges, ::testing::ValuesIn(kChanges));

}  // namespace
}  // namespace tharvos
