#pragma once
// Plays the game's sounds on the device through SDL2_mixer: every sound synthesised once at
// start-up, each frame's sounds played from their direction and distance, at the listener
// volume. With no sound device it stays silent and says nothing.
#include <cstdint>
#include <vector>

#include "engine/audio/sound_output.hpp"

struct Mix_Chunk;

namespace tharvos {

class MixerOutput final : public SoundOutput {
public:
    MixerOutput();
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    bool open() const { return open_; }

protected:
    void play_on_device(std::span<const PlayedSound> sounds, float volume) override;

private:
    struct Clip {
        std::vector<int16_t> stereo;  // the chunk's samples, kept while the chunk lives
        Mix_Chunk* chunk = nullptr;
    };

    bool open_ = false;
    std::vector<std::vector<Clip>> clips_;  // by sound, then variant
};

}  // namespace tharvos
