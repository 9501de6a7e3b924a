#pragma once
// The desktop's sound device, opened off the first frame's path: the sound module (SDL2_mixer
// and the codecs it brings), the device and the synthesis of every sound take a worker thread
// once the window has shown its first frame. A sound asked for before that is done waits for
// it, so none is lost (the first click, the first shot). With no sound device (then the module is
// not loaded at all), or no module, the game is silent and says nothing.
#include <future>
#include <memory>

#include "engine/audio/sound_output.hpp"

namespace tharvos {

class DeviceSound final : public SoundOutput {
public:
    DeviceSound() = default;
    ~DeviceSound() override;  // waits for the worker, then closes the device
    DeviceSound(const DeviceSound&) = delete;
    DeviceSound& operator=(const DeviceSound&) = delete;

    // Starts opening the device, once; nothing before the first call reaches it.
    void open_in_background();
    // The device's own output, once open (waiting for it); null where there is none.
    SoundOutput* device();

protected:
    void play_on_device(std::span<const PlayedSound> sounds, float volume) override;

private:
    SoundOutput* device_if(bool wait);

    std::future<std::unique_ptr<SoundOutput>> opening_;
    std::unique_ptr<SoundOutput> device_;
    bool started_ = false;
};

}  // namespace tharvos
