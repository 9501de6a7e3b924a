#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset_catalog.hpp"
#include "engine/core/built_objects.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/scene_desc.hpp"

namespace tharvos {

class Engine;
class World;

// Turns descriptions into objects with their components and fields set. A scene resolves
// references from its roots; a template copy resolves them inside the copy. An object kept
// across loads, with its subtree, may reference only that subtree: no other object, template
// or material of its scene, all of which go at the next load.
class SceneBuilder {
public:
    // `engine` is only handed on to the objects; `world` is the one they will join; `assets`
    // says which sprites and fonts fields may name.
    SceneBuilder(Engine& engine, World& world, const SceneDesc& scene, const AssetCatalog& assets)
        : engine_(engine), world_(world), scene_(scene), assets_(assets) {}

    // On failure returns one line naming the file, the object and the field; `out` is then empty.
    // A scene's templates are built once on trial too, so a copy made in play cannot fail.
    std::string build_scene(BuiltObjects& out) const;
    std::string build_copy(const Prefab& prefab, BuiltObjects& out) const;

private:
    Object* make(const ObjectDesc& desc, Object* parent, BuiltObjects& out) const;
    std::string check_templates() const;

    Engine& engine_;
    World& world_;
    const SceneDesc& scene_;
    const AssetCatalog& assets_;
};

}  // namespace tharvos
