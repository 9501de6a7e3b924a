/*
 * Chooses where the world is drawn and hands the result back as a texture. A frame calls
 * begin_world, draws, then calls end_world. At full size without samples the world goes straight
 * to the screen's framebuffer and end_world returns 0; otherwise it goes to buffers kept between
 * frames and remade when the size or sample count changes. A handle of 0 means that the object
 * does not exist, and both calls branch on that. The GL context must be current throughout,
 * destruction included.
 */
#include "engine/render/render_targets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/gl_api.hpp"

namespace tharvos {

namespace {

uint32_t renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return id;
}

uint32_t picture(int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The null pointer reserves storage without filling it. No filter is set here because
    // end_world picks one for each frame; GL's default minifying filter expects mipmaps, which
    // this texture lacks.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

// Colour in a renderbuffer (multisampled) or a texture, and depths when given.
uint32_t framebuffer(uint32_t color_buffer, uint32_t color_texture, uint32_t depth) {
    // A non-zero color_texture wins over color_buffer. The new framebuffer stays bound on return.
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    if (color_texture) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture, 0);
    else glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_buffer);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return id;
}

}  // namespace

RenderTargets::~RenderTargets() { release(); }

// GL ignores the name 0 in deletions, so this also works when some or all of the objects were
// never made. Zeroing the handles afterwards keeps a second call harmless.
void RenderTargets::release() {
    const GLuint fbos[] = {draw_fbo_, resolve_fbo_};
    const GLuint buffers[] = {color_, depth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(2, buffers);
    glDeleteTextures(1, &picture_);
    draw_fbo_ = resolve_fbo_ = color_ = depth_ = picture_ = 0;
}

// Reads width_ and height_, so the caller sets them first.
void RenderTargets::make(int samples) {
    release();
    samples_ = samples;
    picture_ = picture(width_, height_);
    // Depth takes the same sample count as the colour it is paired with, or the framebuffer would
    // be incomplete.
    depth_ = renderbuffer(GL_DEPTH_COMPONENT24, width_, height_, samples);
    if (samples > 0) {
        // The samples are averaged into the picture by a copy of the same size.
        color_ = renderbuffer(GL_RGBA8, width_, height_, samples);
        draw_fbo_ = framebuffer(color_, 0, depth_);
        resolve_fbo_ = framebuffer(0, picture_, 0);
    } else {
        draw_fbo_ = framebuffer(0, picture_, depth_);
    }
}

void RenderTargets::begin_world(int screen_width, int screen_height, float scale, int samples) {
    // A negative value marks the limit as not yet asked for, so the GL is queried once.
    if (max_samples_ < 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        max_samples_ = most;
    }
    samples = std::clamp(samples, 0, max_samples_);
    if (samples == 1) samples = 0;  // one sample smooths nothing and costs a copy
    scale = std::clamp(scale, 0.1f, 1.0f);
    // A 1280 × 720 screen at 0.75 gives 960 × 540. The floor of 1 keeps the buffers from having an
    // empty side on a tiny or zero-sized screen.
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen_width) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen_height) * scale)));
    screen_width_ = screen_width;
    screen_height_ = screen_height;
    const bool direct = samples == 0 && width == screen_width && height == screen_height;
    if (direct) {
        // Frees the buffers when the world no longer needs them, and leaves draw_fbo_ at 0, which
        // the bind below takes as the screen's own framebuffer.
        if (draw_fbo_) release();
        width_ = width;
        height_ = height;
        samples_ = 0;
    } else if (!draw_fbo_ || width != width_ || height != height_ || samples != samples_) {
        width_ = width;
        height_ = height;
        make(samples);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
    glViewport(0, 0, width_, height_);
}

uint32_t RenderTargets::end_world() {
    // Multisampled drawing has not reached picture_ yet; this copy averages it in. Depth is left
    // behind, since nothing after this reads it from the picture.
    if (resolve_fbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Whatever is drawn next covers the whole screen again, not the scaled size.
    glViewport(0, 0, screen_width_, screen_height_);
    if (!picture_) return 0;

    // Filtered when stretched, read as it is when not.
    const GLint filter = width_ == screen_width_ && height_ == screen_height_ ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, picture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return picture_;
}

}  // namespace tharvos
