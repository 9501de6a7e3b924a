// The desktop host in its window, offscreen on Mesa, with the window's events pushed as the
// desktop would send them: minimising or hiding the window sends the game to the background
// and restoring or showing it brings it back, closing it quits, F11 toggles full screen, a
// click on a button is heard, the mouse is captured in play and free over a panel, outside
// addresses go to the desktop's opener, sounds to the sound device and notifications to the
// notifier the app gave. A program of its own, on SDL's offscreen video and dummy sound drivers.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/device_sound.hpp"
#include "engine/audio/mixer_output.hpp"
#include "engine/engine.hpp"
#include "engine/host/desktop_host.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/temp_game.hpp"
#include "window/offscreen_window.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// Counts what reaches the device, as the desktop's notifier would show it.
class CountingNotifier final : public Notifier {
public:
    static inline int shown_on_device = 0;

protected:
    void show_on_device(const LocalNotification&) override { ++shown_on_device; }
};

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopOptions options;
        options.notifier = [] { return std::make_unique<CountingNotifier>(); };
        std::string error;
        host = testing::open_offscreen_window(THARVOS_ASSETS_DIR, dir.path().string(), error, options);
        ASSERT_NE(host, nullptr) << error;
        ASSERT_EQ(host->engine().load_now("MainMenu"), "");
        host->run_frames(2);
    }

    static void push_window(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&event);
    }
    static void push_key(SDL_Scancode key) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = key;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&event);
        }
    }
    static void push_click(Vec2 at) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(at.y);
            SDL_PushEvent(&event);
        }
    }
    Engine& engine() { return host->engine(); }

    testing::TempDir dir;
    std::unique_ptr<DesktopHost> host;
};

struct LifecycleCase {
    const char* what;
    SDL_WindowEventID away, back;
};

const LifecycleCase kLifecycle[] = {
    {"minimised, then restored", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    {"hidden, then shown", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN},
};

class Lifecycle : public Desktop, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(Lifecycle, GoesToTheBackgroundAndComesBack) {
    const LifecycleCase& c = GetParam();
    const uint64_t scheduled = engine().notifications().scheduled();
    push_window(c.away);
    host->run_frames(1);
    EXPECT_TRUE(engine().in_background());
    EXPECT_EQ(engine().notifications().scheduled(), scheduled + 1) << "the return reminder";
    push_window(c.back);
    host->run_frames(1);
    EXPECT_FALSE(engine().in_background());
    EXPECT_FALSE(engine().quitting());
}

INSTANTIATE_TEST_SUITE_P(Cases, Lifecycle, ::testing::ValuesIn(kLifecycle));

// What the game does first with its engine (the first scene) is done, once, by the time the
// window is open: the host does it while the GL driver loads.
TEST(DesktopStart, TheEngineIsStartedBeforeTheWindowIsOpen) {
    testing::TempDir dir;
    DesktopOptions options;
    int starts = 0;
    options.start_engine = [&starts](Engine& engine) {
        ++starts;
        EXPECT_EQ(engine.load_now("MainMenu"), "");
    };
    std::string error;
    const auto host = testing::open_offscreen_window(THARVOS_ASSETS_DIR, dir.path().string(), error, options);
    ASSERT_NE(host, nullptr) << error;
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(host->engine().scene_name(), "MainMenu");
}

TEST_F(Desktop, ClosingTheWindowQuits) {
    push_window(SDL_WINDOWEVENT_CLOSE);
    host->run_frames(1);
    EXPECT_TRUE(engine().quitting());
}

TEST_F(Desktop, F11TogglesFullScreen) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    const auto full = [&] { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    EXPECT_FALSE(full());
    push_key(SDL_SCANCODE_F11);
    host->run_frames(1);
    EXPECT_TRUE(full());
    push_key(SDL_SCANCODE_F11);
    host->run_frames(1);
    EXPECT_FALSE(full());
}

TEST_F(Desktop, AClickOnAButtonIsHeardOnTheSoundDevice) {
    auto* device = dynamic_cast<DeviceSound*>(&engine().sound_output());
    ASSERT_NE(device, nullptr) << "the desktop's sounds go to the sound device";
    auto* mixer = dynamic_cast<MixerOutput*>(device->device());
    ASSERT_NE(mixer, nullptr) << "opened once the first frame was shown";
    EXPECT_TRUE(mixer->open()) << "the dummy driver is a device";
    // The privacy notice covers the menu on a fresh install; its accept button only closes it.
    const Object* accept = engine().world().find_named("AcceptButton");
    ASSERT_NE(accept, nullptr);
    const Vec2 centre =
        engine().canvas().to_screen(accept->get<UiRect>()->canvas_box(engine().canvas().canvas()).centre());
    ASSERT_EQ(engine().ui().button_at(centre), accept->get<Button>()) << "covered";
    push_click(centre);
    host->run_frames(1);
    EXPECT_EQ(engine().sound_output().played(Sound::UiClick), 1u);
    EXPECT_EQ(mixer->played(Sound::UiClick), 1u) << "handed on to the device";
    push_click({-50.0f, -50.0f});  // off every button
    host->run_frames(1);
    EXPECT_EQ(engine().sound_output().played(Sound::UiClick), 1u);
}

// The device opens off the first frame's path, yet a sound asked for before it is open is not
// lost: it waits for the device. A frame with nothing to play opens nothing.
TEST(DeviceSound, ASoundBeforeTheDeviceIsOpenWaitsForItAndIsPlayed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const PlayedSound shot{1, Sound::Gunshot, 2, {}};
    struct Case {
        const char* what;
        bool opened_first;
    };
    for (const Case c : {Case{"asked before the device was opened", false}, Case{"while it opens", true}}) {
        DeviceSound sound;
        sound.play({}, 1.0f);
        if (c.opened_first) sound.open_in_background();
        else EXPECT_EQ(sound.device(), nullptr) << "a silent frame opened the device";
        sound.play({&shot, 1}, 1.0f);
        auto* mixer = dynamic_cast<MixerOutput*>(sound.device());
        ASSERT_NE(mixer, nullptr) << c.what;
        EXPECT_TRUE(mixer->open()) << c.what;
        EXPECT_EQ(mixer->played(Sound::Gunshot), 1u) << c.what;
    }
}

TEST_F(Desktop, NotificationsGoToTheNotifierTheAppGave) {
    CountingNotifier::shown_on_device = 0;
    engine().notifications().schedule({"Tharvos", "come back", "bell", Color{1, 0, 0, 1}, "tharvos"},
                                      engine().clock().now());
    host->run_frames(1);
    EXPECT_EQ(CountingNotifier::shown_on_device, 1);
}

// SDL hands an address to the desktop's xdg-open; here a stand-in of that name writes it down.
TEST_F(Desktop, OutsideAddressesGoToTheDesktopsOpener) {
    namespace fs = std::filesystem;
    const fs::path bin = dir.path() / "bin", seen = dir.path() / "opened";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > '" << seen.string() << ".part' && mv '"
                                    << seen.string() << ".part' '" << seen.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    engine().open_url("https://example.org/privacy");
    setenv("PATH", path.c_str(), 1);
    // The opener runs on its own, as a browser would start.
    for (int wait = 0; wait < 500 && !fs::exists(seen); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string line;
    std::getline(std::ifstream(seen), line);
    EXPECT_EQ(line, "https://example.org/privacy");
}

}  // namespace
}  // namespace tharvos
