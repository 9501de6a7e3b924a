// The game as a process: started from another folder, installed, and on command lines that
// must fail in one clear line or not claim what did not happen.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>

#include "support/temp_game.hpp"
#include "support/not_on_web.hpp"

namespace tharvos {

namespace {

namespace fs = std::filesystem;
using testing::PrintTo;

// Starts the game's real binary through the shell and judges it by exit code, stdout and stderr.
// The fixture gives a test its own temporary folder, with an empty folder to start from, a data
// path and scripts written on demand. run_in does the launch and hands back both streams as text,
// and count_of then tells how often a message was printed. A child inherits the environment as it
// starts, so a ScopedEnv must be alive before run_in is called.
struct ProcessRun {
    int exit_code;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string read_all(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Runs `program args` in `folder`, which must exist; the temporary paths hold no spaces.
ProcessRun run_in(const fs::path& folder, const std::string& program, const std::string& args) {
    // The captured streams get a folder of their own, so the folder the program starts in stays as
    // the test left it.
    testing::TempDir output;
    const fs::path out = output.path() / "out", err = output.path() / "err";
    // With && a failed cd means the program is not started at all. `args` goes in unquoted so that
    // the shell splits it into separate options, and the redirections apply to the program, not to
    // the cd.
    const std::string command = "cd '" + folder.string() + "' && '" + program + "' " + args + " >'" + out.string() +
                                "' 2>'" + err.string() + "' </dev/null";
    const int status = std::system(command.c_str());
    // -1 stands for a shell that did not exit normally; it cannot be mistaken for an expected
    // code.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_all(out), read_all(err)};
}

// The search resumes one character after a match, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A folder with nothing in it to start the game from, a data folder and a script.
class GameProcess : public ::testing::Test {
protected:
    // Only the start folder is made. data() merely names a path, so a game starts without earlier
    // saves.
    void SetUp() override {
        THARVOS_NOT_ON_WEB(testing::kNeedsProcesses);
        fs::create_directories(elsewhere());
    }
    fs::path elsewhere() const { return dir.path() / "elsewhere"; }
    std::string data() const { return (dir.path() / "data").string(); }
    // The expect line makes the exit code prove that the menu loaded; the clock is the script's
    // one line of output.
    std::string menu() const { return script("menu.txt", "expect scene == MainMenu\nstate clock\n"); }
    // The stream closes within the statement, so the text is on disk before the path is handed
    // out.
    std::string script(const std::string& name, const std::string& text) const {
        std::ofstream(dir.path() / name) << text;
        return (dir.path() / name).string();
    }
    testing::TempDir dir;
};

TEST_F(GameProcess, StartedFromAnotherFolderFindsTheAssetsNextToItself) {
    // Neither --assets nor anything in the working folder can help here, so exit code 0 means the
    // assets were found from the executable's own place.
    const ProcessRun r =
        run_in(elsewhere(), THARVOS_BINARY, "--headless --quiet --data-dir " + data() + " --script " + menu());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "\"2026-01-01T12:00:00Z\"\n") << "a script run's clock starts at the stated time";
}

// Sets an environment variable for one test, as the game's process inherits it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* before = std::getenv(name)) before_ = before;
        setenv(name, value, 1);
    }
    // A variable that was unset is removed again, not left empty; the optional keeps the two cases
    // apart.
    ~ScopedEnv() {
        if (before_) setenv(name_, before_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> before_;
};

TEST_F(GameProcess, InstalledFindsItsAssetsAndItsWindowModule) {
    const fs::path prefix = dir.path() / "prefix";
    const std::string install = std::string("'") + THARVOS_CMAKE + "' --install '" + THARVOS_BUILD_DIR +
                                "' --prefix '" + prefix.string() + "' >/dev/null";
    // Without an installed tree the rest would be meaningless, so a failed install ends the test
    // here.
    ASSERT_EQ(std::system(install.c_str()), 0);
    ASSERT_TRUE(fs::is_directory(prefix / "share/tharvos/assets/scenes"));
    const ProcessRun r = run_in(elsewhere(), (prefix / "bin/tharvos").string(),
                                "--headless --quiet --data-dir " + data() + " --script " + menu());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // SDL's offscreen driver opens a window without a display. The headless run above comes first
    // and does not need it.
    const ScopedEnv offscreen("SDL_VIDEODRIVER", "offscreen");
    // Under the sanitizers, as for every window process: Mesa keeps its allocations to the end.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The new option goes behind existing ones: "a=1" becomes "a=1:detect_leaks=0". The temporary
    // string lives to the end of the statement, which is enough because setenv copies it.
    const ScopedEnv no_leak_check("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str());
    const ProcessRun window =
        run_in(elsewhere(), (prefix / "bin/tharvos").string(), "--quiet --data-dir " + data() + " --measure 0.01");
    EXPECT_EQ(window.exit_code, 0) << window.err;
    EXPECT_EQ(count_of(window.out, "\"first_frame_ms\""), 1u) << window.out;
}

// The window's, sound's and notifications' libraries are the desktop's alone: a headless run,
// the driver's and the tests', does not spend its start loading them.
TEST_F(GameProcess, HeadlessLoadsNoneOfTheDesktopsDeviceLibraries) {
    // This makes the dynamic loader write the files it handles to stderr, so r.err below holds its
    // log.
    const ScopedEnv loader_log("LD_DEBUG", "files");
    const ProcessRun r =
        run_in(elsewhere(), THARVOS_BINARY, "--headless --quiet --data-dir " + data() + " --script " + menu());
    EXPECT_EQ(r.exit_code, 0);
    // This guards the zero counts below: if the loader logged nothing, they would pass without
    // proving anything.
    ASSERT_GT(count_of(r.err, "file=libsqlite3"), 0u) << "the loader's own log of what it loads";
    for (const char* library : {"libSDL2", "libepoxy", "libpng", "libnotify", "libtharvos_"})
        EXPECT_EQ(count_of(r.err, std::string("file=") + library), 0u) << library;
}

TEST_F(GameProcess, AScriptThatIsAFolderIsOneClearLine) {
    const std::string folder = dir.path().string();
    const ProcessRun r = run_in(elsewhere(), THARVOS_BINARY, "--headless --data-dir " + data() + " --script " + folder);
    EXPECT_EQ(r.exit_code, 2);
    // --quiet is left out, so the exact match also shows that the game gave up before it logged
    // anything.
    EXPECT_EQ(r.err, "tharvos: --script " + folder + ": is a folder, not a script\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(GameProcess, QuietWithAnUnusableDataFolderDoesNotClaimToLogToStderr) {
    // A plain file in the parent's place makes the data folder impossible to create, whatever
    // rights the tests run with.
    std::ofstream(dir.path() / "file") << "a file where the data folder's parent should be";
    const std::string unusable = (dir.path() / "file" / "data").string();
    // With --quiet stderr is silent, so the log is brought out on stdout by the script.
    const std::string log_script = script("log.txt", "state log\n");
    const std::string args = "--headless --seed 1 --data-dir " + unusable + " --script " + log_script;
    const ProcessRun quiet = run_in(elsewhere(), THARVOS_BINARY, args + " --quiet");
    EXPECT_EQ(quiet.exit_code, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(count_of(quiet.out, "the log stays in memory only"), 1u) << quiet.out;
    EXPECT_EQ(count_of(quiet.out, "stderr"), 0u) << quiet.out;

    const ProcessRun loud = run_in(elsewhere(), THARVOS_BINARY, args);
    EXPECT_EQ(count_of(loud.err, "logging to stderr only"), 1u) << loud.err;
}

TEST_F(GameProcess, AMenuSceneThatCannotOpenIsPrintedOnce) {
    // The scenes folder exists, so --assets is accepted, and the fault comes from the unfinished
    // JSON of the menu.
    fs::create_directories(dir.path() / "broken/scenes");
    std::ofstream(dir.path() / "broken/scenes/MainMenu.json") << "{";
    const std::string broken = (dir.path() / "broken").string();
    const std::string args = "--headless --frames 1 --data-dir " + data() + " --assets " + broken;
    for (const char* quiet : {"", " --quiet"}) {
        SCOPED_TRACE(quiet);
        const ProcessRun r = run_in(elsewhere(), THARVOS_BINARY, args + quiet);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(count_of(r.err, "MainMenu.json:"), 1u) << r.err;
    }
}

// `args` leaves out --data-dir, which the test adds. in_log must occur exactly once, so a doubled
// line fails as well.
struct StartCase {
    const char* what;
    const char* args;
    const char* in_log;      // a line stderr must hold
    const char* not_in_log;  // and one it must not
};

const StartCase kStarts[] = {
    {"--headless says nothing of it", "--headless --frames 1", "Seed ", "No window yet"},
    {"--seed fixes the clock and says where", "--headless --seed 5 --frames 1",
     "Device clock fixed at 2026-01-01T12:00:00Z", "No window yet"},
};

// GameProcess is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class GameStarts : public GameProcess, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GameStarts, SayWhatTheyRunOn) {
    const StartCase& c = GetParam();
    const ProcessRun r = run_in(elsewhere(), THARVOS_BINARY, std::string(c.args) + " --data-dir " + data());
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(count_of(r.err, c.in_log), 1u) << r.err;
    EXPECT_EQ(count_of(r.err, c.not_in_log), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, GameStarts, ::testing::ValuesIn(kStarts));

}  // namespace

}  // namespace tharvos
