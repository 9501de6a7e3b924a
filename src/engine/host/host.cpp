/*
 * Steps the engine between the device's own steps; both loops test for quitting before a frame, so
 * a quit mid-frame still finishes it.
 */
#include "engine/host/host.hpp"

#include "engine/engine.hpp"

namespace tharvos {

void Host::run_frame() {
    Engine& game = engine();
    pump_events();
    if (input_hook_) input_hook_(game.input());
    game.step(frame_seconds());
    draw();
    present();
}

void Host::run_frames(uint64_t count) {
    for (uint64_t i = 0; i < count && !engine().quitting(); ++i) run_frame();
}

void Host::run_until_quit() {
    while (!engine().quitting()) run_frame();
}

}  // namespace tharvos
