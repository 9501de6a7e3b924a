// The sun's shadow box: it covers the ground the camera looks at, and moves only in whole
// texels, so the shadows' edges do not crawl while the player walks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/shadow_pass.hpp"

namespace tharvos {
namespace {


const Vec3 kTowardSun = glm::normalize(Vec3{0.45f, 0.8f, -0.35f});
constexpr float kReach = 60.0f;
constexpr int kSize = 1024;

Vec3 clip(const SunView& sun, Vec3 point) {
    const glm::vec4 p = sun.view_projection * glm::vec4(point, 1.0f);
    return Vec3(p) / p.w;
}

bool inside(Vec3 p) { return std::abs(p.x) <= 1.0f && std::abs(p.y) <= 1.0f && std::abs(p.z) <= 1.0f; }

TEST(ShadowFit, CoversTheGroundAheadAndWhatStandsOnIt) {
    const Vec3 eye{10, 1.6f, 5}, forward = glm::normalize(Vec3{1, -0.1f, 1});
    const SunView sun = fit_sun_view(kTowardSun, eye, forward, kReach, kSize);
    EXPECT_NEAR(sun.texel_metres, 2.0f * 0.6f * kReach / kSize, 1e-4f);
    for (const float ahead : {0.0f, 10.0f, 30.0f, 50.0f}) {
        SCOPED_TRACE(ahead);
        const Vec3 ground = eye + Vec3{forward.x, 0, forward.z} * ahead - Vec3{0, 1.6f, 0};
        EXPECT_TRUE(inside(clip(sun, ground)));
        EXPECT_TRUE(inside(clip(sun, ground + Vec3{0, 12, 0}))) << "a tall building's top";
    }
    EXPECT_FALSE(inside(clip(sun, eye - Vec3{forward.x, 0, forward.z} * 60.0f))) << "far behind the camera";
    // Nearer the sun is nearer in depth: the texture's depth test keeps the caster.
    EXPECT_LT(clip(sun, eye + kTowardSun * 5.0f).z, clip(sun, eye).z);
}

TEST(ShadowFit, MovesInWholeTexels) {
    const Vec3 fixed_point{3, 0, 20}, forward{0, 0, 1};
    const SunView first = fit_sun_view(kTowardSun, {0, 1.6f, 0}, forward, kReach, kSize);
    for (const float step : {0.001f, 0.013f, 0.05f, 0.3f, 2.7f}) {
        SCOPED_TRACE(step);
        const SunView moved = fit_sun_view(kTowardSun, {step, 1.6f, step * 0.5f}, forward, kReach, kSize);
        // The same point of the world lands a whole number of texels from where it was.
        const Vec3 shift = (clip(moved, fixed_point) - clip(first, fixed_point)) * 0.5f * static_cast<float>(kSize);
        EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f);
        EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f);
    }
}

}  // namespace
}  // namespace tharvos
