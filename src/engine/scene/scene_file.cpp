#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/registry.hpp"
#include "engine/scene/scene_desc.hpp"

namespace tharvos {

using nlohmann::json;

const Prefab* SceneDesc::prefab(std::string_view wanted) const {
    for (const auto& p : prefabs)
        if (p->name == wanted) return p.get();
    return nullptr;
}

const Material* SceneDesc::material(std::string_view wanted) const {
    auto it = materials.find(wanted);
    return it == materials.end() ? nullptr : it->second.get();
}

namespace {

// Thrown inside the parser only; parse_scene_text turns it into the one-line error.
struct SceneError {
    std::string message;
};

[[noreturn]] void fail(std::string message) { throw SceneError{std::move(message)}; }

std::string line_and_column(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

void check_keys(const json& j, const std::set<std::string>& allowed, const std::string& where) {
    for (const auto& [key, value] : j.items())
        if (!allowed.contains(key)) fail(fmt::format("{}: unknown key \"{}\"", where, key));
}

Vec3 read_vec3(const json& j, const char* key, Vec3 fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(fmt::format("{}: \"{}\" must be an array of 3 numbers", where, key));
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

template <class T>
T read(const json& j, const char* key, T fallback, const std::string& where, const char* what) {
    if (!j.contains(key)) return fallback;
    try {
        return j[key].get<T>();
    } catch (const json::exception&) {
        fail(fmt::format("{}: \"{}\" must be {}", where, key, what));
    }
}

Color read_color(const json& j, const char* key, Color fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    auto c = Color::from_json(j[key]);
    if (!c) fail(fmt::format("{}: \"{}\" must be a colour", where, key));
    return *c;
}

ObjectDesc read_object(const json& j, const std::string& parent_path) {
    if (!j.is_object()) fail(fmt::format("object under \"{}\" must be a JSON object", parent_path));
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        fail(fmt::format("object under \"{}\" has no name", parent_path.empty() ? "/" : parent_path));
    ObjectDesc d;
    d.name = j["name"].get<std::string>();
    const std::string path = parent_path.empty() ? d.name : parent_path + "/" + d.name;
    const std::string where = fmt::format("object \"{}\"", path);
    if (d.name.find('/') != std::string::npos) fail(where + ": a name cannot hold '/'");
    check_keys(j, {"name", "tag", "active", "keep", "position", "rotation", "scale", "components", "children"},
               where);
    d.tag = read<std::string>(j, "tag", "", where, "a text");
    d.active = read<bool>(j, "active", true, where, "true or false");
    d.keep_across_loads = read<bool>(j, "keep", false, where, "true or false");
    d.position = read_vec3(j, "position", Vec3{0.0f}, where);
    d.rotation = read_vec3(j, "rotation", Vec3{0.0f}, where);
    d.scale = read_vec3(j, "scale", Vec3{1.0f}, where);

    if (j.contains("components")) {
        if (!j["components"].is_array()) fail(where + ": \"components\" must be an array");
        for (const json& c : j["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                fail(where + ": every component needs a \"type\"");
            const std::string type_name = c["type"].get<std::string>();
            const TypeInfo* type = Registry::global().find(type_name);
            if (!type) fail(fmt::format("{}: unknown component type \"{}\"", where, type_name));
            ComponentDesc component{type, json::object()};
            for (const auto& [key, value] : c.items()) {
                if (key == "type") continue;
                if (!type->field(key)) fail(fmt::format("{}: {} has no field \"{}\"", where, type_name, key));
                component.fields[key] = value;
            }
            d.components.push_back(std::move(component));
        }
    }
    if (j.contains("children")) {
        if (!j["children"].is_array()) fail(where + ": \"children\" must be an array");
        for (const json& c : j["children"]) d.children.push_back(read_object(c, path));
    }
    return d;
}

}  // namespace

std::unique_ptr<SceneDesc> parse_scene_text(const std::string& text, const std::string& file,
                                            const std::string& scene_name, std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        if (auto at = what.find("parse error"); at != std::string::npos) what = what.substr(at);
        error = fmt::format("{}: {}: malformed JSON ({})", file, line_and_column(text, e.byte ? e.byte - 1 : 0),
                            what);
        return nullptr;
    }
    try {
        if (!root.is_object()) fail("the file must hold one JSON object");
        check_keys(root, {"render", "materials", "templates", "objects"}, "scene");
        auto scene = std::make_unique<SceneDesc>();
        scene->name = scene_name;
        scene->file = file;

        if (root.contains("materials")) {
            if (!root["materials"].is_object()) fail("\"materials\" must be an object");
            for (const auto& [name, m] : root["materials"].items()) {
                const std::string where = fmt::format("material \"{}\"", name);
                if (!m.is_object()) fail(where + ": must be an object");
                check_keys(m, {"zenith", "horizon"}, where);
                auto material = std::make_unique<Material>();
                material->name = name;
                material->zenith = read_color(m, "zenith", Color{0.3f, 0.5f, 0.9f, 1.0f}, where);
                material->horizon = read_color(m, "horizon", Color{0.8f, 0.85f, 0.9f, 1.0f}, where);
                scene->materials.emplace(name, std::move(material));
            }
        }
        if (root.contains("render")) {
            const json& r = root["render"];
            if (!r.is_object()) fail("\"render\" must be an object");
            check_keys(r, {"fog", "fog_color", "fog_density", "sky"}, "render");
            scene->render.fog = read<bool>(r, "fog", false, "render", "true or false");
            scene->render.fog_color = read_color(r, "fog_color", scene->render.fog_color, "render");
            scene->render.fog_density = read<float>(r, "fog_density", 0.01f, "render", "a number");
            if (r.contains("sky")) {
                const auto sky = read<std::string>(r, "sky", "", "render", "a material name");
                scene->render.sky = scene->material(sky);
                if (!scene->render.sky) fail(fmt::format("render: sky names \"{}\", which is not a material", sky));
            }
        }
        if (root.contains("templates")) {
            if (!root["templates"].is_array()) fail("\"templates\" must be an array");
            for (const json& t : root["templates"]) {
                auto prefab = std::make_unique<Prefab>();
                prefab->root = read_object(t, "");
                prefab->name = prefab->root.name;
                if (scene->prefab(prefab->name)) fail(fmt::format("template \"{}\" is defined twice", prefab->name));
                scene->prefabs.push_back(std::move(prefab));
            }
        }
        if (!root.contains("objects") || !root["objects"].is_array()) fail("\"objects\" must be an array");
        for (const json& o : root["objects"]) scene->objects.push_back(read_object(o, ""));
        return scene;
    } catch (const SceneError& e) {
        error = fmt::format("{}: {}", file, e.message);
        return nullptr;
    }
}

std::unique_ptr<SceneDesc> parse_scene_file(const std::string& path, const std::string& scene_name,
                                            std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open scene \"{}\"", path, scene_name);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse_scene_text(text.str(), path, scene_name, error);
}

}  // namespace tharvos
