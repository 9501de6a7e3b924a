#pragma once
// What the scenes say about how their objects look, beyond their colliders: a shape and a
// colour, an enemy's figure, the gun in the player's hands.
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/color.hpp"
#include "engine/core/field_codec.hpp"
#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

namespace tharvos {

template <>
struct EnumNames<MeshKind> {
    static constexpr std::pair<std::string_view, MeshKind> kNames[] = {{"box", MeshKind::Box},
                                                                       {"cylinder", MeshKind::Cylinder},
                                                                       {"sphere", MeshKind::Sphere},
                                                                       {"plane", MeshKind::Plane}};
};

// How an object is drawn: a solid "box", "cylinder", "sphere" or "plane" of `size` metres
// along each axis (a cylinder stands along y), `center` in the object's own axes, in `color`.
// Left without a size on an object with a Collider, it is the collider's shape in its colour.
class Shape : public Behaviour {
public:
    MeshKind mesh = MeshKind::Box;
    Vec3 size{0.0f};  // none: the collider's
    Vec3 center{0.0f};
    Color color{0.6f, 0.6f, 0.6f, 1.0f};
};

// An enemy drawn as a jointed figure standing on its object: legs that swing as it walks, a
// body, arms holding a gun and a head. A hit flashes it; a death lays it down.
class Figure : public Behaviour {
public:
    static constexpr float kFlashSeconds = 0.12f;
    static constexpr float kFallSeconds = 0.6f;

    Color clothes{0.32f, 0.36f, 0.24f, 1.0f};
    Color skin{0.78f, 0.6f, 0.45f, 1.0f};

    void flash();
    void fall() { falling_ = true; }

    float flash_left() const { return flash_left_; }
    // 0 standing, 1 lying on the ground.
    float fallen() const { return fallen_; }
    // The walk cycle, in radians; it moves only while the figure moves.
    float stride() const { return stride_; }

protected:
    void on_start() override { last_position_ = object().world_position(); }
    void on_frame() override;

private:
    float flash_left_ = 0.0f;
    float fallen_ = 0.0f;
    bool falling_ = false;
    float stride_ = 0.0f;
    Vec3 last_position_{0.0f};
};

// The gun the player holds, drawn in the camera's view over the world. A shot kicks it back,
// shows its muzzle flash; the rounds' tracers start at its muzzle
// and reach at most `range` when they meet nothing.
class GunModel : public Behaviour {
public:
    static constexpr float kKickSeconds = 0.12f;
    static constexpr float kFlashSeconds = 0.05f;

    float length = 0.45f;  // metres of barrel and body
    Color color{0.16f, 0.17f, 0.18f, 1.0f};
    float range = 60.0f;  // how far a tracer reaches

    void fire();

    // Where its rounds leave the barrel, in the scene's space; in the gun's own axes that is
    // `muzzle_offset()`.
    Vec3 muzzle() const;
    Vec3 muzzle_offset() const { return {0.0f, 0.012f, length + 0.16f}; }

    // 1 at the shot, easing to 0.
    float kick() const { return kick_left_ / kKickSeconds; }
    bool flashing() const { return flash_left_ > 0.0f; }

protected:
    void on_frame() override;

private:
    float kick_left_ = 0.0f;
    float flash_left_ = 0.0f;
};

}  // namespace tharvos
