#pragma once
#include <cstdint>
#include <functional>

namespace tharvos {

class Engine;
class Input;

// Runs the game on a device: the headless host now, a desktop window and a browser later.
// Every host runs a frame in the same order:
//   event pump (the device's input, window and app events)
//   → the input hook (a writer from outside the game: the QA driver, the autoplay bot)
//   → the engine's frame (input combined, fixed steps, every-frame hooks, routines and delayed
//     calls, work posted from outside, scene load; see Engine::step)
//   → draw → present.
// Whatever runs the game from outside (the QA driver) works on this interface alone.
class Host {
public:
    // Writes inputs at the start of every frame, before they are combined.
    using InputHook = std::function<void(Input&)>;

    virtual ~Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    virtual Engine& engine() = 0;

    void run_frame();
    // Runs `count` frames, or fewer if the game quits meanwhile.
    void run_frames(uint64_t count);
    void run_until_quit();
    // Runs frames until `seconds` of unscaled time have passed, as this host measures time.
    virtual void run_seconds(double seconds) = 0;

    // One hook at a time; an empty one removes it.
    void set_input_hook(InputHook hook) { input_hook_ = std::move(hook); }

protected:
    Host() = default;

    virtual void pump_events() = 0;
    // The unscaled time this frame covers.
    virtual double frame_seconds() = 0;
    virtual void draw() = 0;
    virtual void present() = 0;

private:
    InputHook input_hook_;
};

}  // namespace tharvos
