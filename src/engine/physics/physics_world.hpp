#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tharvos {

using ColliderId = uint32_t;  // 0 is never a valid id

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    glm::vec3 half_extents{0.5f};  // box
    float radius = 0.5f;           // sphere, capsule
    float height = 2.0f;           // capsule: total height including the caps, along local +y
    // False for hit boxes: rays meet them, characters (their own body included) pass through.
    bool solid = true;
};

struct RayHit {
    ColliderId collider = 0;
    void* owner = nullptr;  // whatever the collider was registered with
    std::string tag;        // the collider's tag ("HitBox", "uzAIZombie", "Player", "" …)
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The scene's colliders for raycasts and character movement; collision queries only, no
// dynamics. Each collider component owns one collider here; before every query the world
// calls its catch-up, which brings the transforms of moved objects' colliders up to date.
// Right-handed, y up, metres. Ids are never reused, so a stale id is harmless: calls with an
// unknown id do nothing.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Sizes below a millimetre (or not numbers) are raised to a millimetre.
    ColliderId add(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                   std::string tag, void* owner);
    void remove(ColliderId id);
    void set_transform(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
    // A box's new size (half extents, raised like a new box's); other shapes keep theirs.
    void set_half_extents(ColliderId id, const glm::vec3& half_extents);
    void set_enabled(ColliderId id, bool enabled);  // disabled colliders are not hit by rays or sweeps
    void set_tag(ColliderId id, std::string tag);
    // Called before every query (raycast, character move); it must not query the world.
    void set_catch_up(std::function<void()> catch_up);

    // The nearest enabled collider along the ray within max_distance, skipping `ignore` (0 = none).
    // `direction` need not be unit length; a zero direction hits nothing. An "unlimited" ray
    // (infinity) reaches kMaxRayDistance. A ray that starts inside a collider does not hit it.
    std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                  ColliderId ignore = 0) const;

    // Moves a character's collider by `displacement`, sliding along whatever it meets instead of
    // stopping dead, and never passing through a collider however large the step. It comes to
    // rest about a centimetre clear of what it meets. Returns the new position, which is
    // also set on the collider (its rotation is kept). A character that starts overlapping
    // something can always move out of it. An unknown id returns the origin; a displacement that
    // is not a finite number moves nothing.
    glm::vec3 move_character(ColliderId id, const glm::vec3& displacement);

    std::size_t size() const;  // enabled and disabled colliders

    static constexpr float kMaxRayDistance = 10000.0f;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tharvos
