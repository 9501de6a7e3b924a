#include "engine/render/shadow_pass.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gl_api.hpp"

namespace tharvos {

namespace {
// How far towards the sun the box reaches beyond the ground it shades: the tallest things of
// the maps standing just outside it still cast into it.
constexpr float kTowardSunMetres = 80.0f;
constexpr float kBelowMetres = 20.0f;
}  // namespace

SunView fit_sun_view(const Vec3& toward_sun, const Vec3& eye, const Vec3& forward, float reach, int size) {
    const Vec3 sun = glm::normalize(toward_sun);
    // Most of the box ahead, some beside and behind: the screen's corners reach wide near the eye.
    Vec3 ahead{forward.x, 0.0f, forward.z};
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : Vec3{0.0f};
    const Vec3 centre = eye + ahead * (reach * 0.4f);
    const float half = reach * 0.6f;
    const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
    const glm::mat4 turn = glm::lookAt(Vec3{0.0f}, -sun, up);
    const float texel = 2.0f * half / static_cast<float>(std::max(size, 1));
    glm::vec4 at = turn * glm::vec4(centre, 1.0f);
    at.x = std::floor(at.x / texel) * texel;
    at.y = std::floor(at.y / texel) * texel;
    const glm::mat4 view = glm::translate(glm::mat4(1.0f), -Vec3(at)) * turn;
    const glm::mat4 projection = glm::ortho(-half, half, -half, half, -kTowardSunMetres, half + kBelowMetres);
    return {projection * view, view, texel};
}

glm::mat4 shadow_texture_matrix(const glm::mat4& sun_view_projection) {
    const glm::mat4 to_texture = glm::translate(glm::mat4(1.0f), Vec3{0.5f}) * glm::scale(glm::mat4(1.0f), Vec3{0.5f});
    return to_texture * sun_view_projection;
}

ShadowPass::~ShadowPass() { release(); }

void ShadowPass::release() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    size_ = 0;
}

void ShadowPass::make(int size) {
    release();
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // 24 bits, kept in 32: a software GL clears 32-bit depths a row at a time but 16-bit ones a
    // texel at a time, several times slower, and it clears this texture every frame.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Compared, not read: with linear filtering each look-up already blends four comparisons.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // Depths only: without this a framebuffer with no colour is incomplete on desktop GL.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

void ShadowPass::begin(int size) {
    if (size != size_) make(size);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The sun's view is not mirrored like the camera's: the outside faces stay counter-clockwise.
    // Only the faces turned from the sun are drawn, and pushed back a little, so a lit face
    // never shades itself.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
}

void ShadowPass::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace tharvos
