#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input_source.hpp"

namespace tharvos {

// A finger on the screen or a mouse button held over it, as this frame sees it. Positions are
// in screen pixels, origin top left, y down; the UI converts them to its canvas.
struct Pointer {
    InputSource source = InputSource::Touch;
    int64_t id = 0;  // the device's own id, unique within its source while down
    Vec2 position{0.0f};
    bool down = false;      // still down as this frame begins
    bool pressed = false;   // went down since the last frame
    bool released = false;  // went up since the last frame
};

// Pointers as their sources report them between frames; `begin_frame` publishes this frame's
// list: every pointer down, and those that went up since the last frame (for this frame
// only). A touch that starts and ends between two frames is pressed and released in one.
class Pointers {
public:
    void down(InputSource source, int64_t id, Vec2 position);
    // A pointer that is not down is not followed: only pressed pointers are listed.
    void move(InputSource source, int64_t id, Vec2 position);
    void up(InputSource source, int64_t id);

    void begin_frame();
    const std::vector<Pointer>& list() const { return frame_; }
    void clear();

private:
    struct Live {
        Pointer pointer;
        bool held = false;
        bool went_down = false;
        bool went_up = false;
    };
    Live* find(InputSource source, int64_t id);

    std::vector<Live> live_;     // in the order they went down
    std::vector<Pointer> frame_;
};

}  // namespace tharvos
