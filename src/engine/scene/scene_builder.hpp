#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/scene_desc.hpp"

namespace tharvos {

class Engine;

// Objects made from descriptions, not yet in the world: no hook has run on them.
struct BuiltObjects {
    std::vector<std::unique_ptr<Object>> objects;  // creation order: parents before children
    std::vector<Object*> roots;
};

// Turns descriptions into objects with their components and fields set. A scene resolves
// references from its roots; a template copy resolves them inside the copy.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, const SceneDesc& scene) : engine_(engine), scene_(scene) {}

    // On failure returns one line naming the file, the object and the field; `out` is then empty.
    std::string build_scene(BuiltObjects& out) const;
    std::string build_copy(const Prefab& prefab, BuiltObjects& out) const;

private:
    Object* make(const ObjectDesc& desc, Object* parent, BuiltObjects& out) const;
    std::string assign_fields(const std::vector<const ObjectDesc*>& descs, BuiltObjects& out,
                              const class SceneRefs& refs, const std::string& place) const;

    Engine& engine_;
    const SceneDesc& scene_;
};

}  // namespace tharvos
