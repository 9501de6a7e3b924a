#include "engine/scene/scene_builder.hpp"

#include <fmt/format.h>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"

namespace tharvos {

namespace {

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

class Refs final : public SceneRefs {
public:
    Refs(const SceneDesc& scene, const AssetCatalog& assets, std::vector<Object*> roots, bool inside_copy)
        : scene_(scene), assets_(assets), roots_(std::move(roots)), inside_copy_(inside_copy) {}

    Object* object(std::string_view path) const override {
        // Inside a template copy, "" is the copy itself and other paths start below it.
        if (inside_copy_) return path.empty() ? roots_.front() : roots_.front()->find(path);
        return find_among(roots_, path);
    }
    const Prefab* prefab(std::string_view name) const override { return scene_.prefab(name); }
    const Material* material(std::string_view name) const override { return scene_.material(name); }
    const AssetCatalog& assets() const override { return assets_; }

private:
    const SceneDesc& scene_;
    const AssetCatalog& assets_;
    std::vector<Object*> roots_;
    bool inside_copy_;
};

void flatten(const ObjectDesc& desc, std::vector<const ObjectDesc*>& out) {
    out.push_back(&desc);
    for (const auto& child : desc.children) flatten(child, out);
}

}  // namespace

std::string FieldCodec<const Prefab*>::assign(const Prefab*& out, const nlohmann::json& v, const SceneRefs& refs) {
    if (v.is_null()) {
        out = nullptr;
        return {};
    }
    if (!v.is_string()) return "must be a template name, not " + describe_json(v);
    out = refs.prefab(v.get<std::string>());
    if (!out) return "names template " + describe_json(v) + ", which does not exist";
    return {};
}

std::string FieldCodec<const Material*>::assign(const Material*& out, const nlohmann::json& v,
                                                const SceneRefs& refs) {
    if (v.is_null()) {
        out = nullptr;
        return {};
    }
    if (!v.is_string()) return "must be a material name, not " + describe_json(v);
    out = refs.material(v.get<std::string>());
    if (!out) return "names material " + describe_json(v) + ", which does not exist";
    return {};
}

Object* SceneBuilder::make(const ObjectDesc& desc, Object* parent, BuiltObjects& out) const {
    auto object = std::make_unique<Object>(desc.name, &engine_, &world_);
    Object* raw = object.get();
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

std::string SceneBuilder::assign_fields(const std::vector<const ObjectDesc*>& descs, BuiltObjects& out,
                                        const SceneRefs& refs, const std::string& place) const {
    // Objects were made in the same depth-first order as `descs`.
    for (std::size_t i = 0; i < descs.size(); ++i) {
        Object& object = *out.objects[i];
        const ObjectDesc& desc = *descs[i];
        for (std::size_t c = 0; c < desc.components.size(); ++c) {
            const ComponentDesc& component = desc.components[c];
            Behaviour& behaviour = *object.components()[c];
            for (const auto& [name, value] : component.fields.items()) {
                const FieldInfo* field = component.type->field(name);
                if (auto error = field->assign(behaviour, value, refs); !error.empty()) {
                    return fmt::format("{}: {}object \"{}\": field \"{}\" of {} {}", scene_.file, place,
                                       object.path(), name, component.type->name, error);
                }
            }
        }
    }
    return {};
}

std::string SceneBuilder::build_scene(BuiltObjects& out) const {
    std::vector<const ObjectDesc*> descs;
    for (const auto& root : scene_.objects) {
        out.roots.push_back(make(root, nullptr, out));
        flatten(root, descs);
    }
    const Refs refs(scene_, assets_, out.roots, false);
    auto error = assign_fields(descs, out, refs, "");
    if (!error.empty()) out = {};
    return error;
}

std::string SceneBuilder::build_copy(const Prefab& prefab, BuiltObjects& out) const {
    std::vector<const ObjectDesc*> descs;
    out.roots.push_back(make(prefab.root, nullptr, out));
    flatten(prefab.root, descs);
    const Refs refs(scene_, assets_, out.roots, true);
    auto error = assign_fields(descs, out, refs, fmt::format("template \"{}\": ", prefab.name));
    if (!error.empty()) out = {};
    return error;
}

}  // namespace tharvos
