#include "engine/physics/physics_world.hpp"

#include <optional>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/physics/ray_shapes.hpp"

namespace tharvos {

namespace {

// The one place where our maths meets Bullet's.
btVector3 to_bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion to_bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
btTransform to_bt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(to_bt(rotation), to_bt(position));
}
glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

constexpr float kMinSize = 0.001f;
constexpr float kMaxSize = 10000.0f;
// Bullet rounds boxes by their margin; thin walls get a smaller one so they keep their shape.
constexpr float kBoxMargin = 0.04f;

// A character stops this far from what it meets (measured along the surface normal), so it
// rests just clear of floors and walls and the next sweep along them starts without touching.
constexpr float kSkin = 0.01f;
// Broadphase groups: solid colliders block characters; ray-only ones (hit boxes) meet rays only.
constexpr int kSolidGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kRayOnlyGroup = 1 << 10;
constexpr int kEveryGroup = btBroadphaseProxy::AllFilter;
constexpr int kSlideIterations = 4;
// Motions shorter than this are done. A surface the rest of the motion would push into by less
// than this (or that it leaves) does not block it either: a character touching the floor walks
// freely, and one that starts inside a wall can step out.
constexpr float kMinMove = 0.0001f;
// Overlaps shallower than this are touching, not inside.
constexpr float kOverlapTolerance = 0.001f;
// Halvings when looking for the last clear point of a slide that ended inside something.
constexpr int kBacktrackSteps = 12;

float sane_size(float value) {
    if (!(value >= kMinSize)) return kMinSize;  // also catches NaN
    return std::min(value, kMaxSize);
}

// The shape's size as the scene gives it (sizes made sane), for the exact ray tests.
struct ShapeSize {
    glm::vec3 half_extents{0.0f};  // box
    float radius = 0.0f;           // sphere, capsule
    float half_length = 0.0f;      // capsule: from its centre to a cap's centre
};

ShapeSize sane_shape_size(const ColliderShape& shape) {
    ShapeSize size;
    size.half_extents = {sane_size(shape.half_extents.x), sane_size(shape.half_extents.y),
                         sane_size(shape.half_extents.z)};
    size.radius = sane_size(shape.radius);
    size.half_length = 0.5f * std::max(sane_size(shape.height) - 2.0f * size.radius, 0.0f);
    return size;
}

std::unique_ptr<btConvexShape> make_shape(ColliderShape::Kind kind, const ShapeSize& size) {
    switch (kind) {
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(size.radius);
    case ColliderShape::Kind::Capsule:
        // Bullet measures a capsule between its cap centres.
        return std::make_unique<btCapsuleShape>(size.radius, 2.0f * size.half_length);
    case ColliderShape::Kind::Box:
        break;
    }
    const glm::vec3& half = size.half_extents;
    auto box = std::make_unique<btBoxShape>(to_bt(half));
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

// A sphere turned any way, or a capsule turned about its own axis, is the same shape: only a
// capsule's tilt counts. Leaving the rest out keeps Bullet's bounds (a box around the turned
// shape) tight, and leaves the bounds of a character that only turns alone.
glm::quat shape_rotation(ColliderShape::Kind kind, const glm::quat& rotation) {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    switch (kind) {
    case ColliderShape::Kind::Sphere:
        return glm::identity<glm::quat>();
    case ColliderShape::Kind::Capsule:
        return glm::rotation(up, rotation * up);
    case ColliderShape::Kind::Box:
        break;
    }
    return rotation;
}

struct Collider {
    ColliderId id = 0;
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    ShapeSize size;
    std::string tag;
    void* owner = nullptr;
    bool enabled = true;
    int group = kSolidGroup;
    std::unique_ptr<btConvexShape> shape;
    btCollisionObject object;
};

const Collider& collider_of(const btCollisionObject* object) {
    return *static_cast<const Collider*>(object->getUserPointer());
}

// Where a ray meets the collider, in the world: the broadphase finds the colliders whose
// bounds the ray crosses, and each shape is met by its own exact test. (Bullet's general
// convex test took microseconds a collider and missed rounded shapes by millimetres.)
std::optional<ShapeHit> ray_collider(const Collider& collider, const btVector3& from, const btVector3& unit,
                                     float reach) {
    const btTransform& place = collider.object.getWorldTransform();
    const btMatrix3x3 to_local = place.getBasis().transpose();
    const glm::vec3 origin = to_glm(to_local * (from - place.getOrigin()));
    const glm::vec3 direction = to_glm(to_local * unit);
    std::optional<ShapeHit> hit;
    switch (collider.kind) {
    case ColliderShape::Kind::Box: hit = ray_box(origin, direction, collider.size.half_extents, reach); break;
    case ColliderShape::Kind::Sphere: hit = ray_sphere(origin, direction, collider.size.radius, reach); break;
    case ColliderShape::Kind::Capsule:
        hit = ray_capsule(origin, direction, collider.size.radius, collider.size.half_length, reach);
        break;
    }
    if (hit) hit->normal = to_glm(place.getBasis() * to_bt(hit->normal));
    return hit;
}

struct NearestRayHit final : btBroadphaseRayCallback {
    NearestRayHit(const btVector3& from, const btVector3& unit, float reach, const btCollisionObject* ignored)
        : from(from), unit(unit), reach(reach), ignored(ignored) {
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] = unit[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = reach;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == ignored) return true;
        const Collider& collider = collider_of(object);
        // Beyond the nearest hit so far nothing counts, so that is as far as the next test looks.
        const float within = nearest ? nearest->distance : reach;
        if (auto hit = ray_collider(collider, from, unit, within); hit && (!nearest || hit->distance < nearest->distance)) {
            nearest = hit;
            met = &collider;
        }
        return true;
    }

    btVector3 from, unit;
    float reach;
    const btCollisionObject* ignored;
    std::optional<ShapeHit> nearest;
    const Collider* met = nullptr;
};

// The first surface that blocks a character's sweep.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const btCollisionObject* mover, const btVector3& motion) : mover(mover), motion(motion) {
        m_collisionFilterMask = kSolidGroup;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != mover && ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world_space) override {
        const btVector3 hit_normal =
            normal_in_world_space ? result.m_hitNormalLocal
                                  : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (-hit_normal.dot(motion) < kMinMove) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        normal = hit_normal;
        return result.m_hitFraction;
    }

    const btCollisionObject* mover;
    btVector3 motion;
    btVector3 normal{0, 0, 0};
};

