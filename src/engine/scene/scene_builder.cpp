/*
 * Turns the descriptions of a scene, or of one template, into live objects in two passes. The
 * first makes the tree of objects with their components; the second sets the fields, so a field
 * may name an object that comes later in the file. The passes are tied together by position:
 * objects are stored parent first, and the descriptions are listed in that same order. References
 * in fields are looked up from the roots of what is being built, under the rule for kept objects.
 * An error ends the build and empties the output.
 */
#include "engine/scene/scene_builder.hpp"

#include <fmt/format.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

namespace {

// Path "A/B/C" looks for "B/C" below a root named "A". A root with the right name but no such
// child does not end the search: the next root of that name is tried too.
Object* find_among(const std::vector<Object*>& roots, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Object* root : roots) {
        if (root->name() != head) continue;
        if (slash == std::string_view::npos) return root;
        if (Object* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

const Object& root_of(const Object& object) {
    const Object* root = &object;
    while (root->parent()) root = root->parent();
    return *root;
}

class Refs final : public SceneRefs {
public:
    Refs(const SceneDesc& scene, const AssetCatalog& assets, const std::vector<Object*>& roots, bool inside_copy)
        : scene_(scene), assets_(assets), roots_(roots), inside_copy_(inside_copy) {}

    // The object whose fields are set next.
    void hold_for(const Object& holder) {
        // The limit goes by the root, so a component on a child of a kept object is held to it
        // too. For other holders kept_ goes back to null.
        const Object& root = root_of(holder);
        kept_ = root.survives_loads() ? &root : nullptr;
    }

    Object* object(std::string_view path, std::string& refused) const override {
        // Inside a template copy, "" is the copy itself and other paths start below it.
        Object* found = inside_copy_ ? (path.empty() ? roots_.front() : roots_.front()->find(path))
                                     : find_among(roots_, path);
        if (!found) refused = "which does not exist";
        else if (kept_ && &root_of(*found) != kept_) refused = fmt::format("which is outside {}", kept_rule());
        else return found;
        return nullptr;
    }
    const Prefab* prefab(std::string_view name, std::string& refused) const override {
        // Asked before the lookup, so a kept object gets this message for a missing name too.
        if (kept_) return refuse(refused);
        const Prefab* found = scene_.prefab(name);
        if (!found) refused = "which does not exist";
        return found;
    }
    const Material* material(std::string_view name, std::string& refused) const override {
        if (kept_) return refuse(refused);
        const Material* found = scene_.material(name);
        if (!found) refused = "which does not exist";
        return found;
    }
    const AssetCatalog& assets() const override { return assets_; }

private:
    std::string kept_rule() const {
        return fmt::format("the kept object \"{}\": an object kept across loads may reference only its own subtree",
                           kept_->name());
    }
    std::nullptr_t refuse(std::string& refused) const {
        refused = "but this is inside " + kept_rule();
        return nullptr;
    }

    const SceneDesc& scene_;
    const AssetCatalog& assets_;
    const std::vector<Object*>& roots_;
    bool inside_copy_;
    const Object* kept_ = nullptr;
};

// Must visit in the order in which make stores objects: A with children B and D, where B holds C,
// gives A, B, C, D in both. The pointers lead into the descriptions, which must not move while the
// list is used.
void flatten(const ObjectDesc& desc, std::vector<const ObjectDesc*>& out) {
    out.push_back(&desc);
    for (const auto& child : desc.children) flatten(child, out);
}

// Needs `out` to have been empty before make ran, since index 0 must be the first object made.
std::string assign_fields(const std::vector<const ObjectDesc*>& descs, BuiltObjects& out, Refs& refs) {
    // Objects were made in the same depth-first order as `descs`.
    for (std::size_t i = 0; i < descs.size(); ++i) {
        Object& object = *out.objects[i];
        refs.hold_for(object);
        const ObjectDesc& desc = *descs[i];
        for (std::size_t c = 0; c < desc.components.size(); ++c) {
            const ComponentDesc& component = desc.components[c];
            Behaviour& behaviour = *object.components()[c];
            for (const FieldDesc& field : component.fields) {
                // Not tested for null: the scene reader refuses a field name the type does not
                // have before it stores a FieldDesc.
                const FieldInfo* info = component.type->field(field.name);
                if (auto error = info->assign(behaviour, field.value, refs); !error.empty())
                    return describe_error(field.written_at,
                                          fmt::format("field \"{}\" of {} {}", field.name, component.type->name, error));
            }
        }
    }
    return {};
}

}  // namespace

std::string FieldCodec<const Prefab*>::assign(const Prefab*& out, const nlohmann::json& v, const SceneRefs& refs) {
    if (v.is_null()) {
        out = nullptr;
        return {};
    }
    if (!v.is_string()) return "must be a template name, not " + describe_json(v);
    std::string refused;
    // A failed lookup also leaves the field null. The text in `refused` ends the sentence, as in:
    // names template "X", which does not exist.
    out = refs.prefab(v.get<std::string>(), refused);
    if (!out) return "names template " + describe_json(v) + ", " + refused;
    return {};
}

std::string FieldCodec<const Material*>::assign(const Material*& out, const nlohmann::json& v,
                                                const SceneRefs& refs) {
    if (v.is_null()) {
        out = nullptr;
        return {};
    }
    if (!v.is_string()) return "must be a material name, not " + describe_json(v);
    std::string refused;
    out = refs.material(v.get<std::string>(), refused);
    if (!out) return "names material " + describe_json(v) + ", " + refused;
    return {};
}

Object* SceneBuilder::make(const ObjectDesc& desc, Object* parent, BuiltObjects& out) const {
    auto object = std::make_unique<Object>(desc.name, &engine_, &world_);
    Object* raw = object.get();
    // Stored before the children are made, which puts each parent ahead of its subtree. `raw`
    // points at the object and not at the vector's slot, so it holds while the vector grows.
    out.objects.push_back(std::move(object));
    raw->set_tag(desc.tag);
    raw->set_active(desc.active);
    if (desc.keep_across_loads) raw->keep_across_loads();
    raw->set_local_position(desc.position);
    raw->set_local_rotation(euler_degrees(desc.rotation));
    raw->set_local_scale(desc.scale);
    if (parent) raw->set_parent(parent);
    for (const auto& c : desc.components) {
        Behaviour& b = raw->add_component(c.type->create());
        b.object_ = raw;
        b.type_ = c.type;
    }
    for (const auto& child : desc.children) make(child, raw, out);
    return raw;
}

std::string SceneBuilder::build_scene(BuiltObjects& out) const {
    std::vector<const ObjectDesc*> descs;
    for (const auto& root : scene_.objects) {
        out.roots.push_back(make(root, nullptr, out));
        flatten(root, descs);
    }
    Refs refs(scene_, assets_, out.roots, false);
    auto error = assign_fields(descs, out, refs);
    // Templates are tried only after the scene's own fields are set without error; a bad template
    // still empties the whole scene.
    if (error.empty()) error = check_templates();
    if (!error.empty()) out = {};
    return error;
}

std::string SceneBuilder::build_copy(const Prefab& prefab, BuiltObjects& out) const {
    std::vector<const ObjectDesc*> descs;
    out.roots.push_back(make(prefab.root, nullptr, out));
    flatten(prefab.root, descs);
    Refs refs(scene_, assets_, out.roots, true);
    auto error = assign_fields(descs, out, refs);
    if (!error.empty()) out = {};
    return error;
}

std::string SceneBuilder::check_templates() const {
    for (const auto& prefab : scene_.prefabs) {
        // Goes out of scope each round, so the trial objects are destroyed before the next
        // template is built.
        BuiltObjects trial;
        if (auto error = build_copy(*prefab, trial); !error.empty()) return error;
    }
    return {};
}

}  // namespace tharvos
