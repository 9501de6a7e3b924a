#pragma once
// A scene file, parsed and checked: the objects to build, their templates and materials, and
// the scene's render settings. Built once per scene name and kept, so reloading a stage does
// not read the file again.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"

namespace tharvos {

struct TypeInfo;

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    nlohmann::json fields;  // field name -> value, as written in the file
};

struct ObjectDesc {
    std::string name;
    std::string tag;
    bool active = true;
    bool keep_across_loads = false;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
    Vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

// A template that the game copies at run time (enemies). Its references point inside itself.
struct Prefab {
    std::string name;
    ObjectDesc root;
};

// A sky material: a gradient from the horizon up to the zenith.
struct Material {
    std::string name;
    Color zenith;
    Color horizon;
};

struct RenderSettings {
    bool fog = false;
    Color fog_color{0.5f, 0.5f, 0.5f, 1.0f};
    float fog_density = 0.01f;
    const Material* sky = nullptr;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> objects;
    std::vector<std::unique_ptr<Prefab>> prefabs;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials;
    RenderSettings render;

    const Prefab* prefab(std::string_view name) const;
    const Material* material(std::string_view name) const;
};

// Reads and checks a scene file. On failure returns null and sets `error` to one line naming
// the file and the place ("file: object \"A/B\": unknown component type \"X\"").
std::unique_ptr<SceneDesc> parse_scene_file(const std::string& path, const std::string& scene_name,
                                            std::string& error);
std::unique_ptr<SceneDesc> parse_scene_text(const std::string& text, const std::string& file,
                                            const std::string& scene_name, std::string& error);

}  // namespace tharvos
