#pragma once
// A scene file, parsed and checked, with the parts it includes: the objects to build, their
// templates and materials, and the scene's render settings. Built once per scene name and
// kept, so reloading a stage does not read the file again. Everything remembers the file and
// the place it was written in, so that an error found while building names them.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"

namespace tharvos {

struct TypeInfo;

// Objects nested deeper than this (a root is at depth 0), with their includes, are an error;
// so are more objects in one scene than kMaxSceneObjects (parts that include each other many
// times over would otherwise grow without bound).
inline constexpr int kMaxObjectDepth = 100;
inline constexpr std::size_t kMaxSceneObjects = 100000;

// One file read for a scene: the scene's own, or a part, once per include of it.
struct SceneSource {
    std::string file;
    const SceneSource* included_by = nullptr;
    std::string included_at;  // the place of the include in that file
};

// Where something was written: "object \"Canvas/Title\"" in a file.
struct SourcePlace {
    const SceneSource* source = nullptr;
    std::string place;
};

// One error line: "file: place: problem", then the includes that brought the file in:
// " (included from Scene.json, object \"Canvas\")".
std::string describe_error(const SourcePlace& at, std::string_view problem);

struct FieldDesc {
    std::string name;
    nlohmann::json value;  // as written in the file
    SourcePlace written_at;
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    std::vector<FieldDesc> fields;  // in the order written, each name once
};

struct ObjectDesc {
    std::string name;
    std::string tag;
    bool active = true;
    bool keep_across_loads = false;  // roots only
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
    Vec3 scale{1.0f};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    SourcePlace written_at;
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
    std::vector<std::unique_ptr<SceneSource>> sources;  // every file read, for the places above

    const Prefab* prefab(std::string_view name) const;
    const Material* material(std::string_view name) const;
};

// Reads and checks the scene `scene_name` from the scenes folder of `assets_dir` (or a folder
// it falls back to), with its includes. On failure returns null and sets `error` to one line
// naming the file and the place ("file: object \"A/B\": unknown component type \"X\"").
std::unique_ptr<SceneDesc> load_scene(const std::string& assets_dir, const std::string& scene_name,
                                      std::string& error);
// The same for a scene's text; its includes are looked up through `assets_dir`.
std::unique_ptr<SceneDesc> parse_scene_text(const std::string& text, const std::string& file,
                                            const std::string& scene_name, std::string& error,
                                            const std::string& assets_dir = {});

}  // namespace tharvos
