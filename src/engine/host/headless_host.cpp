/*
 * Sets up a host that either owns its engine and services or borrows an engine, and turns seconds
 * into whole frames.
 */
#include "engine/host/headless_host.hpp"

#include <cmath>

#include "engine/engine.hpp"

namespace tharvos {

HeadlessHost::HeadlessHost(EngineOptions options, std::optional<std::chrono::sys_seconds> fixed_clock)
    : services_(std::make_unique<HeadlessServices>(fixed_clock)),
      own_engine_(std::make_unique<Engine>(std::move(options), services_->services())),
      engine_(own_engine_.get()) {}

HeadlessHost::HeadlessHost(Engine& engine) : engine_(&engine) {}

HeadlessHost::~HeadlessHost() = default;

uint64_t HeadlessHost::frames_for(double seconds) {
    // 0.1 s is 6.000000000000001 frames in binary; that is still 6 frames, not 7.
    constexpr double kSlack = 1e-9;
    const double frames = std::ceil(seconds / kStepSeconds - kSlack);
    // Casting a negative double to unsigned is undefined, so -1 s, which is -60 frames, gives 0.
    return frames <= 0.0 ? 0 : static_cast<uint64_t>(frames);
}

}  // namespace tharvos
