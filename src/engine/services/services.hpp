#pragma once
#include <memory>
#include <optional>

#include "engine/services/device_clock.hpp"
#include "engine/services/url_opener.hpp"

namespace tharvos {

// What the engine asks of the device, handed to it by the host. Local notifications and the
// ad networks join here, each with a headless form beside the real one.
struct Services {
    UrlOpener& urls;
    const DeviceClock& clock;
};

// The headless forms: addresses are recorded, and the clock is the system's or, for a
// replayable run, fixed at a stated time.
class HeadlessServices {
public:
    explicit HeadlessServices(std::optional<std::chrono::sys_seconds> fixed_clock);

    Services services() { return {urls_, *clock_}; }

private:
    RecordingUrlOpener urls_;
    std::unique_ptr<DeviceClock> clock_;
};

}  // namespace tharvos
