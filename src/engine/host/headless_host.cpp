#include "engine/host/headless_host.hpp"

#include <cmath>

#include "engine/engine.hpp"

namespace tharvos {

void HeadlessHost::run_frames(uint64_t count) {
    for (uint64_t i = 0; i < count && !engine_.quitting(); ++i) engine_.step(kStepSeconds);
}

void HeadlessHost::run_until_quit() {
    while (!engine_.quitting()) engine_.step(kStepSeconds);
}

uint64_t HeadlessHost::frames_for(double seconds) {
    // 0.1 s is 6.000000000000001 frames in binary; that is still 6 frames, not 7.
    constexpr double kSlack = 1e-9;
    const double frames = std::ceil(seconds / kStepSeconds - kSlack);
    return frames <= 0.0 ? 0 : static_cast<uint64_t>(frames);
}

}  // namespace tharvos
