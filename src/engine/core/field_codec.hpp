#pragma once
// How a scene file's JSON value becomes a field of a behaviour. One codec per field type;
// references are resolved through SceneRefs while the scene (or a template copy) is built.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/asset_catalog.hpp"
#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace tharvos {

class Behaviour;
struct Prefab;
struct Material;

// What a reference in the scene being built can point at. Each look-up returns null when the
// reference cannot be held, and then sets `refused` to why: "which does not exist", or a rule
// of the object that holds it (one kept across loads reaches only its own subtree).
class SceneRefs {
public:
    virtual ~SceneRefs() = default;
    virtual Object* object(std::string_view path, std::string& refused) const = 0;
    virtual const Prefab* prefab(std::string_view name, std::string& refused) const = 0;
    virtual const Material* material(std::string_view name, std::string& refused) const = 0;
    virtual const AssetCatalog& assets() const = 0;
};

std::string describe_json(const nlohmann::json& value);  // a short quote of a value for errors

template <class T, class Enable = void>
struct FieldCodec;  // no codec: the field type cannot be set from a scene

template <>
struct FieldCodec<int32_t> {
    static std::string assign(int32_t& out, const nlohmann::json& v, const SceneRefs&) {
        if (!v.is_number_integer()) return "must be a whole number, not " + describe_json(v);
        const auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return "is out of range: " + describe_json(v);
        out = static_cast<int32_t>(n);
        return {};
    }
};

template <>
struct FieldCodec<float> {
    static std::string assign(float& out, const nlohmann::json& v, const SceneRefs&) {
        if (!v.is_number()) return "must be a number, not " + describe_json(v);
        out = v.get<float>();
        return {};
    }
};

