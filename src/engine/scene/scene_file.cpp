// Reading a scene file: the file itself, the parts it includes, and its top level.
//   - places in error lines
//   - includes: finding a part, loops
//   - the top level: a base scene, materials, render settings, templates, overrides, objects
//   - the public entry points
#include <algorithm>
#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "engine/scene/json_text.hpp"
#include "engine/scene/scene_reader.hpp"

namespace tharvos {

using nlohmann::json;

namespace {
constexpr std::size_t kMaxIncludeDepth = 16;
}  // namespace

const Prefab* SceneDesc::prefab(std::string_view wanted) const {
    // read_templates replaces a template of the same name, so the first match is the only one.
    for (const auto& p : prefabs)
        if (p->name == wanted) return p.get();
    return nullptr;
}

const Material* SceneDesc::material(std::string_view wanted) const {
    auto it = materials.find(wanted);
    return it == materials.end() ? nullptr : it->second.get();
}

// ---- places in error lines ----

std::string describe_error(const SourcePlace& at, std::string_view problem) {
    std::string line = at.source ? at.source->file : std::string("(no file)");
    if (!at.place.empty()) line += ": " + at.place;
    line += ": ";
    line += problem;
    // The first step opens the bracket and later ones go on after a semicolon, innermost file
    // first: " (included from a.json at object "P"; from Scene.json)".
    const char* joint = " (included from ";
    for (const SceneSource* s = at.source; s && s->included_by; s = s->included_by) {
        line += joint + s->included_by->file;
        if (!s->included_at.empty()) line += " at " + s->included_at;
        joint = "; from ";
    }
    if (at.source && at.source->included_by) line += ")";
    return line;
}

void check_keys(const json& j, std::initializer_list<std::string_view> allowed, const SourcePlace& at) {
    // Callers check that j is an object first: for an array, items() would give its indexes as
    // keys.
    for (const auto& [key, value] : j.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            fail(at, fmt::format("unknown key \"{}\"", key));
}

// ---- includes ----

SceneSource& SceneReader::begin_include(const json& name, const SourcePlace& at) {
    // Opens an include: checks the path, finds the file, guards against loops and depth, parses
    // the file if it is new, and leaves its source on open_. The caller must call end_include once
    // the part is read, or later includes would count as nested in it.
    if (!name.is_string()) fail(at, "\"include\" must be the path of a file in the scenes folder");
    const std::string ref = name.get<std::string>();
    const AssetFolders& folders = lookup_.folders();
    // The path rules are tested once for each text, as one part may be included many times. A ".."
    // step is refused even in "a/../b.json", which would stay inside the folder.
    if (!good_refs_.contains(ref)) {
        const std::filesystem::path relative(ref);
        const bool inside = !ref.empty() && relative.is_relative() &&
                            std::none_of(relative.begin(), relative.end(), [](const auto& step) { return step == ".."; });
        if (!inside) fail(at, fmt::format("include \"{}\" must be a path inside the scenes folder", ref));
        if (folders.chain.empty()) fail(at, fmt::format("include \"{}\": no assets folder to look in", ref));
        good_refs_.insert(ref);
    }

    const std::string in_scenes = "scenes/" + ref;
    const std::string& file = lookup_.find(in_scenes, at.source->file);
    if (file.empty()) {
        // The same search without the including file as second argument only picks the message: a
        // hit means the name led back to the includer.
        if (!lookup_.find(in_scenes).empty())
            fail(at, fmt::format("include \"{}\" names this file itself, and no base folder has one", ref));
        fail(at, fmt::format("include \"{}\": no such file in {}/scenes{}", ref, folders.chain.front(),
                             folders.chain.size() > 1 ? " or its base folders" : ""));
    }
    // Only files still being read count, so the same part twice side by side is allowed. The
    // message lists the chain, as in "a.json -> b.json -> a.json".
    for (const SceneSource* open : open_) {
        if (!lookup_.same_file(open->file, file)) continue;
        std::string loop;
        for (const SceneSource* s : open_) loop += s->file + " -> ";
        fail(at, fmt::format("include \"{}\" goes round in a loop: {}{}", ref, loop, file));
    }
    // open_ holds the scene's own file too: with it and 16 parts open the size is 17, so the next
    // include fails, while the 16th nested one still passed.
    if (open_.size() > kMaxIncludeDepth) fail(at, fmt::format("includes nested more than {} deep", kMaxIncludeDepth));

    // Each include gets its own source, even of a file read before, so that an error names the
    // include it came through. It is on the heap, so pointers to it hold while `sources` grows.
    auto& source = *scene_.sources.emplace_back(std::make_unique<SceneSource>(SceneSource{file, at.source, at.place}));
    if (!parsed_.contains(file)) {
        std::string problem;
        auto text = read_scene_text(file, problem);
        auto value = text ? parse_json_text(*text, problem) : std::nullopt;
        if (!value) fail(SourcePlace{&source, ""}, problem);
        parsed_.emplace(file, std::move(*value));
    }
    open_.push_back(&source);
    return source;
}

// ---- the top level ----

void SceneReader::read_scene(const std::string& text, const std::string& file) {
    auto& source = *scene_.sources.emplace_back(std::make_unique<SceneSource>(SceneSource{file, nullptr, {}}));
    std::string problem;
    auto root = parse_json_text(text, problem);
    if (!root) fail(SourcePlace{&source, ""}, problem);
    // This reference is used while nested includes add to parsed_, so an insert there must not
    // move the values already held.
    const json& value = parsed_.emplace(file, std::move(*root)).first->second;
    open_.push_back(&source);
    read_scene_level(value, source);
    open_.pop_back();
    // Looked up only once every level is read, so a base's sky may name a material that the
    // including scene adds or replaces. An empty name leaves the scene with no sky.
    if (!sky_.empty()) {
        scene_.render.sky = scene_.material(sky_);
        if (!scene_.render.sky) fail(sky_at_, fmt::format("sky names \"{}\", which is not a material", sky_));
    }
}

// A scene may start from another ("include"), then adds materials and templates (replacing
// those of the same name), changes the included objects ("override") and adds its own.
void SceneReader::read_scene_level(const json& root, const SceneSource& source) {
    const SourcePlace top{&source, ""};
    if (!root.is_object()) fail(top, "the file must hold one JSON object");
    check_keys(root, {"include", "override", "render", "materials", "templates", "objects"}, {&source, "scene"});
    const bool based = root.contains("include");
    if (based) {
        // The base is read completely first, and may have a base of its own; what follows works on
        // top of its result.
        const SceneSource& base = begin_include(root["include"], top);
        read_scene_level(json_of(base), base);
        end_include();
    } else if (root.contains("override")) {
        fail(top, "\"override\" changes what \"include\" brings, and there is no \"include\"");
    }
    if (root.contains("materials")) read_materials(root["materials"], source);
    if (root.contains("render")) read_render(root["render"], source);
    if (root.contains("templates")) read_templates(root["templates"], source);
    // Runs before this file's own objects are added, so a path here can reach only objects from
    // the base.
    if (root.contains("override")) apply_overrides(scene_.objects, root["override"], top, Spot{&source}, "", 0);
    // With a base, "objects" may be left out; without one it is required, even if the array is
    // empty.
    if (!root.contains("objects") && based) return;
    if (!root.contains("objects") || !root["objects"].is_array()) fail(top, "\"objects\" must be an array");
    for (const json& o : root["objects"]) scene_.objects.push_back(read_object(o, Spot{&source}, "", 0));
}

void SceneReader::read_materials(const json& materials, const SceneSource& source) {
    if (!materials.is_object()) fail({&source, ""}, "\"materials\" must be an object");
    for (const auto& [name, m] : materials.items()) {
        const SourcePlace at{&source, fmt::format("material \"{}\"", name)};
        if (!m.is_object()) fail(at, "must be an object");
        check_keys(m, {"zenith", "horizon"}, at);
        // A material is made anew with these defaults: one that replaces a base's material takes
        // no colour from it.
        auto material = std::make_unique<Material>(Material{name, {0.3f, 0.5f, 0.9f, 1.0f}, {0.8f, 0.85f, 0.9f, 1.0f}});
        for (auto [key, colour] : {std::pair{"zenith", &material->zenith}, std::pair{"horizon", &material->horizon}}) {
            if (!m.contains(key)) continue;
            auto c = Color::from_json(m[key]);
            if (!c) fail(at, fmt::format("\"{}\" must be a colour", key));
            *colour = *c;
        }
        // Destroying the replaced material leaves no pointer to it in render.sky, which is set
        // after the last level.
        scene_.materials.insert_or_assign(name, std::move(material));
    }
}

void SceneReader::read_render(const json& r, const SceneSource& source) {
    const SourcePlace at{&source, "render"};
    if (!r.is_object()) fail({&source, ""}, "\"render\" must be an object");
    check_keys(r, {"fog", "fog_color", "fog_density", "sky"}, at);
    // The base has already filled this, so keys left out here keep its values.
    RenderSettings& render = scene_.render;
    read_optional(r, "fog", render.fog, at, "true or false");
    read_optional(r, "fog_density", render.fog_density, at, "a number");
    if (r.contains("fog_color")) {
        auto c = Color::from_json(r["fog_color"]);
        if (!c) fail(at, "\"fog_color\" must be a colour");
        render.fog_color = *c;
    }
    if (r.contains("sky")) {
        // Only the name and its place are noted here; read_scene finds the material at the end.
        read_optional(r, "sky", sky_, at, "a material name");
        sky_at_ = at;
    }
}

void SceneReader::read_templates(const json& templates, const SceneSource& source) {
    if (!templates.is_array()) fail({&source, ""}, "\"templates\" must be an array");
    std::set<std::string> here;
    for (const json& t : templates) {
        ObjectDesc root = read_object(t, Spot{&source, "template"}, "", 0);
        // Twice in one file is an error; the same name from a base is not, and is replaced below
        // in its old position.
        if (!here.insert(root.name).second) fail(root.written_at, "is defined twice");
        // Braces evaluate left to right, so the name is copied before `root` is moved from.
        auto prefab = std::make_unique<Prefab>(Prefab{root.name, std::move(root)});
        auto same = std::find_if(scene_.prefabs.begin(), scene_.prefabs.end(),
                                 [&](const auto& p) { return p->name == prefab->name; });
        if (same != scene_.prefabs.end()) *same = std::move(prefab);
        else scene_.prefabs.push_back(std::move(prefab));
    }
}

// ---- the public entry points ----

namespace {

std::unique_ptr<SceneDesc> read_with(const AssetFolders& folders, const std::string& text, const std::string& file,
                                     const std::string& scene_name, std::string& error) {
    auto scene = std::make_unique<SceneDesc>();
    scene->name = scene_name;
    scene->file = file;
    try {
        // The reader and its parsed files go at the end of this statement; the scene holds its own
        // copies of the field values.
        SceneReader(folders, *scene).read_scene(text, file);
    } catch (const SceneError& e) {
        error = e.message;
        return nullptr;
    }
    return scene;
}

}  // namespace

std::unique_ptr<SceneDesc> parse_scene_text(const std::string& text, const std::string& file,
                                            const std::string& scene_name, std::string& error,
                                            const std::string& assets_dir) {
    // With no assets_dir the folder chain stays empty, and begin_include then refuses an include.
    AssetFolders folders;
    if (!assets_dir.empty()) error = read_asset_folders(assets_dir, folders);
    if (!error.empty()) return nullptr;
    return read_with(folders, text, file, scene_name, error);
}

std::unique_ptr<SceneDesc> load_scene(const std::string& assets_dir, const std::string& scene_name,
                                      std::string& error) {
    AssetFolders folders;
    error = read_asset_folders(assets_dir, folders);
    if (!error.empty()) return nullptr;
    const std::string relative = "scenes/" + scene_name + ".json";
    const std::string file = find_asset(folders, relative);
    if (file.empty()) {
        // Used only for the message: scene "Stage" gives scenes/Stage.json under assets_dir, with
        // "." and ".." steps folded.
        const auto expected = (std::filesystem::path(assets_dir) / relative).lexically_normal().string();
        error = fmt::format("{}: cannot open scene \"{}\": no such file{}", expected, scene_name,
                            folders.chain.size() > 1 ? " there or in its base folders" : "");
        return nullptr;
    }
    std::string problem;
    const auto text = read_scene_text(file, problem);
    if (!text) {
        error = fmt::format("{}: {}", file, problem);
        return nullptr;
    }
    return read_with(folders, *text, file, scene_name, error);
}

}  // namespace tharvos