// The nearest contact between a character and anything else within `reach`: how far apart
// (negative when overlapping) and which way is out.
struct ContactCallback final : btCollisionWorld::ContactResultCallback {
    ContactCallback(const btCollisionObject* mover, btScalar reach) : mover(mover), distance(reach) {
        m_closestDistanceThreshold = reach;
        m_collisionFilterMask = kSolidGroup;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < distance) {
            distance = point.getDistance();
            // Bullet's normal points from the second object towards the first.
            out = first->getCollisionObject() == mover ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            found = true;
        }
        return 0;
    }

    // Bullet gets the sign of a shallow overlap's normal wrong now and then; a character that
    // moved into something came in against the normal, so that settles it.
    btVector3 way_out(const btVector3& motion) const { return out.dot(motion) > 0 ? -out : out; }

    const btCollisionObject* mover;
    btScalar distance;
    btVector3 out{0, 0, 0};
    bool found = false;
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl() : configuration(small_pools()), dispatcher(&configuration), broadphase(&pairs) {
        // Nothing here ever asks the broadphase for overlapping pairs, so don't look for them
        // each time a collider moves.
        broadphase.m_deferedcollide = true;
    }

    // Only a character's contact tests make contact manifolds, a few at a time, so Bullet's
    // default pools (thousands) are waste.
    static btDefaultCollisionConstructionInfo small_pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 16;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 16;
        return info;
    }

    Collider* find(ColliderId id) const {
        auto it = colliders.find(id);
        return it == colliders.end() ? nullptr : it->second.get();
    }

    void update_bounds(Collider& collider) {
        if (collider.enabled) world.updateSingleAabb(&collider.object);
    }

    // The nearest contact of `mover` placed at `at`, within `reach`.
    ContactCallback contact_at(Collider& mover, const btTransform& at, btScalar reach) {
        mover.object.setWorldTransform(at);
        ContactCallback contact(&mover.object, reach);
        world.contactTest(&mover.object, contact);
        return contact;
    }

    bool inside_something(Collider& mover, const btTransform& at) {
        return contact_at(mover, at, -kOverlapTolerance).found;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btNullPairCache pairs;
    btDbvtBroadphase broadphase;
    // Declared before the world: the world's destructor still reads the colliders it holds.
    std::unordered_map<ColliderId, std::unique_ptr<Collider>> colliders;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    ColliderId next_id = 1;
    std::function<void()> catch_up;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::add(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation,
                             std::string tag, void* owner) {
    auto collider = std::make_unique<Collider>();
    collider->id = impl_->next_id++;
    collider->kind = shape.kind;
    collider->size = sane_shape_size(shape);
    collider->tag = std::move(tag);
    collider->owner = owner;
    collider->shape = make_shape(shape.kind, collider->size);
    collider->object.setCollisionShape(collider->shape.get());
    collider->object.setWorldTransform(to_bt(position, shape_rotation(shape.kind, rotation)));
    collider->object.setUserPointer(collider.get());
    collider->group = shape.solid ? kSolidGroup : kRayOnlyGroup;
    impl_->world.addCollisionObject(&collider->object, collider->group, kEveryGroup);
    const ColliderId id = collider->id;
    impl_->colliders.emplace(id, std::move(collider));
    return id;
}

void PhysicsWorld::remove(ColliderId id) {
    auto it = impl_->colliders.find(id);
    if (it == impl_->colliders.end()) return;
    if (it->second->enabled) impl_->world.removeCollisionObject(&it->second->object);
    impl_->colliders.erase(it);
}

void PhysicsWorld::set_transform(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Collider* collider = impl_->find(id);
    if (!collider) return;
    const btTransform transform = to_bt(position, shape_rotation(collider->kind, rotation));
    // A move reaches every collider under the moved object, often with nothing changed for it
    // (a character that only turned): leave the broadphase alone then.
    if (transform == collider->object.getWorldTransform()) return;
    collider->object.setWorldTransform(transform);
    impl_->update_bounds(*collider);
}

void PhysicsWorld::set_half_extents(ColliderId id, const glm::vec3& half_extents) {
    Collider* collider = impl_->find(id);
    if (!collider || collider->kind != ColliderShape::Kind::Box) return;
    ColliderShape box;
    box.half_extents = half_extents;
    collider->size = sane_shape_size(box);
    collider->shape = make_shape(ColliderShape::Kind::Box, collider->size);
    collider->object.setCollisionShape(collider->shape.get());
    impl_->update_bounds(*collider);
}

void PhysicsWorld::set_enabled(ColliderId id, bool enabled) {
    Collider* collider = impl_->find(id);
    if (!collider || collider->enabled == enabled) return;
    // A disabled collider leaves the world, so queries never even see it.
    if (enabled) {
        impl_->world.addCollisionObject(&collider->object, collider->group, kEveryGroup);
    } else {
        impl_->world.removeCollisionObject(&collider->object);
    }
    collider->enabled = enabled;
}

void PhysicsWorld::set_tag(ColliderId id, std::string tag) {
    if (Collider* collider = impl_->find(id)) collider->tag = std::move(tag);
}

void PhysicsWorld::set_catch_up(std::function<void()> catch_up) { impl_->catch_up = std::move(catch_up); }

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                                            ColliderId ignore) const {
    if (impl_->catch_up) impl_->catch_up();
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(max_distance > 0.0f)) return std::nullopt;
    const float reach = std::min(max_distance, kMaxRayDistance);
    const glm::vec3 unit = direction / length;
    const btVector3 from = to_bt(origin);
    const Collider* ignored = impl_->find(ignore);
    NearestRayHit nearest(from, to_bt(unit), reach, ignored ? &ignored->object : nullptr);
    impl_->broadphase.rayTest(from, to_bt(origin + unit * reach), nearest);
    if (!nearest.nearest) return std::nullopt;

    const Collider& collider = *nearest.met;
    RayHit hit;
    hit.collider = collider.id;
    hit.owner = collider.owner;
    hit.tag = collider.tag;
    hit.distance = nearest.nearest->distance;
    hit.point = origin + unit * hit.distance;
    hit.normal = nearest.nearest->normal;
    return hit;
}

