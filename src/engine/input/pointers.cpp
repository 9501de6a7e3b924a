/*
 * Collects pointer reports between frames and publishes them once a frame. down, move and up
 * change only live_; begin_frame copies it into frame_, so the list stays steady until the next
 * begin_frame or clear.
 */
#include "engine/input/pointers.hpp"

#include <algorithm>

namespace tharvos {

Pointers::Live* Pointers::find(InputSource source, int64_t id) {
    for (Live& live : live_)
        if (live.pointer.source == source && live.pointer.id == id) return &live;
    return nullptr;
}

void Pointers::down(InputSource source, int64_t id, Vec2 position) {
    Live* live = find(source, id);
    // An entry released since the last frame is still here and is reused: down, up, down gives one
    // pointer that is down, pressed and released.
    if (!live) live = &live_.emplace_back(Live{Pointer{source, id}});
    live->pointer.position = position;
    if (!live->held) live->went_down = true;
    live->held = true;
}

void Pointers::move(InputSource source, int64_t id, Vec2 position) {
    if (Live* live = find(source, id); live && live->held) live->pointer.position = position;
}

void Pointers::up(InputSource source, int64_t id) {
    Live* live = find(source, id);
    if (!live || !live->held) return;
    live->held = false;
    live->went_up = true;
}

void Pointers::begin_frame() {
    frame_.clear();
    for (Live& live : live_) {
        Pointer p = live.pointer;
        p.down = live.held;
        p.pressed = live.went_down;
        p.released = live.went_up;
        frame_.push_back(p);
        live.went_down = live.went_up = false;
    }
    // Only after the copy, or a release would never be listed.
    std::erase_if(live_, [](const Live& live) { return !live.held; });
}

void Pointers::clear() {
    live_.clear();
    frame_.clear();
}

}  // namespace tharvos
