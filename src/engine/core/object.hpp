#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace tharvos {

class Behaviour;
class Engine;
class World;

// A named scene object: tag, active flag, parent and children, a local transform and its
// components. Hidden means inactive; an object is live when it and all its parents are active.
class Object {
public:
    // `engine` is handed on to the object's behaviours; `world` hears of liveness changes.
    Object(std::string name, Engine* engine, World* world);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    // Copies of one template are told apart by name ("dailyRewardsUI 3").
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    // "Canvas/Completepanel": the names from the root down.
    std::string path() const;

    bool active() const { return active_; }
    // Kept up to date by every show, hide, new parent and destruction: hooks ask it for every
    // behaviour every frame, and walking up the parents each time costs the menu dearly.
    bool live() const { return live_; }
    void show() { set_active(true); }
    void hide() { set_active(false); }
    void set_active(bool active);

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    void set_parent(Object* parent);
    Object* child(std::string_view name) const;
    // A descendant by relative path ("Panel/Button").
    Object* find(std::string_view relative_path) const;

    // Survives scene loads, with its whole subtree.
    bool survives_loads() const { return survives_loads_; }
    void keep_across_loads() { survives_loads_ = true; }

    // Transform. Local values are relative to the parent; world values walk the parent chain.
    // Every change (a new parent too) is noted with the world as a move of the whole subtree,
    // so what follows objects (colliders) catches up whoever moved them.
    const Vec3& local_position() const { return local_position_; }
    const Quat& local_rotation() const { return local_rotation_; }
    const Vec3& local_scale() const { return local_scale_; }
    void set_local_position(const Vec3& position);
    void set_local_rotation(const Quat& rotation);
    void set_local_scale(const Vec3& scale);

    Vec3 world_position() const;
    Quat world_rotation() const;
    Vec3 world_scale() const;
    void set_world_position(const Vec3& position);
    void set_world_rotation(const Quat& rotation);
    // Turns by Euler angles (degrees, z then x then y) about the object's own axes.
    void rotate_local(const Vec3& degrees);

    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }
    Behaviour& add_component(std::unique_ptr<Behaviour> component);

    Engine& engine() const { return *engine_; }
    bool destroyed() const { return destroyed_; }
    // Expires once the object is destroyed: for code outside the world that must not reach an
    // object that may be gone, and cannot hold on to it (an ad network's callbacks).
    std::weak_ptr<const void> lifetime() const;

private:
    friend class World;
    void mark_destroyed() {
        destroyed_ = true;
        lifetime_.reset();
        refresh_live();
    }
    // Live again from the flags and the parent's liveness, passed down while it changes.
    void refresh_live();
    void note_moved();
    struct WorldTransform {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    WorldTransform world_transform() const;

    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool live_ = true;  // active, not destroyed, and so are all the parents
    bool survives_loads_ = false;
    bool destroyed_ = false;
    bool moved_ = false;
    Vec3 local_position_{0.0f};
    Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 local_scale_{1.0f};
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    mutable std::shared_ptr<const bool> lifetime_;  // made when first asked for
    Engine* engine_;
    World* world_;
};

}  // namespace tharvos
