#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/physics/physics_world.hpp"

namespace tharvos {

// An object's collider in the physics world, tagged with the object's tag. It follows its
// object however the object moves: the physics world catches up with every moved object
// before each query, and the engine once a frame. A character moves its object with `move`.
// It is out of the world while the object is not live.
class Collider final : public Behaviour {
public:
    std::string shape = "box";  // "box", "sphere" or "capsule"
    Vec3 size{1.0f};            // box: full size
    float radius = 0.5f;        // sphere, capsule
    float height = 2.0f;        // capsule, caps included
    Vec3 center{0.0f};          // offset from the object, in its own axes
    bool solid = true;          // false: a hit box that rays meet and characters pass through

    ColliderId id() const { return id_; }
    // Brings the colliders of every object moved since the last catch-up, and of everything
    // under them (hit boxes), to where their objects now are.
    static void catch_up(World& world);
    // Moves the object by `displacement`, sliding along what it meets; returns where it ended.
    Vec3 move(const Vec3& displacement);

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    static void sync_subtree(const Object& top);
    void sync();

    ColliderId id_ = 0;
    ColliderShape::Kind kind_ = ColliderShape::Kind::Box;
    Vec3 scale_{1.0f};  // the world scale a box was last sized for
};

}  // namespace tharvos