template <>
struct FieldCodec<bool> {
    static std::string assign(bool& out, const nlohmann::json& v, const SceneRefs&) {
        if (!v.is_boolean()) return "must be true or false, not " + describe_json(v);
        out = v.get<bool>();
        return {};
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string assign(std::string& out, const nlohmann::json& v, const SceneRefs&) {
        if (!v.is_string()) return "must be a text, not " + describe_json(v);
        out = v.get<std::string>();
        return {};
    }
};

template <>
struct FieldCodec<Color> {
    static std::string assign(Color& out, const nlohmann::json& v, const SceneRefs&) {
        auto c = Color::from_json(v);
        if (!c) return "must be a colour (\"#RRGGBB\" or [r, g, b, a] in 0..255), not " + describe_json(v);
        out = *c;
        return {};
    }
};

template <class V>
    requires(std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>)
struct FieldCodec<V> {
    static std::string assign(V& out, const nlohmann::json& v, const SceneRefs&) {
        constexpr std::size_t n = V::length();
        if (!v.is_array() || v.size() != n) return "must be an array of " + std::to_string(n) + " numbers";
        for (std::size_t i = 0; i < n; ++i) {
            if (!v[i].is_number()) return "must be an array of " + std::to_string(n) + " numbers";
            out[static_cast<int>(i)] = v[i].get<float>();
        }
        return {};
    }
};

template <>
struct FieldCodec<Object*> {
    static std::string assign(Object*& out, const nlohmann::json& v, const SceneRefs& refs) {
        if (v.is_null()) {
            out = nullptr;
            return {};
        }
        if (!v.is_string()) return "must be an object path, not " + describe_json(v);
        std::string refused;
        out = refs.object(v.get<std::string>(), refused);
        if (!out) return "names " + describe_json(v) + ", " + refused;
        return {};
    }
};

// A reference to a component: the path of an object that carries one of that type.
template <class T>
    requires std::is_base_of_v<Behaviour, T>
struct FieldCodec<T*> {
    static std::string assign(T*& out, const nlohmann::json& v, const SceneRefs& refs) {
        Object* object = nullptr;
        if (auto error = FieldCodec<Object*>::assign(object, v, refs); !error.empty()) return error;
        out = object ? object->get<T>() : nullptr;
        if (object && !out) return "names " + describe_json(v) + ", which has no component of the field's type";
        return {};
    }
};

// A sprite, a font, ...: a name the assets offer, or empty (null or "") for none.
template <AssetKind K>
struct FieldCodec<AssetRef<K>> {
    static std::string assign(AssetRef<K>& out, const nlohmann::json& v, const SceneRefs& refs) {
        if (v.is_null()) {
            out = {};
            return {};
        }
        const std::string_view kind = asset_kind_name(K);
        if (!v.is_string()) return "must be a " + std::string(kind) + " name, not " + describe_json(v);
        const std::string& name = v.get_ref<const std::string&>();
        if (!name.empty() && !refs.assets().offers(K, name))
            return "names " + std::string(kind) + " " + describe_json(v) + ", which " + refs.assets().source() +
                   " does not offer";
        out = {name};
        return {};
    }
};

// An enum written in scenes by name. A type opts in by specialising EnumNames:
//     template <> struct EnumNames<Align> {
//         static constexpr std::pair<std::string_view, Align> kNames[] = {{"left", Align::Left}, ...};
//     };
template <class E>
struct EnumNames;

template <class E>
    requires(std::is_enum_v<E> && requires { EnumNames<E>::kNames; })
struct FieldCodec<E> {
    static std::string assign(E& out, const nlohmann::json& v, const SceneRefs&) {
        if (v.is_string())
            for (const auto& [name, value] : EnumNames<E>::kNames)
                if (name == v.get_ref<const std::string&>()) {
                    out = value;
                    return {};
                }
        std::string choices;
        for (const auto& [name, value] : EnumNames<E>::kNames)
            choices += (choices.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        return "must be one of " + choices + ", not " + describe_json(v);
    }
};

template <>
struct FieldCodec<const Prefab*> {
    static std::string assign(const Prefab*& out, const nlohmann::json& v, const SceneRefs& refs);
};

template <>
struct FieldCodec<const Material*> {
    static std::string assign(const Material*& out, const nlohmann::json& v, const SceneRefs& refs);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string assign(std::vector<T>& out, const nlohmann::json& v, const SceneRefs& refs) {
        if (!v.is_array()) return "must be an array, not " + describe_json(v);
        std::vector<T> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            if (auto error = FieldCodec<T>::assign(items[i], v[i], refs); !error.empty())
                return "entry " + std::to_string(i) + " " + error;
        out = std::move(items);
        return {};
    }
};

// Whether a whole number read from JSON fits in V.
template <class V>
bool holds_whole(const nlohmann::json& j) {
    using Limits = std::numeric_limits<V>;
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
    const auto n = j.get<int64_t>();
    return n >= static_cast<int64_t>(Limits::min()) &&
           (n < 0 || static_cast<uint64_t>(n) <= static_cast<uint64_t>(Limits::max()));
}

// Process-wide fields, read and set by the QA driver. A number the field cannot hold is
// refused, never cut down to some other value.
template <class V>
struct StaticCodec {
    static nlohmann::json get(const V& value) { return value; }
    static std::string set(V& value, const nlohmann::json& j) {
        using Limits = std::numeric_limits<V>;
        if constexpr (std::is_same_v<V, bool>) {
            if (j.is_boolean()) value = j.get<bool>();
            else if (j.is_number_integer()) value = j.get<int64_t>() != 0;
            else return "must be true or false";
        } else if constexpr (std::is_integral_v<V>) {
            if (!j.is_number_integer()) return "must be a whole number";
            if (!holds_whole<V>(j))
                return fmt::format("must be a whole number from {} to {}, not {}", Limits::min(), Limits::max(), j.dump());
            value = j.get<V>();
        } else if constexpr (std::is_floating_point_v<V>) {
            if (!j.is_number()) return "must be a number";
            const double d = j.get<double>();
            if (!(d >= Limits::lowest() && d <= Limits::max()))
                return fmt::format("must be a number from {:g} to {:g}, not {}", Limits::lowest(), Limits::max(), j.dump());
            value = static_cast<V>(d);
        } else {
            if (!j.is_string()) return "must be a text";
            value = j.get<V>();
        }
        return {};
    }
};

}  // namespace tharvos
