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

uint32_t framebuffer(uint32_t color, uint32_t depth) {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return id;
}

void blit(uint32_t from, uint32_t to, int from_w, int from_h, int to_w, int to_h) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const bool same = from_w == to_w && from_h == to_h;
    glBlitFramebuffer(0, 0, from_w, from_h, 0, 0, to_w, to_h, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

RenderTargets::~RenderTargets() { release(); }

void RenderTargets::release() {
    const GLuint fbos[] = {draw_fbo_, resolve_fbo_};
    const GLuint buffers[] = {color_, depth_, resolve_color_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, buffers);
    draw_fbo_ = resolve_fbo_ = color_ = depth_ = resolve_color_ = 0;
}

void RenderTargets::make(int samples) {
    release();
    samples_ = samples;
    color_ = renderbuffer(GL_RGBA8, width_, height_, samples);
    depth_ = renderbuffer(GL_DEPTH_COMPONENT24, width_, height_, samples);
    draw_fbo_ = framebuffer(color_, depth_);
    // A multisampled picture cannot be stretched in the same copy that averages its samples.
    if (samples > 0) {
        resolve_color_ = renderbuffer(GL_RGBA8, width_, height_, 0);
        resolve_fbo_ = framebuffer(resolve_color_, 0);
    }
}

void RenderTargets::begin_world(int screen_width, int screen_height, float scale, int samples) {
    if (max_samples_ < 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        max_samples_ = most;
    }
    samples = std::clamp(samples, 0, max_samples_);
    if (samples == 1) samples = 0;  // one sample smooths nothing and costs a copy
    scale = std::clamp(scale, 0.1f, 1.0f);
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen_width) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(screen_height) * scale)));
    screen_width_ = screen_width;
    screen_height_ = screen_height;
    const bool direct = samples == 0 && width == screen_width && height == screen_height;
    if (direct) {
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

void RenderTargets::end_world() {
    if (draw_fbo_) {
        uint32_t last = draw_fbo_;
        if (resolve_fbo_) {
            blit(draw_fbo_, resolve_fbo_, width_, height_, width_, height_);
            last = resolve_fbo_;
        }
        blit(last, 0, width_, height_, screen_width_, screen_height_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen_width_, screen_height_);
}

}  // namespace tharvos