glm::vec3 PhysicsWorld::move_character(ColliderId id, const glm::vec3& displacement) {
    if (impl_->catch_up) impl_->catch_up();
    Collider* mover = impl_->find(id);
    if (!mover) return glm::vec3{0.0f};
    const btTransform start = mover->object.getWorldTransform();
    // A broken displacement (not a number, or beyond any float) moves nothing.
    if (!std::isfinite(glm::length(displacement))) return to_glm(start.getOrigin());
    btTransform at = start;
    const btVector3 displacement_bt = to_bt(displacement);
    btVector3 remaining = displacement_bt;
    // A character that starts inside something may move freely until it is out. Whether it
    // did is only asked once a step ends inside something, which saves a query a frame.
    std::optional<bool> inside;
    bool met_something = false;
    for (int i = 0; i < kSlideIterations && remaining.length2() > kMinMove * kMinMove; ++i) {
        btTransform next = at;
        next.setOrigin(at.getOrigin() + remaining);
        SweepCallback sweep(&mover->object, remaining);
        impl_->world.convexSweepTest(mover->shape.get(), at, next, sweep);
        bool stopped = sweep.hasHit();
        btVector3 normal = sweep.normal;  // of what stopped it
        if (stopped) {
            const btScalar length = remaining.length();
            const btVector3 direction = remaining / length;
            // Back off along the motion until the gap across the normal is the skin; the sweep
            // ignores surfaces the motion barely approaches, so this never divides by nearly zero.
            const btScalar approach = -normal.dot(direction);
            const btScalar travel = std::max(sweep.m_closestHitFraction * length - kSkin / approach, btScalar(0));
            next.setOrigin(at.getOrigin() + direction * travel);
        }
        // Ending closer than a quarter of the skin to something (resting right on the floor) gets the
        // skin back below: queries from a touching position cost several times more.
        const ContactCallback end_contact = impl_->contact_at(*mover, next, kSkin * 0.25f);
        const bool ends_inside = end_contact.found && end_contact.distance < -kOverlapTolerance;
        met_something |= end_contact.found;
        if (!inside) inside = ends_inside && impl_->inside_something(*mover, at);
        met_something |= *inside;
        if (*inside) {
            inside = ends_inside;
        } else if (ends_inside) {
            // Bullet's sweep trusts surface normals that are good only to about a hundredth near
            // contact, so now and then it misses a wall it grazes, and a long slide creeps into
            // the wall it follows until it is through. Never end a step inside something: go
            // back to the last clear point on the way and slide along what is there.
            btVector3 clear = at.getOrigin();
            btVector3 blocked = next.getOrigin();
            for (int step = 0; step < kBacktrackSteps; ++step) {
                btTransform middle = at;
                middle.setOrigin((clear + blocked) * btScalar(0.5));
                (impl_->inside_something(*mover, middle) ? blocked : clear) = middle.getOrigin();
            }
            next.setOrigin(clear);
            stopped = true;
            // Slide along what it ran into (zero if that cannot be read: it stops there).
            btTransform inside_at = at;
            inside_at.setOrigin(blocked);
            normal = impl_->contact_at(*mover, inside_at, -kOverlapTolerance).way_out(remaining);
        }
        remaining -= next.getOrigin() - at.getOrigin();
        at = next;
        met_something |= stopped;
        if (!stopped || normal.isZero()) break;
        // Keep what is left of the motion along the surface: that is the slide.
        const btScalar into = remaining.dot(normal);
        if (into < 0) remaining -= normal * into;
    }
    // A slide can still end a hair inside a surface it followed; lift the character back out
    // to the skin so that never adds up. Only a hair: a deeper overlap is left alone (a
    // character may be placed inside something), as its way out is anyone's guess.
    for (int i = 0; met_something && i < kSlideIterations; ++i) {
        const ContactCallback contact = impl_->contact_at(*mover, at, kSkin * 0.25f);
        if (!contact.found || contact.distance < -kSkin) break;
        const btVector3 out = contact.way_out(displacement_bt) * (kSkin - contact.distance);
        btTransform lifted = at;
        lifted.setOrigin(at.getOrigin() + out);
        if (impl_->inside_something(*mover, lifted)) lifted.setOrigin(at.getOrigin() - out);
        if (impl_->inside_something(*mover, lifted)) break;
        at = lifted;
    }
    mover->object.setWorldTransform(at);
    if (at.getOrigin() != start.getOrigin()) impl_->update_bounds(*mover);
    return to_glm(at.getOrigin());
}

std::size_t PhysicsWorld::size() const { return impl_->colliders.size(); }

}  // namespace tharvos
