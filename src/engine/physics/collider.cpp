#include "engine/physics/collider.hpp"

#include "engine/engine.hpp"
#include "engine/core/registry.hpp"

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
    desc.half_extents = size * object().world_scale() * 0.5f;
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
}

void Collider::follow(const Object& moved) {
    if (auto* collider = moved.get<Collider>()) collider->sync();
    for (const Object* child : moved.children()) follow(*child);
}

Vec3 Collider::move(const Vec3& displacement) {
    const Vec3 reached = engine().physics().move_character(id_, displacement);
    object().set_world_position(reached - object().world_rotation() * center);
    for (const Object* child : object().children()) follow(*child);
    return object().world_position();
}

void Collider::on_enable() {
    sync();
    engine().physics().set_enabled(id_, true);
}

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
