/*
 * Turns a scene's JSON entry into a binding, and runs a button's bindings on a click. The codec
 * resolves target, type, operation and argument in turn and returns an error text at the first
 * that fails, or an empty string. click() relies on that and calls through op and target without
 * null checks.
 */
#include "engine/ui/button.hpp"

#include "engine/engine.hpp"

namespace tharvos {

std::string FieldCodec<ButtonBinding>::assign(ButtonBinding& out, const nlohmann::json& v, const SceneRefs& refs) {
    if (!v.is_object() || !v.contains("target") || !v.contains("call") || !v["call"].is_string())
        return "entries must be {\"target\": path, \"call\": \"Type.Operation\", \"arg\": value}, not " +
               describe_json(v);
    for (const auto& [key, _] : v.items())
        if (key != "target" && key != "call" && key != "arg") return "has an unknown key \"" + key + "\"";
    if (v["target"].is_null()) return "target must be an object path, not null";
    Object* target = nullptr;
    if (auto error = FieldCodec<Object*>::assign(target, v["target"], refs); !error.empty()) return "target " + error;
    const std::string call = v["call"].get<std::string>();
    // Splits at the last dot, so "A.B.Run" names type "A.B" and operation "Run"; without a dot the
    // type stays null and is refused.
    const auto dot = call.rfind('.');
    const TypeInfo* type = dot == std::string::npos ? nullptr : Registry::global().find(call.substr(0, dot));
    if (!type) return "calls " + describe_json(v["call"]) + ", which names no behaviour type";
    out.op = type->op(call.substr(dot + 1));
    if (!out.op) return "calls " + describe_json(v["call"]) + ", which is not an operation of " + type->name;
    out.target = nullptr;
    // The component's type must be the very one named; if several match, the last is taken.
    for (const auto& c : target->components())
        if (&c->type() == type) out.target = c.get();
    if (!out.target) return "target \"" + target->path() + "\" has no " + type->name;
    out.arg = {};
    // An argument must be present exactly when the operation takes one, so a superfluous one is an
    // error too.
    const bool has_arg = v.contains("arg");
    if (has_arg != (out.op->arg != ArgKind::None) || (has_arg && !parse_op_arg(out.op->arg, v["arg"], out.arg)))
        return "calls " + call + " with a wrong argument";
    return {};
}

bool Button::click() {
    if (!live() || !interactable) return false;
    engine().audio().play(Sound::UiClick);
    // A binding may load a scene or hide this button; every binding still runs, as a click is one event.
    const auto bindings = onClick;
    // Walks the copy, so a call that changes onClick does not disturb the loop, and skips a target
    // already destroyed.
    for (const ButtonBinding& binding : bindings)
        if (!binding.target->object().destroyed()) binding.op->call(*binding.target, binding.arg);
    return true;
}

THARVOS_BEHAVIOUR(Button) { type.field("onClick", &Button::onClick).field("interactable", &Button::interactable); }

}  // namespace tharvos
