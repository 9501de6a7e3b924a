#include "engine/physics/collider.hpp"

#include <typeinfo>

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace tharvos {

namespace {
const std::map<std::string, ColliderShape::Kind, std::less<>> kShapes{
    {"box", ColliderShape::Kind::Box},
    {"sphere", ColliderShape::Kind::Sphere},
    {"capsule", ColliderShape::Kind::Capsule},
};
}  // namespace

void Collider::on_create() {
    ColliderShape desc;
    if (const auto it = kShapes.find(shape); it != kShapes.end()) desc.kind = it->second;
    else debug_log("Collider on \"" + object().path() + "\": unknown shape \"" + shape + "\", using a box");
    kind_ = desc.kind;
    scale_ = object().world_scale();
    desc.half_extents = size * scale_ * 0.5f;
    desc.radius = radius;
    desc.height = height;
    desc.solid = solid;
    const Quat rotation = object().world_rotation();
    id_ = engine().physics().add(desc, object().world_position() + rotation * center, rotation, object().tag(), this);
    engine().physics().set_enabled(id_, live());
}

void Collider::sync() {
    const Quat rotation = object().world_rotation();
    engine().physics().set_transform(id_, object().world_position() + rotation * center, rotation);
    // A box is sized by the object's scale (a sphere's or capsule's radius is not).
    if (kind_ != ColliderShape::Kind::Box) return;
    const Vec3 scale = object().world_scale();
    if (scale == scale_) return;
    scale_ = scale;
    engine().physics().set_half_extents(id_, size * scale * 0.5f);
}

void Collider::sync_subtree(const Object& top) {
    // Exact type, not dynamic_cast: this runs for every moved object, most of which hold
    // other components; and every collider of the object follows, not just the first.
    for (const auto& owned : top.components()) {
        Behaviour& component = *owned;
        if (typeid(component) == typeid(Collider)) static_cast<Collider&>(component).sync();
    }
    for (const Object* child : top.children()) sync_subtree(*child);
}

void Collider::catch_up(World& world) {
    for (const Object* moved : world.take_moved()) sync_subtree(*moved);
}

Vec3 Collider::move(const Vec3& displacement) {
    const Vec3 reached = engine().physics().move_character(id_, displacement);
    // Noted as a move, so the hit boxes under it catch up too.
    object().set_world_position(reached - object().world_rotation() * center);
    return object().world_position();
}

void Collider::on_enable() { engine().physics().set_enabled(id_, true); }

void Collider::on_disable() { engine().physics().set_enabled(id_, false); }

void Collider::on_destroy() {
    engine().physics().remove(id_);
    id_ = 0;
}

THARVOS_BEHAVIOUR(Collider) {
    type.field("shape", &Collider::shape)
        .field("size", &Collider::size)
        .field("radius", &Collider::radius)
        .field("height", &Collider::height)
        .field("center", &Collider::center)
        .field("solid", &Collider::solid);
}

}  // namespace tharvos
