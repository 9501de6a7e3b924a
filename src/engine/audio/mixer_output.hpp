#pragma once
// Plays the game's sounds on the device through SDL2_mixer: every sound synthesised once at
// start-up, each frame's requests played with their panning, at the listener volume. With no
// sound device it stays silent and says nothing.
#include <cstdint>
#include <vector>

struct Mix_Chunk;

namespace tharvos {

class Audio;

class MixerOutput {
public:
    MixerOutput();
    ~MixerOutput();
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    bool open() const { return open_; }
    // Plays the frame's requests at the listener volume.
    void play(const Audio& audio);

private:
    struct Clip {
        std::vector<int16_t> stereo;  // the chunk's samples, kept while the chunk lives
        Mix_Chunk* chunk = nullptr;
    };
    Clip& clip(int sound, int variant);

    bool open_ = false;
    std::vector<Clip> clips_;  // by sound, then variant
};

}  // namespace tharvos
