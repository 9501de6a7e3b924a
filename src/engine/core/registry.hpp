#pragma once
// The registry of behaviour types: for each class its name, execution order, scene-settable
// fields, public operations and process-wide fields. Scenes set fields by name, buttons and
// delayed calls find operations by name, the QA driver reads and resets process-wide fields.
//
//   THARVOS_BEHAVIOUR(GameManager) {
//       type.field("Completepanel", &GameManager::Completepanel)
//           .op("Next", &GameManager::Next)
//           .static_field("checkposition", &GameManager::checkposition);
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/field_codec.hpp"

namespace tharvos {

class Behaviour;

// The argument a button binding, a delayed call or the QA driver passes to an operation.
using OpArg = std::variant<std::monostate, int32_t, float, std::string>;
enum class ArgKind { None, Int, Float, Text };

// Reads an argument of the given kind from JSON (bindings) or from text (the driver);
// returns false when the value does not fit.
bool parse_op_arg(ArgKind kind, const nlohmann::json& value, OpArg& out);
bool parse_op_arg(ArgKind kind, std::string_view text, OpArg& out);
nlohmann::json op_arg_json(const OpArg& arg);

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Behaviour&, const OpArg&)> call;
};

struct FieldInfo {
    std::string name;
    // Returns "" on success, or what is wrong with the value ("must be a number", ...).
    std::function<std::string(Behaviour&, const nlohmann::json&, const SceneRefs&)> assign;
};

struct StaticInfo {
    std::string name;
    std::function<nlohmann::json()> get;
    std::function<std::string(const nlohmann::json&)> set;
    nlohmann::json initial;  // the value at process start, restored by a relaunch
};

struct TypeInfo {
    std::string name;
    int order = 0;  // lower runs first; equal orders keep creation order
    unsigned hooks = kEveryHook;  // HookBits: the hooks the type overrides
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<StaticInfo> statics;

    const FieldInfo* field(std::string_view name) const;
    const OpInfo* op(std::string_view name) const;
    const StaticInfo* static_field(std::string_view name) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Members may be declared in a base class of T (shared stage-controller fields).
    template <class F, class C>
        requires(std::is_base_of_v<C, T> && !std::is_function_v<F>)
    TypeBuilder& field(std::string name, F C::*member) {
        info_.fields.push_back({std::move(name), [member](Behaviour& b, const nlohmann::json& v,
                                                          const SceneRefs& refs) {
                                    return FieldCodec<F>::assign(static_cast<T&>(b).*member, v, refs);
                                }});
        return *this;
    }
    // A field set through a setter, for a behaviour that must see every change (a text keeps
    // what it displays and its change counter in step with what is set).
    template <class V, class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& field(std::string name, void (C::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        info_.fields.push_back({std::move(name), [setter](Behaviour& b, const nlohmann::json& v,
                                                          const SceneRefs& refs) {
                                    Value value{};
                                    auto error = FieldCodec<Value>::assign(value, v, refs);
                                    if (error.empty()) (static_cast<T&>(b).*setter)(std::move(value));
                                    return error;
                                }});
        return *this;
    }

    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& op(std::string name, void (C::*fn)()) {
        return add_op(std::move(name), ArgKind::None, [fn](T& t, const OpArg&) { (t.*fn)(); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& op(std::string name, void (C::*fn)(int32_t)) {
        return add_op(std::move(name), ArgKind::Int,
                      [fn](T& t, const OpArg& a) { (t.*fn)(std::get<int32_t>(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& op(std::string name, void (C::*fn)(float)) {
        return add_op(std::move(name), ArgKind::Float,
                      [fn](T& t, const OpArg& a) { (t.*fn)(std::get<float>(a)); });
    }
    template <class C>
        requires std::is_base_of_v<C, T>
    TypeBuilder& op(std::string name, void (C::*fn)(const std::string&)) {
        return add_op(std::move(name), ArgKind::Text,
                      [fn](T& t, const OpArg& a) { (t.*fn)(std::get<std::string>(a)); });
    }

    template <class V>
    TypeBuilder& static_field(std::string name, V* value) {
        info_.statics.push_back({std::move(name), [value] { return StaticCodec<V>::get(*value); },
                                 [value](const nlohmann::json& j) { return StaticCodec<V>::set(*value, j); },
                                 StaticCodec<V>::get(*value)});
        return *this;
    }

    TypeBuilder& order(int execution_order) {
        info_.order = execution_order;
        return *this;
    }

private:
    template <class Fn>
    TypeBuilder& add_op(std::string name, ArgKind kind, Fn fn) {
        info_.ops.push_back({std::move(name), kind,
                             [fn](Behaviour& b, const OpArg& a) { fn(static_cast<T&>(b), a); }});
        return *this;
    }

    TypeInfo& info_;
};

class Registry {
public:
    static Registry& global();

    // Two types under one name would make scenes and buttons reach whichever came first, so a
    // second registration of a name ends the program at start with one line on stderr (exit 1).
    template <class T>
    bool add(std::string name, void (*describe)(TypeBuilder<T>&)) {
        if (find(name)) fail_duplicate(name);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->create = [] { return std::unique_ptr<Behaviour>(new T()); };
        info->hooks = HookProbe::hooks_of<T>();
        TypeBuilder<T> builder(*info);
        describe(builder);
        types_.push_back(std::move(info));
        return true;
    }

    const TypeInfo* find(std::string_view name) const;
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // Every process-wide field back to its value at process start (a new launch).
    void reset_statics() const;

private:
    [[noreturn]] static void fail_duplicate(const std::string& name);

    std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace tharvos

#define THARVOS_CONCAT_INNER(a, b) a##b
#define THARVOS_CONCAT(a, b) THARVOS_CONCAT_INNER(a, b)
// Registers a behaviour type under its name as written ("GameManager", "fps::Player"); the
// block that follows describes it through `type`.
#define THARVOS_BEHAVIOUR(Type) THARVOS_BEHAVIOUR_AT(Type, __LINE__)
#define THARVOS_BEHAVIOUR_AT(Type, line)                                                          \
    static void THARVOS_CONCAT(tharvos_describe_, line)(::tharvos::TypeBuilder<Type>&);           \
    [[maybe_unused]] static const bool THARVOS_CONCAT(tharvos_registered_, line) =                \
        ::tharvos::Registry::global().add<Type>(#Type, &THARVOS_CONCAT(tharvos_describe_, line)); \
    static void THARVOS_CONCAT(tharvos_describe_, line)([[maybe_unused]] ::tharvos::TypeBuilder<Type> & type)
