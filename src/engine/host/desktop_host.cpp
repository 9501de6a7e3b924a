#include "engine/host/desktop_host.hpp"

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

// Made while the program loads, before main: as near the process's start as it can see.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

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
