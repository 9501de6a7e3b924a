// The game's window process as a player starts it, offscreen on Mesa's software renderer at
// 1280×720: launch to the first drawn menu frame (goal: 200 ms at most; from the process's start
// until the GL has drawn all of it, as the game's --measure counts it), the idle menu's share
// of a core with vsync on (goal: 0.3 at most, no busy loop) and resident memory during play
// (goal: 80 MB); and the headless process's cold start to its first frame (goal: 30 ms), which
// loads none of the window's libraries. Each run is a fresh process with a store folder of its
// own. Mesa keeps the shaders it compiled in its shader cache (MESA_SHADER_CACHE_DIR, or
// ~/.cache/mesa_shader_cache): a first launch with an empty cache takes much longer.
// The launch is timed on all the machine's cores and on two (the game and its GL's threads
// kept to CPUs 0 and 1), each as the median of eleven launches: a shared machine's launches
// swing by tens of milliseconds, so the load average is reported beside them.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_dir.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct ProcessRun {
    bool ok = false;
    nlohmann::json measure;  // the --measure line, when asked for
    double cpu_seconds = 0.0;
    double wall_seconds = 0.0;
};

double children_cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The environment the game runs in: this one's, offscreen, without a display.
std::vector<std::string> offscreen_environment() {
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") && !text.starts_with("SDL_VIDEODRIVER="))
            out.emplace_back(text);
    }
    out.emplace_back("SDL_VIDEODRIVER=offscreen");
    return out;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// The CPUs a child spawned from this thread may run on, for as long as it lives: a spawned
// process starts with its parent thread's affinity, which is put back when it goes.
class ChildCores {
public:
    // All of this thread's CPUs when `count` is 0, else the first `count` of them.
    explicit ChildCores(int count) {
        sched_getaffinity(0, sizeof before_, &before_);
        if (count == 0) return;
        cpu_set_t kept;
        CPU_ZERO(&kept);
        for (int cpu = 0, left = count; cpu < CPU_SETSIZE && left > 0; ++cpu)
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &kept);
                --left;
            }
        sched_setaffinity(0, sizeof kept, &kept);
    }
    ~ChildCores() { sched_setaffinity(0, sizeof before_, &before_); }
    ChildCores(const ChildCores&) = delete;
    ChildCores& operator=(const ChildCores&) = delete;

    int count() const {
        cpu_set_t now;
        sched_getaffinity(0, sizeof now, &now);
        return CPU_COUNT(&now);
    }

private:
    cpu_set_t before_{};
};

double load_average() {
    double load = 0.0;
    return getloadavg(&load, 1) == 1 ? load : 0.0;
}

// Started as a launcher starts it, straight from a spawn (no shell before it): the game counts
// its first frame from its process's start, whatever ran in it before the exec included.
ProcessRun run_game(const std::string& args) {
    tharvos::bench::ScratchDir dir("window");
    const std::string out = (dir.path() / "out").string();
    std::vector<std::string> argv = {THARVOS_BINARY, "--quiet", "--seed", "1", "--data-dir", (dir.path() / "data").string()};
    std::istringstream words(args);
    for (std::string word; words >> word;) argv.push_back(word);
    std::vector<std::string> env = offscreen_environment();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const double cpu_before = children_cpu_seconds();
    const auto start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    run.ok = posix_spawn(&pid, argv[0].c_str(), &files, nullptr, pointers(argv).data(), pointers(env).data()) == 0 &&
             waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.wall_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpu_seconds = children_cpu_seconds() - cpu_before;
    posix_spawn_file_actions_destroy(&files);
    std::ostringstream text;
    text << std::ifstream(out).rdbuf();
    run.measure = nlohmann::json::parse(text.str(), nullptr, false);
    return run;
}

// state.range(0): the cores the game may use, 0 for all of them.
void BM_LaunchToFirstMenuFrame(benchmark::State& state) {
    const ChildCores cores(static_cast<int>(state.range(0)));
    state.counters["cores"] = cores.count();
    state.counters["load_1min"] = load_average();
    double cpu_seconds = 0.0;
    for (auto _ : state) {
        const ProcessRun run = run_game("--measure 0.01");
        if (!run.ok || !run.measure.contains("first_frame_ms")) {
            state.SkipWithError("the game did not print its measurement");
            return;
        }
        state.SetIterationTime(run.measure["first_frame_ms"].get<double>() / 1000.0);
        cpu_seconds += run.cpu_seconds;
    }
    // The whole process's, its exit included, on every thread (the GL's too).
    state.counters["process_cpu_ms"] = cpu_seconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LaunchToFirstMenuFrame)
    ->ArgName("cores")
    ->Arg(0)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The whole process, from its start to its exit after one frame: the loading of its libraries,
// the store, the menu scene and the frame.
void BM_HeadlessColdStart(benchmark::State& state) {
    double cpu_seconds = 0.0;
    for (auto _ : state) {
        const ProcessRun run = run_game("--headless --frames 1");
        if (!run.ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.SetIterationTime(run.wall_seconds);
        cpu_seconds += run.cpu_seconds;
    }
    state.counters["cpu_ms"] = cpu_seconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessColdStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Two runs of different lengths, so the start-up's share cancels out.
void BM_IdleMenuCores(benchmark::State& state) {
    for (auto _ : state) {
        const ProcessRun short_run = run_game("--frames 30");
        const ProcessRun long_run = run_game("--frames 270");
        if (!short_run.ok || !long_run.ok) {
            state.SkipWithError("the game did not run");
            return;
        }
        state.counters["cores"] = (long_run.cpu_seconds - short_run.cpu_seconds) /
                                  (long_run.wall_seconds - short_run.wall_seconds);
    }
}
BENCHMARK(BM_IdleMenuCores)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlayResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        const ProcessRun run = run_game("--autoplay --map 1 --stage 6 --measure 3");
        if (!run.ok || !run.measure.contains("rss_mb")) {
            state.SkipWithError("the game did not print its measurement");
            return;
        }
        state.counters["rss_mb"] = run.measure["rss_mb"].get<double>();
        state.counters["frames"] = run.measure["frames"].get<double>();
    }
}
BENCHMARK(BM_PlayResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
