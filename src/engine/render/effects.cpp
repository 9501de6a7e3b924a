/*
 * Keeps short-lived particles for hits, shots and explosions and turns them into mesh instances
 * for drawing. The event methods build particles and pass them through `add`, which bounds their
 * number. `gather` then works out each one's place, size and colour directly from its age, so
 * nothing is stepped between frames and a skipped frame loses nothing. Event times and the time
 * given to `gather` must therefore come from the same clock, in seconds.
 */
#include "engine/render/effects.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>


namespace tharvos {

namespace {

constexpr float kGravity = 9.81f;
constexpr Color kSparkColor{1.0f, 0.8f, 0.35f, 1.0f};
constexpr Color kTracerColor{1.0f, 0.9f, 0.55f, 1.0f};
constexpr Color kFlashColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr Color kFireColor{1.0f, 0.55f, 0.15f, 1.0f};
constexpr Color kEmberColor{0.45f, 0.12f, 0.04f, 1.0f};
constexpr Color kSmokeColor{0.32f, 0.31f, 0.3f, 1.0f};
constexpr Color kGrenadeColor{0.2f, 0.26f, 0.16f, 1.0f};
constexpr float kGrenadeSize = 0.09f;

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// A thin box from `tail` to `head`.
glm::mat4 streak(const Vec3& tail, const Vec3& head, float thickness) {
    const Vec3 along = head - tail;
    const float length = glm::length(along);
    // The rotation needs a unit vector, so ends that nearly coincide skip the division and leave
    // the box unturned.
    const glm::mat4 turn = length > 1e-5f ? glm::mat4_cast(glm::rotation(Vec3{0.0f, 0.0f, 1.0f}, along / length))
                                          : glm::mat4(1.0f);
    // The box is centred on its own origin, hence the midpoint. Its length never drops below its
    // thickness, so a zero-length streak is still a small cube.
    return glm::scale(glm::translate(glm::mat4(1.0f), tail + along * 0.5f) * turn,
                      Vec3{thickness, thickness, std::max(length, thickness)});
}

glm::mat4 ball(const Vec3& at, float size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), at), Vec3{std::max(size, 1e-3f)});
}

// Appends only; emptying the lists is up to the caller. A glow above 0.5 also keeps an instance
// out of the sun's view in `cull`, so smoke and grenades, put with 0, can cast shadows.
void put(InstanceLists& out, MeshKind mesh, const glm::mat4& model, Color color, float glow) {
    out[static_cast<std::size_t>(mesh)].push_back({model, color, glow});
}

}  // namespace

float Effects::random(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(scatter_);
}

// A direction scattered round `normal`, mostly on its side of the face.
Vec3 Effects::scattered(const Vec3& normal) {
    const Vec3 off{random(-1.0f, 1.0f), random(-1.0f, 1.0f), random(-1.0f, 1.0f)};
    // The offset can nearly cancel the normal; the length check below then falls back to the
    // normal instead of dividing by almost zero.
    const Vec3 way = normal + off * 0.8f;
    const float length = glm::length(way);
    return length > 1e-4f ? way / length : normal;
}

Effects::Effects() {
    particles_.reserve(kMostParticles);
    grenades_.reserve(kMostGrenades);
}

// What has died goes first, drawn or not (a headless game never gathers).
void Effects::add(const Particle& particle) {
    const double now = particle.born;
    std::erase_if(particles_, [now](const Particle& p) { return now - p.born >= p.life; });
    // New particles go on the end, so the front one is the longest held and makes room.
    if (particles_.size() >= kMostParticles) particles_.erase(particles_.begin());
    particles_.push_back(particle);
}

void Effects::impact(const Vec3& point, const Vec3& normal, double now) {
    const Vec3 face = glm::length(normal) > 1e-4f ? glm::normalize(normal) : Vec3{0.0f, 1.0f, 0.0f};
    add({Kind::Flash, point + face * 0.03f, Vec3{0.0f}, now, 0.06f, 0.18f, kFlashColor});
    for (int i = 0; i < kSparksPerImpact; ++i) {
        const float speed = random(2.5f, 6.0f);
        add({Kind::Spark, point + face * 0.02f, scattered(face) * speed, now, random(0.15f, 0.35f), 0.025f,
             kSparkColor});
    }
}

void Effects::tracer(const Vec3& from, const Vec3& to, double now) {
    const float distance = glm::length(to - from);
    // Written as a negation so that a NaN distance is refused too. `gather` later divides by this
    // length, so it must not be zero.
    if (!(distance > 0.05f)) return;
    const float life = std::max(distance / kTracerSpeed, 1.0f / 60.0f);
    // The speed comes from the life after its lower limit, so the tracer still arrives at `to`
    // exactly as it dies.
    add({Kind::Tracer, from, (to - from) / life, now, life, 0.012f, kTracerColor});
}

