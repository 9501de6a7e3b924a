#pragma once
// Where the world is drawn. At full size without smoothing it goes straight onto the screen;
// otherwise into a picture of its own, `scale` of the screen's size and multisampled when
// smoothing, which is resolved and then drawn over the screen, stretched, by the renderer. The
// UI is drawn on the screen after that, at its full size, whatever the world's.
#include <cstdint>

namespace tharvos {

class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // Binds where this frame's world goes and sets the viewport to its size. `samples` beyond
    // what the device offers are cut down to what it does.
    void begin_world(int screen_width, int screen_height, float scale, int samples);
    // Leaves the screen bound, with its viewport, and returns the texture of the world's picture
    // for the renderer to draw over it, or 0 when the world went straight onto the screen. (A
    // software GL's stretching copy costs it about a third more than drawing the texture does.)
    uint32_t end_world();

    // This frame's world picture.
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    bool offscreen() const { return draw_fbo_ != 0; }

private:
    void make(int samples);
    void release();

    int screen_width_ = 0, screen_height_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    int max_samples_ = -1;  // asked once
    uint32_t draw_fbo_ = 0, depth_ = 0;  // multisampled when `samples_` > 0
    uint32_t color_ = 0;                 // the samples, when multisampled
    uint32_t resolve_fbo_ = 0;           // when multisampled: the samples averaged into `picture_`
    uint32_t picture_ = 0;               // the world's picture, a texture
};

}  // namespace tharvos
