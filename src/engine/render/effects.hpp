#pragma once
// The short-lived things a fight leaves in the air: sparks where a round lands, tracers along
// the rounds, muzzle flashes of the enemies' guns, a grenade's blast (a flash, a fireball and a
// puff of smoke), and the grenades still flying. The frameworks report them as they happen;
// the renderer draws what is alive each frame. Every particle moves along a fixed path from
// where it began, so nothing steps them: their age alone says where they are.
#include <cstddef>
#include <random>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/render/world_view.hpp"

namespace tharvos {

class Effects {
public:
    // All their room at once: a steady frame of play allocates nothing.
    Effects();

    // The oldest give way beyond this many, so a long fight never grows the list.
    static constexpr std::size_t kMostParticles = 600;
    static constexpr std::size_t kMostGrenades = 16;  // in the air at once before the list grows
    static constexpr int kSparksPerImpact = 6;
    static constexpr float kTracerSpeed = 320.0f;  // metres per second
    static constexpr float kTracerLength = 3.0f;   // metres
    static constexpr float kBlastSeconds = 0.9f;   // from the flash to the last of the smoke

    // A round that landed at `point`, on a face turned towards `normal`.
    void impact(const Vec3& point, const Vec3& normal, double now);
    // A round's path from a gun's muzzle to where it landed or gave out.
    void tracer(const Vec3& from, const Vec3& to, double now);
    // A tracer from `from` that passes close by `aim` and on beyond it.
    void near_miss(const Vec3& from, const Vec3& aim, double now);
    // The flash at the muzzle of a gun the player does not hold.
    void muzzle_flash(const Vec3& at, double now);
    // A grenade going off, its blast `radius` metres across at most.
    void blast(const Vec3& at, float radius, double now);
    // Where the grenades in flight are now: the thrower clears the last places, then adds each.
    void clear_grenades() { grenades_.clear(); }
    void add_grenade(const Vec3& at) { grenades_.push_back(at); }

    // Adds what is alive at `now` to `out`, and forgets what has died.
    void gather(double now, InstanceLists& out);
    // Everything gone (a scene load, a relaunch).
    void clear();

    std::size_t particle_count() const { return particles_.size(); }

private:
    enum class Kind { Spark, Tracer, Flash, Fireball, Smoke };
    struct Particle {
        Kind kind;
        Vec3 from{0.0f};
        Vec3 velocity{0.0f};  // a tracer's: to its end, over its life
        double born = 0.0;
        float life = 0.0f;    // seconds
        float size = 0.0f;    // metres across at its largest
        Color color;
    };
    void add(const Particle& particle);
    float random(float low, float high);
    Vec3 scattered(const Vec3& normal);

    std::vector<Particle> particles_;
    std::vector<Vec3> grenades_;
    // The sparks' own scatter: looks only, so it leaves the game's random streams alone.
    std::minstd_rand scatter_{20261223u};
};

}  // namespace tharvos
