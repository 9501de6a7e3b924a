#include "engine/audio/device_sound.hpp"

#include <chrono>
#include <string>
#include <utility>

#include "engine/audio/sound_device.hpp"
#include "engine/host/device_module.hpp"

// The sound module's one entry (engine/audio/mixer_output.cpp): defined where a program links
// the sound in, null where it opens the module.
extern "C" tharvos::SoundOutput* tharvos_open_sound() __attribute__((weak));

namespace tharvos {

DeviceSound::~DeviceSound() { device(); }

void DeviceSound::open_in_background() {
    if (std::exchange(started_, true)) return;
    opening_ = std::async(std::launch::async, []() -> std::unique_ptr<SoundOutput> {
        if (!sound_device_present()) return nullptr;  // the sound library is not even loaded
        std::string ignored;  // no module: silent, as with no device
        auto* open = device_entry(&tharvos_open_sound, "sound", "tharvos_open_sound", ignored);
        return std::unique_ptr<SoundOutput>(open ? open() : nullptr);
    });
}

SoundOutput* DeviceSound::device() { return device_if(true); }

SoundOutput* DeviceSound::device_if(bool wait) {
    using namespace std::chrono_literals;
    if (opening_.valid() && (wait || opening_.wait_for(0s) == std::future_status::ready)) device_ = opening_.get();
    return device_.get();
}

void DeviceSound::play_on_device(std::span<const PlayedSound> sounds, float volume) {
    // A frame with nothing to play keeps the volume of what plays, and never waits.
    if (sounds.empty()) {
        if (SoundOutput* out = device_if(false)) out->play(sounds, volume);
        return;
    }
    open_in_background();  // a sound before the first frame: opened now
    if (SoundOutput* out = device()) out->play(sounds, volume);
}

}  // namespace tharvos
