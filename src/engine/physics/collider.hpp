#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/physics/physics_world.hpp"

namespace tharvos {

// An object's collider in the physics world, tagged with the object's tag. It follows the
// object when whoever moves the object calls `sync`, or moves the object itself with `move`
// (characters); it is out of the world while the object is not live.
class Collider : public Behaviour {
public:
    std::string shape = "box";  // "box", "sphere" or "capsule"
    Vec3 size{1.0f};            // box: full size
    float radius = 0.5f;        // sphere, capsule
    float height = 2.0f;        // capsule, caps included
    Vec3 center{0.0f};          // offset from the object, in its own axes
    bool solid = true;          // false: a hit box that rays meet and characters pass through

    ColliderId id() const { return id_; }
    void sync();
    // Brings the colliders of a moved object and of everything under it (hit boxes) along.
    static void follow(const Object& moved);
    // Moves the object by `displacement`, sliding along what it meets; returns where it ended.
    Vec3 move(const Vec3& displacement);

protected:
    void on_create() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    ColliderId id_ = 0;
};

}  // namespace tharvos
