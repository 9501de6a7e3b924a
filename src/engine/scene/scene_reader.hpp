#pragma once
// The scene loader's reader, in two halves: scene_file.cpp reads files, includes and a scene's
// top level (materials, render settings, templates); scene_objects.cpp reads objects and
// applies what an include changes in the part it brings.
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/asset_folders.hpp"
#include "engine/scene/scene_desc.hpp"

namespace tharvos {

// Thrown inside the reader only; the public functions turn it into the one-line error.
struct SceneError {
    std::string message;
};

[[noreturn]] inline void fail(const SourcePlace& at, std::string_view problem) {
    throw SceneError{describe_error(at, problem)};
}

void check_keys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, const SourcePlace& at);

// Sets `out` from `j[key]` when the key is there.
template <class T>
void read_optional(const nlohmann::json& j, const char* key, T& out, const SourcePlace& at, const char* what) {
    if (!j.contains(key)) return;
    try {
        out = j[key].get<T>();
    } catch (const nlohmann::json::exception&) {
        fail(at, fmt::format("\"{}\" must be {}", key, what));
    }
}

inline std::string join_path(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Where the reader is: the file, and whether it reads objects or templates (a place's first word).
struct Spot {
    const SceneSource* source = nullptr;
    const char* kind = "object";
};

class SceneReader {
public:
    SceneReader(const AssetFolders& folders, SceneDesc& scene) : lookup_(folders), scene_(scene) {}

    // `text` is the scene file's; `file` its path, for error lines.
    void read_scene(const std::string& text, const std::string& file);

private:
    // scene_file.cpp
    void read_scene_level(const nlohmann::json& root, const SceneSource& source);
    void read_materials(const nlohmann::json& materials, const SceneSource& source);
    void read_render(const nlohmann::json& render, const SceneSource& source);
    void read_templates(const nlohmann::json& templates, const SceneSource& source);
    // The part an include names, found along the folders and parsed once per scene; a loop of
    // includes is an error. Each begin_include is paired with end_include.
    SceneSource& begin_include(const nlohmann::json& name, const SourcePlace& at);
    void end_include() { open_.pop_back(); }
    const nlohmann::json& json_of(const SceneSource& source) const { return parsed_.at(source.file); }

    // scene_objects.cpp
    ObjectDesc read_object(const nlohmann::json& j, const Spot& spot, const std::string& parent_path, int depth);
    ObjectDesc read_include(const nlohmann::json& j, const Spot& spot, const std::string& parent_path, int depth);
    // "override": {"path": change, ...} on `level`, the children of the object at `base_path`
    // (the roots when it is empty); each path names an object as the part has it.
    void apply_overrides(std::vector<ObjectDesc>& level, const nlohmann::json& overrides, const SourcePlace& owner,
                         const Spot& spot, const std::string& base_path, int level_depth);
    void apply_change(ObjectDesc& d, const nlohmann::json& change, const SourcePlace& at, const Spot& spot,
                      const std::string& path, int depth);
    std::vector<ObjectDesc> read_children(const nlohmann::json& list, const char* key, const SourcePlace& at,
                                          const Spot& spot, const std::string& path, int depth);

    AssetLookup lookup_;
    std::set<std::string, std::less<>> good_refs_;  // include names already found well-formed
    SceneDesc& scene_;
    std::map<std::string, nlohmann::json> parsed_;  // by file
    std::vector<const SceneSource*> open_;          // the include chain being read
    std::size_t objects_read_ = 0;
    std::string sky_;                               // resolved once every material is known
    SourcePlace sky_at_;
};

}  // namespace tharvos
