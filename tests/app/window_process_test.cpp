// The game in its window, as a process: offscreen on Mesa's software renderer, every scene
// drawn (not blank, the colours the scene fixes where it fixes them), the picture the size of
// the window at two window shapes, the menu's buttons drawn over their hit rectangles at three,
// the loading screen's bar, an open drop-down over the buttons under it, the frame-time
// measurement's line, and the one line and exit code without a display. Not in the web build
// (tests/CMakeLists.txt): it opens a desktop window, which the web build has none of.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/map_game.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

namespace fs = std::filesystem;
using testing::PrintTo;

struct ProcessRun {
    int exit_code;
    std::string out;
    std::string err;
};

std::string read_all(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // The mean of each channel over a box, in 0..255.
    std::array<double, 3> mean(int x0, int y0, int x1, int y1) const {
        std::array<double, 3> sum{};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) sum[c] += at(x, y)[c];
        const double n = static_cast<double>(x1 - x0) * (y1 - y0);
        return {sum[0] / n, sum[1] / n, sum[2] / n};
    }
    // How many pixels of a box are near white (texts).
    int whites(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y)[0] > 230 && at(x, y)[1] > 230 && at(x, y)[2] > 230) ++n;
        return n;
    }
    // How sharply neighbouring pixels of a box differ: the mean step in brightness from each
    // pixel to the next one along its row.
    double sharpness(int x0, int y0, int x1, int y1) const {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x + 1 < x1; ++x)
                for (int c = 0; c < 3; ++c) sum += std::abs(at(x + 1, y)[c] - at(x, y)[c]);
        return sum / (static_cast<double>(x1 - x0 - 1) * (y1 - y0));
    }
    std::size_t distinct_colours() const {
        std::vector<uint32_t> seen;
        for (std::size_t i = 0; i < rgba.size(); i += 4 * 97)
            seen.push_back(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        std::sort(seen.begin(), seen.end());
        return static_cast<std::size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    }
};

Picture read_png(const fs::path& file) {
    Picture picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

class WindowProcess : public ::testing::Test {
protected:
    // Runs the game with `env` before it (variables set or, with "-u NAME", unset).
    ProcessRun run(const std::string& env, const std::string& args) {
        const fs::path out = dir.path() / "out", err = dir.path() / "err";
        // Under the sanitizers the window process is checked for memory errors but not for leaks:
        // Mesa's software renderer keeps allocations to the end of the process, and its frames
        // cannot be unwound to tell them from ours without slowing every allocation to a crawl.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                                    "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + env + " '" +
                                    THARVOS_BINARY + "' --quiet --seed 1 --data-dir '" + (dir.path() / "data").string() +
                                    "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "' </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_all(out), read_all(err)};
    }
    // A screenshot of the scene a script of docs/shots brings up, in a window of that size.
    Picture shot(const std::string& script, const std::string& window = "1280x720") {
        return shot_of_file(std::string(kShots) + script + ".txt", window, "0.5");
    }
    // The same for a script of the test's own: a script of docs/shots and then `more`, the
    // picture taken `after` seconds later.
    Picture shot_after(const std::string& script, const std::string& more, const std::string& after) {
        const fs::path file = dir.path() / "script.txt";
        std::ofstream(file) << read_all(std::string(kShots) + script + ".txt") << more;
        return shot_of_file(file.string(), "1280x720", after);
    }
    Picture shot_of_file(const std::string& script, const std::string& window, const std::string& after) {
        const fs::path png = dir.path() / "shot.png";
        fs::remove(png);
        const ProcessRun r = run("SDL_VIDEODRIVER=offscreen", "--window " + window + " --script '" + script +
                                                                   "' --screenshot '" + png.string() + "' --after " + after);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        fs::remove_all(dir.path() / "data");
        return read_png(png);
    }
    // The room of tests/data/quality_room seen from above at a quality level: a pillar standing on
    // the ground in the sun, and a row of thin dark stripes lying beside it.
    // A scene of tests/data/quality_room at a quality level.
    Picture room_shot(int level, const std::string& scene = "QualityRoom") {
        const fs::path script = dir.path() / "room.txt", png = dir.path() / "room.png";
        std::ofstream(script) << "load " << scene << "\nquality " << level << "\nseconds 0.1\n";
        fs::remove(png);
        const ProcessRun r = run("SDL_VIDEODRIVER=offscreen", "--assets '" THARVOS_TEST_DATA_DIR "/quality_room' --window "
                                 "1280x720 --script '" + script.string() + "' --screenshot '" + png.string() + "' --after 0.1");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        fs::remove_all(dir.path() / "data");
        return read_png(png);
    }
    static constexpr const char* kShots = THARVOS_SOURCE_DIR "/docs/shots/";
    testing::TempDir dir;
};

TEST_F(WindowProcess, WithoutADisplayItSaysSoInOneLineAndExitsWithItsOwnCode) {
    const ProcessRun r = run("", "--frames 1");
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.err.starts_with("tharvos: no display")) << r.err;
    EXPECT_EQ(run("", "--headless --frames 1").exit_code, 0) << "headless needs no display";
}

