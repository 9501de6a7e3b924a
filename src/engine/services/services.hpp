#pragma once
#include <memory>
#include <optional>

#include "engine/audio/sound_output.hpp"
#include "engine/services/ad_networks.hpp"
#include "engine/services/device_clock.hpp"
#include "engine/services/notifier.hpp"
#include "engine/services/url_opener.hpp"

namespace tharvos {

// What the engine asks of the device, handed to it by the host, each with a headless form
// beside the real one.
struct Services {
    UrlOpener& urls;
    const DeviceClock& clock;
    Notifier& notifications;
    AdNetworks& ads;
    SoundOutput& sounds;
};

// The headless forms: addresses, notifications and sounds are recorded, shown ads close by themselves,
// and the clock is the system's or, for a replayable run, fixed at a stated time.
class HeadlessServices {
public:
    // `ad_screen`: who closes the full-screen ads (a window where a person plays waits for them).
    explicit HeadlessServices(std::optional<std::chrono::sys_seconds> fixed_clock,
                              AdNetworks::Screen ad_screen = AdNetworks::Screen::ClosesByItself);

    Services services() { return {urls_, *clock_, notifications_, ads_, sounds_}; }

private:
    RecordingUrlOpener urls_;
    std::unique_ptr<DeviceClock> clock_;
    RecordingNotifier notifications_;
    AdNetworks ads_;
    RecordingSoundOutput sounds_;
};

}  // namespace tharvos
