#pragma once
// The sun's shadows: the depths of what the sun sees of the ground near the camera, drawn from
// the sun each frame into a depth texture. The world's shader compares each point's own depth
// from the sun against it, over a few neighbouring texels so the edges come out soft.
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/math.hpp"

namespace tharvos {

// The way to the sun: low and from the side, so the faces of a box read apart.
inline const Vec3 kLightDirection = glm::normalize(Vec3{0.45f, 0.8f, -0.35f});
// How far ahead of the camera the sun's shadows fall: beyond it the haze and the distance hide
// them, and a nearer box keeps the texels small.
inline constexpr float kShadowReach = 60.0f;
// How far, in texels, a point moves off its surface before its look-up, so a lit face never
// shades itself.
inline constexpr float kShadowOffsetTexels = 1.5f;

// The sun's view of the ground the camera looks at: an orthographic box `reach` metres deep
// ahead of `eye` along `forward`, looking down `-toward_sun`, that reaches far enough towards
// the sun to take in the tall things casting into it. Its centre moves in steps of whole texels
// of a map `size` texels a side, so the shadows' edges stand still while the camera moves.
struct SunView {
    glm::mat4 view_projection{1.0f};  // the scene's space to the sun's clip space
    glm::mat4 view{1.0f};             // the scene's space to the sun's, in metres, z towards the sun
    float texel_metres = 0.0f;
};
SunView fit_sun_view(const Vec3& toward_sun, const Vec3& eye, const Vec3& forward, float reach, int size);

class ShadowPass {
public:
    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // Binds the depth texture, made or remade at `size` texels a side, cleared, with the state
    // the casters are drawn in; the caller draws them with the depth program.
    void begin(int size);
    // Back to the state the world is drawn in; the framebuffer is left unbound.
    void end();

    uint32_t texture() const { return texture_; }
    int size() const { return size_; }

private:
    void make(int size);
    void release();

    int size_ = 0;
    uint32_t texture_ = 0, fbo_ = 0;
};

// Maps clip space (-1 to 1) onto the shadow texture's coordinates and depths (0 to 1).
glm::mat4 shadow_texture_matrix(const glm::mat4& sun_view_projection);

}  // namespace tharvos