struct SceneCase {
    const char* what;
    const char* script;
    // A box whose mean colour the scene fixes, and the channel range it must fall in.
    int box[4];
    int low;
    int high;
};

const SceneCase kScenes[] = {
    // The menu: the dark backdrop around the title, white letters on the play button.
    {"menu", "menu", {20, 180, 300, 260}, 0, 60},
    // Day maps: the sky above the horizon is blue, brighter towards the horizon.
    {"industrial map", "industry", {200, 60, 1080, 120}, 60, 230},
    {"town map", "town", {200, 60, 1080, 120}, 60, 230},
    // The snow map: fog and snow, light all over the upper half.
    {"snow map", "snow", {200, 60, 1080, 300}, 170, 255},
    {"gun shop", "shop", {0, 0, 1280, 720}, 10, 200},
};

class Scenes : public WindowProcess, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(Scenes, AreDrawnInTheWindow) {
    const SceneCase& c = GetParam();
    const Picture picture = shot(c.script);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    EXPECT_GT(picture.distinct_colours(), 20u) << "blank or nearly so";
    const auto mean = picture.mean(c.box[0], c.box[1], c.box[2], c.box[3]);
    for (const double channel : mean) {
        EXPECT_GE(channel, c.low);
        EXPECT_LE(channel, c.high);
    }
    EXPECT_GT(picture.whites(0, 0, 1280, 720), 200) << "the UI's white texts";
}

INSTANTIATE_TEST_SUITE_P(Shots, Scenes, ::testing::ValuesIn(kScenes));

TEST_F(WindowProcess, DaySkiesAreBlueAndTheMenuPlayButtonHasItsLabel) {
    const Picture map = shot("town");
    const auto sky = map.mean(200, 60, 1080, 120);
    EXPECT_GT(sky[2], sky[0] + 20) << "blue over red";
    const Picture menu = shot("menu");
    // PLAY sits in the middle of the canvas, a little above the centre.
    EXPECT_GT(menu.whites(500, 310, 780, 390), 300);
}

// The same menu in a 16:9 and a 4:3 window: the picture is the window's size and the play
// button's label stays in the middle of the screen.
TEST_F(WindowProcess, TheMenuFitsWindowsOfTwoShapes) {
    for (const auto& [window, width, height] : {std::tuple{"1280x720", 1280, 720}, std::tuple{"960x720", 960, 720}}) {
        SCOPED_TRACE(window);
        const Picture picture = shot("menu", window);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        const int mid = width / 2;
        const int h = height / 2;
        EXPECT_GT(picture.whites(mid - 120, h - 50, mid + 120, h + 30), 300);
        // Nothing drawn beyond the canvas's sides is cut off: the corner buttons are in the picture.
        EXPECT_GT(picture.whites(0, 0, width / 4, height / 6), 100) << "the top left button's label";
        EXPECT_GT(picture.whites(width * 3 / 4, 0, width, height / 6), 100) << "the top right button's label";
    }
}

