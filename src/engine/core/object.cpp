#include "engine/core/object.hpp"

#include <algorithm>

#include "engine/core/behaviour.hpp"
#include "engine/core/world.hpp"

namespace tharvos {

Object::Object(std::string name, Engine* engine, World* world)
    : name_(std::move(name)), engine_(engine), world_(world) {}

Object::~Object() {
    if (moved_) world_->forget_moved(*this);
}

std::weak_ptr<const void> Object::lifetime() const {
    if (!lifetime_ && !destroyed_) lifetime_ = std::make_shared<const bool>(true);
    return lifetime_;
}

std::string Object::path() const {
    // One walk up for the length and one to fill it in: a deep object's path costs its length.
    std::size_t length = name_.size();
    for (const Object* o = parent_; o; o = o->parent_) length += o->name_.size() + 1;
    std::string path(length, '/');
    std::size_t end = length;
    for (const Object* o = this; o; o = o->parent_) {
        end -= o->name_.size();
        path.replace(end, o->name_.size(), o->name_);
        if (end) --end;  // past the '/' before this name
    }
    return path;
}

void Object::refresh_live() {
    const bool live = active_ && !destroyed_ && (!parent_ || parent_->live_);
    if (live == live_) return;  // then nothing below changes either
    live_ = live;
    if (live) world_->note_became_live();
    for (Object* child : children_) child->refresh_live();
}

// Every cached liveness below is right before the first hook runs, so hooks see the new state.
void Object::set_active(bool active) {
    if (active_ == active) return;
    const bool was_live = live_;
    active_ = active;
    refresh_live();
    if (live_ != was_live) world_->liveness_changed(*this, live_);
}

// No enable or disable hooks here, as ever; the liveness that hooks ask for follows the parent.
void Object::set_parent(Object* parent) {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    refresh_live();
    note_moved();
}

Object* Object::child(std::string_view wanted) const {
    for (Object* c : children_)
        if (c->name_ == wanted && !c->destroyed_) return c;
    return nullptr;
}

Object* Object::find(std::string_view relative_path) const {
    const Object* at = this;
    while (!relative_path.empty()) {
        const auto slash = relative_path.find('/');
        at = at->child(relative_path.substr(0, slash));
        if (!at) return nullptr;
        relative_path = slash == std::string_view::npos ? std::string_view{} : relative_path.substr(slash + 1);
    }
    return const_cast<Object*>(at);
}

void Object::note_moved() {
    // One note per object until the world hands its moved objects on; the note covers the
    // subtree, since children sit relative to their parent.
    if (moved_) return;
    moved_ = true;
    world_->note_moved(*this);
}

void Object::set_local_position(const Vec3& position) {
    local_position_ = position;
    note_moved();
}

void Object::set_local_rotation(const Quat& rotation) {
    local_rotation_ = rotation;
    note_moved();
}

void Object::set_local_scale(const Vec3& scale) {
    local_scale_ = scale;
    note_moved();
}

Object::WorldTransform Object::world_transform() const {
    if (!parent_) return {local_position_, local_rotation_, local_scale_};
    // The parent's whole transform in one walk up; asking it for position, rotation and scale
    // one by one walks the chain again for each, at every level.
    const WorldTransform up = parent_->world_transform();
    return {up.position + up.rotation * (up.scale * local_position_), up.rotation * local_rotation_,
            up.scale * local_scale_};
}

Vec3 Object::world_position() const { return world_transform().position; }

Quat Object::world_rotation() const {
    return parent_ ? parent_->world_rotation() * local_rotation_ : local_rotation_;
}

Vec3 Object::world_scale() const {
    return parent_ ? parent_->world_scale() * local_scale_ : local_scale_;
}

void Object::set_world_position(const Vec3& position) {
    if (!parent_) {
        set_local_position(position);
        return;
    }
    const Vec3 relative = glm::inverse(parent_->world_rotation()) * (position - parent_->world_position());
    set_local_position(relative / parent_->world_scale());
}

void Object::set_world_rotation(const Quat& rotation) {
    set_local_rotation(parent_ ? glm::inverse(parent_->world_rotation()) * rotation : rotation);
}

void Object::rotate_local(const Vec3& degrees) {
    set_local_rotation(glm::normalize(local_rotation_ * euler_degrees(degrees)));
}

Behaviour& Object::add_component(std::unique_ptr<Behaviour> component) {
    components_.push_back(std::move(component));
    return *components_.back();
}

}  // namespace tharvos