void Effects::near_miss(const Vec3& from, const Vec3& aim, double now) {
    const Vec3 miss{random(-1.0f, 1.0f), random(-0.5f, 1.0f), random(-1.0f, 1.0f)};
    // Carries on half as far again past the scattered point: a miss point 10 m away gives a 15 m
    // path.
    tracer(from, from + (aim + miss - from) * 1.5f, now);
}

void Effects::muzzle_flash(const Vec3& at, double now) {
    add({Kind::Flash, at, Vec3{0.0f}, now, 0.05f, 0.2f, kFlashColor});
}

void Effects::blast(const Vec3& at, float radius, double now) {
    // A radius of 5 gives 2.5; below 2 it stays at 1, above 8 at 4.
    const float size = std::clamp(radius * 0.5f, 1.0f, 4.0f);
    add({Kind::Flash, at, Vec3{0.0f}, now, 0.08f, size * 1.4f, {1.0f, 0.95f, 0.75f, 1.0f}});
    add({Kind::Fireball, at, Vec3{0.0f, 1.0f, 0.0f}, now, 0.45f, size, kFireColor});
    for (int i = 0; i < 5; ++i) {
        const Vec3 drift{random(-0.6f, 0.6f), random(0.8f, 1.6f), random(-0.6f, 0.6f)};
        add({Kind::Smoke, at + drift * 0.3f, drift, now, kBlastSeconds * random(0.7f, 1.0f), size * 0.9f,
             kSmokeColor});
    }
    for (int i = 0; i < kSparksPerImpact * 2; ++i)
        add({Kind::Spark, at, scattered({0.0f, 1.0f, 0.0f}) * random(5.0f, 10.0f), now,
             random(0.3f, 0.6f), 0.04f, kSparkColor});
}

void Effects::gather(double now, InstanceLists& out) {
    std::erase_if(particles_, [now](const Particle& p) { return now - p.born >= p.life; });
    for (const Particle& p : particles_) {
        // A time earlier than the birth counts as age 0.
        const auto age = static_cast<float>(std::max(0.0, now - p.born));
        const float share = age / p.life;  // 0 at its birth, 1 at its death
        switch (p.kind) {
            case Kind::Spark: {
                const Vec3 fall{0.0f, -0.5f * kGravity * age * age, 0.0f};
                const Vec3 head = p.from + p.velocity * age + fall;
                // Drawn stretched along its way, as the eye sees a fast spark.
                put(out, MeshKind::Box, streak(head - p.velocity * 0.02f, head, p.size), p.color, 1.0f);
                break;
            }
            case Kind::Tracer: {
                const Vec3 whole = p.velocity * p.life;
                const float length = glm::length(whole);
                const float reach = std::min(kTracerLength, length);
                // The head starts one streak length out and ends at the target. On a 10 m path
                // with a reach of 2 m, halfway through it is at 6 m and the tail at 4 m.
                const float head = reach + (length - reach) * share;
                const Vec3 way = whole / length;
                put(out, MeshKind::Box, streak(p.from + way * (head - reach), p.from + way * head, p.size), p.color, 1.0f);
                break;
            }
            case Kind::Flash:
                put(out, MeshKind::Sphere, ball(p.from, p.size * (0.6f + 0.4f * share)), p.color, 1.0f);
                break;
            case Kind::Fireball: {
                // Swells fast, then cools and shrinks as it rises.
                const float swell = std::min(1.0f, share * 3.0f);
                // Full size at a third of its life, held until half, then down to half size at the
                // end: a share of 0.75 gives 0.75 of `size`.
                const float size = p.size * swell * (1.0f - 0.5f * std::max(0.0f, share - 0.5f) * 2.0f);
                put(out, MeshKind::Sphere, ball(p.from + p.velocity * age, size), mix(p.color, kEmberColor, share), 1.0f);
                break;
            }
            case Kind::Smoke: {
                // The sine swells the puff from nothing and back to nothing, while the last factor
                // puts the peak past mid-life.
                const float size = p.size * std::sin(std::min(share, 1.0f) * 3.14159f) * (0.5f + 0.5f * share);
                put(out, MeshKind::Sphere, ball(p.from + p.velocity * age, size), p.color, 0.0f);
                break;
            }
        }
    }
    for (const Vec3& at : grenades_) put(out, MeshKind::Sphere, ball(at, kGrenadeSize), kGrenadeColor, 0.0f);
}

void Effects::clear() {
    particles_.clear();
    grenades_.clear();
}

}  // namespace tharvos