// Every button of the menu's main panel is drawn over its hit rectangle, as the game's own UI
// lays it out for that screen: the band just inside each edge has the button's colour, the band
// just outside it the backdrop's, in windows of three shapes.
TEST_F(WindowProcess, TheMenusButtonsAreDrawnWhereTheirHitRectanglesAre) {
    testing::MapGame game;
    ASSERT_EQ(game.load("MainMenu"), "");
    Engine& engine = game.engine();
    const Object* panel = engine.world().find("Canvas/MainMenupanel");
    ASSERT_NE(panel, nullptr);
    for (const auto& [window, width, height] :
         {std::tuple{"1280x720", 1280, 720}, std::tuple{"960x720", 960, 720}, std::tuple{"1560x720", 1560, 720}}) {
        SCOPED_TRACE(window);
        const Picture picture = shot("menu", window);
        ASSERT_EQ(picture.width, width);
        ASSERT_TRUE(engine.canvas().set_screen(width, height));
        const CanvasScaler& scaler = engine.canvas();
        int checked = 0;
        engine.world().each_live<Button>([&](Button& button) {
            const Object& object = button.object();
            if (!object.get<Image>() || !object.get<UiRect>()) return;
            bool in_panel = false;
            for (const Object* up = &object; up; up = up->parent()) in_panel |= up == panel;
            if (!in_panel) return;
            const UiRect::Box box = object.get<UiRect>()->canvas_box(scaler.canvas());
            const Vec2 min = scaler.to_screen(box.min), max = scaler.to_screen(box.max);
            const int top = static_cast<int>(min.y + (max.y - min.y) * 0.3f), bottom = static_cast<int>(max.y - (max.y - min.y) * 0.3f);
            const int left = static_cast<int>(std::lround(min.x)), right = static_cast<int>(std::lround(max.x));
            const auto inside = picture.mean(left + 4, top, left + 8, bottom);
            const auto outside = picture.mean(left - 8, top, left - 4, bottom);
            const auto inside_right = picture.mean(right - 8, top, right - 4, bottom);
            const auto outside_right = picture.mean(right + 4, top, right + 8, bottom);
            EXPECT_GT(inside[2], outside[2] + 20) << object.path() << " at its left edge";
            EXPECT_GT(inside_right[2], outside_right[2] + 20) << object.path() << " at its right edge";
            ++checked;
        });
        EXPECT_GE(checked, 9);
    }
}

// Part way through a load the loading screen covers everything, the day's reward window too,
// and its bar is filled as far as the load has come: half, after 15 of the 30 frames.
TEST_F(WindowProcess, TheLoadingScreenShowsItsBarFillingWhileTheMapLoads) {
    const Picture picture = shot_after("menu", "click Play\npress Map1Button\nclick LoadGame 1\nframes 15\n", "0");
    ASSERT_EQ(picture.width, 1280);
    const auto filled = picture.mean(330, 392, 620, 408);
    const auto empty = picture.mean(660, 392, 950, 408);
    EXPECT_GT(filled[0], 180) << "the filled part is orange";
    EXPECT_LT(filled[2], 100);
    EXPECT_LT(empty[0], 60) << "the rest is the bar's dark back";
    EXPECT_GT(picture.whites(440, 270, 840, 330), 200) << "LOADING";
    EXPECT_EQ(picture.whites(1000, 90, 1280, 170), 0) << "the reward window's timer is under the loading screen";
}

// The settings' language list, opened, lies over the graphics buttons: where it covers the
// low-quality button the picture is the colour of the list's row there, as at the row's far end,
// and not the button's as before it opened.
TEST_F(WindowProcess, AnOpenDropDownIsDrawnOverTheButtonsUnderIt) {
    const std::string settings = "press SettingsButton\n";
    const Picture closed = shot_after("menu", settings, "0.2");
    const Picture open = shot_after("menu", settings + "press LanguageDropdown\n", "0.2");
    const auto row_end = open.mean(1180, 285, 1220, 320);
    const auto over_button = open.mean(950, 285, 1020, 320);
    const auto button = closed.mean(950, 285, 1020, 320);
    double apart = 0.0;
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(over_button[c], row_end[c], 12.0) << "channel " << c;
        apart = std::max(apart, std::abs(button[c] - row_end[c]));
    }
    EXPECT_GT(apart, 30.0) << "the button's face differs from the row's";
}

