#include "engine/host/desktop_host.hpp"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/engine.hpp"
#include "engine/host/device_module.hpp"

// The window module's one entry (engine/host/window_host.cpp): defined where a program links the
// window in, null where it opens the module.
extern "C" tharvos::DesktopHost* tharvos_open_window(tharvos::EngineOptions& engine_options,
                                                     std::optional<std::chrono::sys_seconds> fixed_clock,
                                                     tharvos::DesktopOptions& options, std::string& error)
    __attribute__((weak));

namespace tharvos {

namespace {

using std::chrono::nanoseconds;

// How long the process has been running, as Linux counts it from the fork that made it (a
// launcher's few steps before the exec count too): the time it spent on a CPU and waiting for
// one misses only time asleep, which its start time (/proc/self/stat, in clock ticks since boot)
// bounds to within a tick. Zero without /proc.
nanoseconds time_since_process_start() {
    // The CPU time is the thread's own clock (the schedstat's lags by the slice running now);
    // the only thread so far is the one the process started with.
    nanoseconds scheduled{0};
    if (timespec cpu{}; clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu) == 0)
        scheduled = nanoseconds(cpu.tv_sec * 1'000'000'000LL + cpu.tv_nsec);
    if (std::ifstream schedstat("/proc/self/schedstat"); schedstat) {
        long long on_cpu = 0, waiting = 0;
        if (schedstat >> on_cpu >> waiting) scheduled += nanoseconds(waiting);
    }
    std::ifstream stat_file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    timespec boot{};
    const std::size_t after_name = stat.rfind(')');  // the name may hold spaces
    if (after_name == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return scheduled;
    std::istringstream fields(stat.substr(after_name + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {}  // fields 3 to 21; the start time is the 22nd
    long long start_ticks = 0;
    if (!(fields >> start_ticks)) return scheduled;
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    const auto since_boot = nanoseconds(boot.tv_sec * 1'000'000'000LL + boot.tv_nsec);
    const auto tick = nanoseconds(1'000'000'000LL / ticks_per_second);
    const auto started_by = nanoseconds(start_ticks * tick.count()) + tick;  // the tick is rounded down
    return std::max(scheduled, since_boot - started_by);
}

// Made while the program loads, before main, and put back to the process's start: the loading
// of the executable's libraries counts too.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now() - time_since_process_start();

}  // namespace

std::chrono::steady_clock::time_point DesktopHost::process_start() { return kProcessStart; }

std::unique_ptr<DesktopHost> DesktopHost::open(EngineOptions engine_options,
                                               std::optional<std::chrono::sys_seconds> fixed_clock,
                                               DesktopOptions options, std::string& error) {
    auto* open_window = device_entry(&tharvos_open_window, "window", "tharvos_open_window", error);
    if (!open_window) {
        error = "window: " + error;
        return nullptr;
    }
    return std::unique_ptr<DesktopHost>(open_window(engine_options, fixed_clock, options, error));
}

}  // namespace tharvos
