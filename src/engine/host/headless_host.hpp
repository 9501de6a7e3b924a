#pragma once
#include <cstdint>

namespace tharvos {

class Engine;

// Runs the game without a window, no GPU and no sound device: fixed 1/60 s frames, as fast
// as the CPU allows, so every run of a script sees the same frame times.
class HeadlessHost {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;

    explicit HeadlessHost(Engine& engine) : engine_(engine) {}

    // Steps `count` frames, or fewer if the game quits meanwhile.
    void run_frames(uint64_t count);
    void run_until_quit();

    // Whole frames covering `seconds` of unscaled time, rounded up.
    static uint64_t frames_for(double seconds);

private:
    Engine& engine_;
};

}  // namespace tharvos