// Every quality level draws the room. The sun's shadow of the pillar darkens the ground from
// the first level that draws shadows; the levels below leave it lit. The low levels draw the
// world at a share of the screen's pixels, so the thin stripes come out softer than at full size.
TEST_F(WindowProcess, QualityLevelsChangeShadowsAndTheWorldsSharpness) {
    // Seen from above, the pillar's top is in the middle; its shadow falls left and up of it.
    const int shadow[4] = {545, 290, 580, 315};
    const int stripes[4] = {755, 380, 870, 480};
    std::vector<Picture> levels;
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        levels.push_back(room_shot(level));
        const Picture& picture = levels.back();
        ASSERT_EQ(picture.width, 1280);
        ASSERT_EQ(picture.height, 720);
        EXPECT_GT(picture.distinct_colours(), 2u) << "blank or nearly so";
        const double shade = picture.mean(shadow[0], shadow[1], shadow[2], shadow[3])[0];
        const double lit = picture.mean(shadow[0], 500, shadow[2], 530)[0];
        if (level >= 2) EXPECT_LT(shade, lit * 0.75) << "in the pillar's shadow";
        else EXPECT_NEAR(shade, lit, 4.0) << "no shadows below level 2";
    }
    const auto sharp = [&](int level) { return levels[static_cast<std::size_t>(level)].sharpness(stripes[0], stripes[1], stripes[2], stripes[3]); };
    EXPECT_LT(sharp(0), sharp(4) * 0.9) << "half the pixels";
    EXPECT_LT(sharp(2), sharp(4)) << "three quarters of them";
}

// The player stands with his gun's muzzle through a wall a third of a metre ahead: the gun is
// still drawn whole over the wall, its far half too, at every level.
TEST_F(WindowProcess, TheGunInHandIsDrawnOverAWallItReachesThrough) {
    for (const int level : {0, 4, 5}) {
        SCOPED_TRACE(level);
        const Picture picture = room_shot(level, "GunAtWall");
        ASSERT_EQ(picture.width, 1280);
        const auto wall = picture.mean(200, 200, 260, 260);
        EXPECT_GT(wall[2], wall[0] + 60) << "the blue wall";
        const auto beyond_the_wall = picture.mean(785, 488, 805, 500);
        EXPECT_GT(beyond_the_wall[0], beyond_the_wall[2] + 40) << "the red gun's far half";
    }
}

// At the lowest level the world is drawn at half the screen's pixels, the UI at all of them:
// the map's texts are as crisp as at the highest.
TEST_F(WindowProcess, TheUiKeepsTheScreensOwnSizeAtEveryQualityLevel) {
    const Picture lowest = shot_after("industry", "quality 0\nseconds 0.1\n", "0.5");
    const Picture highest = shot_after("industry", "quality 5\nseconds 0.1\n", "0.5");
    const int texts = highest.whites(0, 0, 1280, 90);  // "LEVEL 1", the enemy count
    EXPECT_GT(texts, 500);
    EXPECT_GT(lowest.whites(0, 0, 1280, 90), texts * 9 / 10);
}

TEST_F(WindowProcess, MeasuringPrintsOneLineOfFrameTimesAndMemory) {
    const ProcessRun r = run("SDL_VIDEODRIVER=offscreen", "--measure 0.5");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    const auto line = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(line.is_object()) << r.out;
    EXPECT_EQ(line.size(), 5u) << r.out;
    for (const char* key : {"frames", "mean_ms", "p99_ms", "first_frame_ms", "rss_mb"}) {
        ASSERT_TRUE(line.contains(key) && line[key].is_number()) << key << " in " << r.out;
        EXPECT_GT(line[key].get<double>(), 0.0) << key;
    }
    EXPECT_GE(line["p99_ms"].get<double>(), line["mean_ms"].get<double>() * 0.5);
}

// Frames that the GL queued without bound once took 500 MB a second: three times the play
// must not take much more memory than one, however fast the machine draws. (Under the
// sanitizers freed memory waits in a quarantine of 256 MB before it is used again, which would
// look like growth: it is turned off here.)
TEST_F(WindowProcess, PlayingLongerTakesNoMoreMemory) {
    double resident[2] = {};
    const char* seconds[2] = {"1", "3"};
    for (int i = 0; i < 2; ++i) {
        const ProcessRun r = run("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0:quarantine_size_mb=0\"",
                                 std::string("--autoplay --map 1 --stage 6 --measure ") + seconds[i]);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        const auto line = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(line.is_object() && line.contains("rss_mb")) << r.out;
        resident[i] = line["rss_mb"].get<double>();
        fs::remove_all(dir.path() / "data");
    }
    EXPECT_LT(resident[1] - resident[0], 24.0) << "after 1 s: " << resident[0] << " MB, after 3 s: " << resident[1] << " MB";
}

}  // namespace

}  // namespace tharvos
