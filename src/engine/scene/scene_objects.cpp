// Reading objects, and what an include changes in the part it brings.
//   - an object's own keys
//   - an include entry: {"include": "parts/x.json", changes to its root, "override": {...}}
//   - changes: properties, "set" of component fields, "children", "add_children", "add_components"
//   - overrides by path: a change, "replace" or "remove"
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/registry.hpp"
#include "engine/scene/scene_reader.hpp"

namespace tharvos {

using nlohmann::json;

namespace {

Vec3 read_vec3(const json& j, const char* key, const SourcePlace& at) {
    // Callers test that the key is there, since operator[] on a const json must not be given a
    // missing one. The size is tested before the three elements for the same reason.
    const json& v = j[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(at, fmt::format("\"{}\" must be an array of 3 numbers", key));
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// The keys an object and a change to one have in common.
void read_properties(ObjectDesc& d, const json& j, const SourcePlace& at, int depth) {
    // Keys that are missing leave `d` as it is, so a change alters only what it names and a new
    // object keeps the defaults of ObjectDesc.
    read_optional(j, "tag", d.tag, at, "a text");
    read_optional(j, "active", d.active, at, "true or false");
    read_optional(j, "keep", d.keep_across_loads, at, "true or false");
    if (d.keep_across_loads && depth > 0)
        fail(at, "\"keep\" is for root objects: a child is kept or destroyed with its parent");
    if (j.contains("position")) d.position = read_vec3(j, "position", at);
    if (j.contains("rotation")) d.rotation = read_vec3(j, "rotation", at);
    if (j.contains("scale")) d.scale = read_vec3(j, "scale", at);
}

void check_name(const std::string& name, const SourcePlace& at) {
    if (name.find('/') != std::string::npos) fail(at, "a name cannot hold '/'");
}

// "set": {"Type.field": value}: the field of the object's one component of that type.
void set_field(ObjectDesc& d, const std::string& key, const json& value, const SourcePlace& at) {
    // Split at the last dot, so the type's name may hold dots itself: "a.Door.speed" is field
    // "speed" of type "a.Door". An empty half is refused.
    const auto dot = key.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == key.size())
        fail(at, fmt::format("set \"{}\": name a field as \"Type.field\"", key));
    const std::string type_name = key.substr(0, dot), field_name = key.substr(dot + 1);
    const TypeInfo* type = Registry::global().find(type_name);
    if (!type) fail(at, fmt::format("set \"{}\": unknown component type \"{}\"", key, type_name));
    if (!type->field(field_name)) fail(at, fmt::format("set \"{}\": {} has no field \"{}\"", key, type_name, field_name));
    // Types are compared by address. A key names only a type, so with two components of it there
    // is no telling which is meant.
    const auto count = std::ranges::count_if(d.components, [&](const ComponentDesc& c) { return c.type == type; });
    if (count != 1)
        fail(at, count == 0 ? fmt::format("set \"{}\": the object has no {}", key, type_name)
                            : fmt::format("set \"{}\": the object has {} of {}, so it is unclear which", key, count,
                                          type_name));
    auto& fields = std::ranges::find(d.components, type, &ComponentDesc::type)->fields;
    auto field = std::ranges::find(fields, field_name, &FieldDesc::name);
    // A field already there is replaced in its position, which keeps each name once. Its place
    // becomes that of the change, so a value that fails to assign while building is reported at
    // the change and not at the part. The value's own type is not tested until then.
    if (field == fields.end()) fields.push_back({field_name, value, at});
    else *field = {field_name, value, at};
}

// "components" of an object, or "add_components" of a change: each one's type and fields.
void read_components(ObjectDesc& d, const json& list, const char* key, const SourcePlace& at) {
    // Appends to the components `d` already has, so the same code serves a new object and a
    // change. A second component of one type is accepted here; a "set" on that type then fails as
    // unclear.
    if (!list.is_array()) fail(at, fmt::format("\"{}\" must be an array", key));
    for (const json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(at, "every component needs a \"type\"");
        const std::string type_name = c["type"].get<std::string>();
        const TypeInfo* type = Registry::global().find(type_name);
        if (!type) fail(at, fmt::format("unknown component type \"{}\"", type_name));
        ComponentDesc component{type, {}};
        for (const auto& [field, value] : c.items()) {
            if (field == "type") continue;
            // SceneBuilder relies on this test: it looks the field up again and uses the result
            // without asking whether it was found.
            if (!type->field(field)) fail(at, fmt::format("{} has no field \"{}\"", type_name, field));
            component.fields.push_back({field, value, at});
        }
        d.components.push_back(std::move(component));
    }
}

}  // namespace

// ---- an object's own keys ----

ObjectDesc SceneReader::read_object(const json& j, const Spot& spot, const std::string& parent_path, int depth) {
    if (!j.is_object())
        fail({spot.source, ""}, fmt::format("{} under \"{}\" must be a JSON object", spot.kind, parent_path));
    // Goes ahead of the name test because an include entry may leave out "name" and take the
    // part's.
    if (j.contains("include")) return read_include(j, spot, parent_path, depth);
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        fail({spot.source, ""}, fmt::format("{} under \"{}\" has no name", spot.kind, parent_path.empty() ? "/" : parent_path));
    ObjectDesc d;
    d.name = j["name"].get<std::string>();
    const std::string path = join_path(parent_path, d.name);
    // The path starts at the top of the file being read, not of the scene: read_include passes ""
    // for a part.
    d.written_at = {spot.source, fmt::format("{} \"{}\"", spot.kind, path)};
    const SourcePlace& at = d.written_at;
    check_name(d.name, at);
    // Unlike the path, `depth` runs on through includes, so it is the depth in the finished tree.
    if (depth > kMaxObjectDepth) fail(at, fmt::format("objects nested more than {} deep", kMaxObjectDepth));
    // Counts objects as they are read, including ones that an override later replaces or removes.
    // If each part includes the next ten times, five levels already give 100,000 objects at the
    // bottom, which is past the limit with those above them.
    if (++objects_read_ > kMaxSceneObjects)
        fail(at, fmt::format("more than {} objects in one scene, with its includes", kMaxSceneObjects));
    check_keys(j, {"name", "tag", "active", "keep", "position", "rotation", "scale", "components", "children"}, at);
    read_properties(d, j, at, depth);

    if (j.contains("components")) read_components(d, j["components"], "components", at);
    if (j.contains("children")) d.children = read_children(j["children"], "children", at, spot, path, depth + 1);
    return d;
}

std::vector<ObjectDesc> SceneReader::read_children(const json& list, const char* key, const SourcePlace& at,
                                                   const Spot& spot, const std::string& path, int depth) {
    if (!list.is_array()) fail(at, fmt::format("\"{}\" must be an array", key));
    std::vector<ObjectDesc> children;
    for (const json& c : list) children.push_back(read_object(c, spot, path, depth));
    return children;
}

// ---- an include entry ----

ObjectDesc SceneReader::read_include(const json& j, const Spot& spot, const std::string& parent_path, int depth) {
    // The entry's own name is not known yet, so the place is the object it sits in, or just the
    // file at the top.
    const SourcePlace entry{spot.source, parent_path.empty() ? "" : fmt::format("{} \"{}\"", spot.kind, parent_path)};
    SceneSource& part = begin_include(j["include"], entry);
    const json& body = json_of(part);
    // The entry's name is known before the part is read, so that errors inside it say where it was included.
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (name.empty() && body.is_object() && body.contains("name") && body["name"].is_string())
        name = body["name"].get<std::string>();
    const std::string path = join_path(parent_path, name);
    if (!name.empty()) part.included_at = fmt::format("{} \"{}\"", spot.kind, path);
    if (!body.is_object() || body.contains("objects"))
        fail({&part, ""}, "a part included as an object must hold one object, not a scene");
    // The body may itself be an include entry. It is read at its real depth but with an empty
    // path, so places in it start at the part's root.
    ObjectDesc d = read_object(body, Spot{&part, spot.kind}, "", depth);
    // Closed before the entry's changes are read, so children that the entry adds may include the
    // same part again without being taken for a loop.
    end_include();

    const SourcePlace at{spot.source, fmt::format("{} \"{}\"", spot.kind, path)};
    check_keys(j, {"include", "name", "tag", "active", "keep", "position", "rotation", "scale", "set", "children",
                   "add_children", "add_components", "override"},
               at);
    if (j.contains("children") && j.contains("override"))
        fail(at, "\"children\" replaces every child that \"override\" would change: use one of them");
    // Paths here start below the part's root. Done before the change, so they mean the part as it
    // was read: children from "add_children" are not there yet to be found.
    if (j.contains("override")) apply_overrides(d.children, j["override"], at, spot, path, depth + 1);
    apply_change(d, j, at, spot, path, depth);
    return d;
}

// ---- changes ----

void SceneReader::apply_change(ObjectDesc& d, const json& change, const SourcePlace& at, const Spot& spot,
                               const std::string& path, int depth) {
    // `path` is left as the caller gave it: after an override renames "Title", errors in its new
    // children still give the old path, the one written in the file.
    if (change.contains("name")) {
        if (!change["name"].is_string() || change["name"].get<std::string>().empty())
            fail(at, "\"name\" must be a text that is not empty");
        d.name = change["name"].get<std::string>();
        check_name(d.name, at);
    }
    read_properties(d, change, at, depth);
    // Added before "set", so that the same change may set fields of what it adds.
    if (change.contains("add_components")) read_components(d, change["add_components"], "add_components", at);
    if (change.contains("set")) {
        if (!change["set"].is_object()) fail(at, "\"set\" must be an object of \"Type.field\": value");
        for (const auto& [key, value] : change["set"].items()) set_field(d, key, value, at);
    }
    if (change.contains("children")) d.children = read_children(change["children"], "children", at, spot, path, depth + 1);
    if (change.contains("add_children")) {
        auto added = read_children(change["add_children"], "add_children", at, spot, path, depth + 1);
        std::ranges::move(added, std::back_inserter(d.children));
    }
}

// ---- overrides by path ----

namespace {

enum class OverrideKind { Change, Replace, Remove };

struct Override {
    std::string path;
    std::vector<std::size_t> index;  // child positions from `level` down, found before anything changes
    const json* change;
    SourcePlace at;
    OverrideKind kind;
    bool takes_subtree;  // nothing inside may be changed by another override
};

// Turns a path into child positions. "Panel/Button" is cut at 5 and then at 12, its length, and
// `start` becomes 13, which ends the loop. The test is <= so that "" and "Panel/" get a round with
// an empty step and fail there.
std::vector<std::size_t> locate(const std::vector<ObjectDesc>& level, const std::string& path, const SourcePlace& at) {
    std::vector<std::size_t> index;
    const std::vector<ObjectDesc>* in = &level;
    for (std::size_t start = 0; start <= path.size();) {
        const auto slash = std::min(path.find('/', start), path.size());
        const std::string step = path.substr(start, slash - start);
        const std::string so_far = path.substr(0, slash);
        if (step.empty()) fail(at, "the path names no object: write one as \"Panel/Button\"");
        const auto count = std::ranges::count(*in, step, &ObjectDesc::name);
        if (count == 0) fail(at, fmt::format("there is no object \"{}\" to change", so_far));
        if (count > 1) fail(at, fmt::format("\"{}\" names {} objects", so_far, count));
        const auto found = std::ranges::find(*in, step, &ObjectDesc::name);
        index.push_back(static_cast<std::size_t>(found - in->begin()));
        in = &found->children;
        start = slash + 1;
    }
    return index;
}

ObjectDesc& at_index(std::vector<ObjectDesc>& level, const std::vector<std::size_t>& index) {
    // locate gives at least one position, since an empty path fails there, so front() has
    // something to read.
    ObjectDesc* d = &level[index.front()];
    for (std::size_t i = 1; i < index.size(); ++i) d = &d->children[index[i]];
    return *d;
}

}  // namespace

// Works in three rounds: each path is located and tested on the tree as it came, then changes and
// replacements are made in place, then removals. Because positions are found first, "Panel" may be
// renamed while "Panel/Button" is changed by the same "override", whatever order the keys come in.
void SceneReader::apply_overrides(std::vector<ObjectDesc>& level, const json& overrides, const SourcePlace& owner,
                                  const Spot& spot, const std::string& base_path, int level_depth) {
    if (!overrides.is_object()) fail(owner, "\"override\" must be an object of \"path\": change");
    std::vector<Override> found;
    for (const auto& [path, change] : overrides.items()) {
        Override o{path, {}, &change, {owner.source, fmt::format("{}{}override \"{}\"", owner.place,
                                                                   owner.place.empty() ? "" : ", ", path)},
                   OverrideKind::Change, false};
        if (!change.is_object()) fail(o.at, "must be an object of changes");
        o.index = locate(level, path, o.at);
        if (change.contains("remove")) {
            check_keys(change, {"remove"}, o.at);
            if (change["remove"] != true) fail(o.at, "\"remove\" must be true");
            o.kind = OverrideKind::Remove;
        } else if (change.contains("replace")) {
            check_keys(change, {"replace"}, o.at);
            o.kind = OverrideKind::Replace;
        } else {
            check_keys(change, {"name", "tag", "active", "keep", "position", "rotation", "scale", "set", "children",
                                "add_children", "add_components"},
                       o.at);
        }
        o.takes_subtree = o.kind != OverrideKind::Change || change.contains("children");
        found.push_back(std::move(o));
    }
    // Each pair is tested, since positions found inside a subtree mean nothing once it is
    // replaced. The added "/" keeps "Panel" from covering "Panel2".
    for (const Override& outer : found)
        for (const Override& inner : found)
            if (outer.takes_subtree && inner.path.starts_with(outer.path + "/"))
                fail(inner.at, fmt::format("lies inside \"{}\", which another override takes the place of", outer.path));

    for (const Override& o : found) {
        if (o.kind == OverrideKind::Remove) continue;
        ObjectDesc& d = at_index(level, o.index);
        // One position is the level itself, so two positions from level 1 give depth 1 + 2 - 1 =
        // 2.
        const int depth = level_depth + static_cast<int>(o.index.size()) - 1;
        const auto slash = o.path.rfind('/');
        const std::string parent = slash == std::string::npos ? base_path : join_path(base_path, o.path.substr(0, slash));
        // A replacement is a whole new object, which may be an include or have another name. It
        // goes into the old slot, so the positions of its siblings hold.
        if (o.kind == OverrideKind::Replace) d = read_object((*o.change)["replace"], spot, parent, depth);
        else apply_change(d, *o.change, o.at, spot, join_path(base_path, o.path), depth);
    }
    // Removals last and from the back, so that the positions found for the others still hold.
    std::vector<const Override*> removals;
    for (const Override& o : found)
        if (o.kind == OverrideKind::Remove) removals.push_back(&o);
    // Positions compare element by element, largest first: {2, 0}, then {1, 3}, then {1, 1}. Were
    // {1, 1} erased first, the child at 3 would have moved to 2, and the wrong one, or none, would
    // go.
    std::ranges::sort(removals, std::greater<>{}, &Override::index);
    for (const Override* o : removals) {
        std::vector<ObjectDesc>& siblings =
            o->index.size() == 1 ? level : at_index(level, {o->index.begin(), o->index.end() - 1}).children;
        siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(o->index.back()));
    }
}

}  // namespace tharvos
