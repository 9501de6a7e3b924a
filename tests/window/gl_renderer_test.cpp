// The renderer's programs on Mesa's GL, in the desktop host's offscreen window: the renderer
// asks the GL to build them without waiting, so a program that does not build must still be
// reported, by the shader's name, once the renderer is asked whether it is ready. And the world
// is drawn only where the UI lets it show.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/engine.hpp"
#include "engine/host/desktop_host.hpp"
#include "engine/render/gl_renderer.hpp"
#include "support/temp_game.hpp"
#include "window/offscreen_window.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

using testing::kWindowFont;

using Renderer = testing::WithOffscreenWindow<::testing::Test>;

struct ProgramCase {
    const char* what;
    const char* version_line;
    bool ui_built_at_once;
    const char* error_starts;  // "" when the renderer is ready
};

const ProgramCase kPrograms[] = {
    {"Builds", "#version 330 core", false, ""},
    {"BuildsWithTheUiAtOnce", "#version 330 core", true, ""},
    {"NamesTheFirstShaderThatFails", "#version 999 core", true, "ui shader: "},
};

class Programs : public Renderer, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(Programs, AreReportedWhenTheRendererIsAsked) {
    const ProgramCase& c = GetParam();
    GlRenderer renderer(c.version_line, kWindowFont);
    if (c.ui_built_at_once) renderer.build_ui_programs();
    const std::string error = renderer.error();
    if (*c.error_starts == '\0') EXPECT_EQ(error, "");
    else EXPECT_EQ(error.substr(0, std::string(c.error_starts).size()), c.error_starts) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, Programs, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.what); });

// A panel that hides the whole screen (the menu's) leaves the world beneath it undrawn, its
// programs unbuilt; a map's HUD lets it show. The launch level shades wherever it draws a world.
struct WorldCase {
    const char* what;
    const char* scene;
    bool world_drawn;
};

const WorldCase kWorlds[] = {{"MenuUnderItsPanel", "MainMenu", false}, {"MapUnderItsHud", "IndustryScene", true}};

class World : public Renderer, public ::testing::WithParamInterface<WorldCase> {};

TEST_P(World, IsDrawnOnlyWhereTheUiLetsItShow) {
    const WorldCase& c = GetParam();
    Engine& engine = host->engine();
    ASSERT_EQ(engine.load_now(c.scene), "");
    GlRenderer renderer("#version 330 core", kWindowFont);
    renderer.draw(engine, 1280, 720, PointerLook{});
    EXPECT_EQ(renderer.drew_shadows(), c.world_drawn);
}

INSTANTIATE_TEST_SUITE_P(Cases, World, ::testing::ValuesIn(kWorlds),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tharvos
