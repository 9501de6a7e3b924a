#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/host/host.hpp"

namespace tharvos {

class HeadlessServices;
struct EngineOptions;

// Runs the game without a window, no GPU and no sound device: fixed 1/60 s frames, as fast
// as the CPU allows, so every run of a script sees the same frame times. Nothing to pump,
// draw or present.
class HeadlessHost final : public Host {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;

    // A game of its own on the headless services: addresses are recorded, and the device clock
    // is the system's, or fixed at `fixed_clock` for a replayable run.
    HeadlessHost(EngineOptions options, std::optional<std::chrono::sys_seconds> fixed_clock);
    // Runs an engine made elsewhere (tests), on the services it was made with.
    explicit HeadlessHost(Engine& engine);
    ~HeadlessHost() override;

    Engine& engine() override { return *engine_; }
    void run_seconds(double seconds) override { run_frames(frames_for(seconds)); }

    // Whole frames covering `seconds` of unscaled time, rounded up.
    static uint64_t frames_for(double seconds);

protected:
    void pump_events() override {}
    double frame_seconds() override { return kStepSeconds; }
    void draw() override {}
    void present() override {}

private:
    // Both null when running an engine made elsewhere. The services come first, so the engine
    // that uses them goes before them.
    std::unique_ptr<HeadlessServices> services_;
    std::unique_ptr<Engine> own_engine_;
    Engine* engine_;
};

}  // namespace tharvos
