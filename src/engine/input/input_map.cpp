/*
 * Turns the JSON text of an input mapping into an InputMap, or into a one-line error.
 * read_input_map loads the text and passes it to parse_input_map, which gives each section to its
 * own reader. The readers check as they go and leave through fail at the first problem, so a
 * caller gets a complete map or none. A `where` string travels down to the helpers, which put it
 * in front of their message.
 */
#include "engine/input/input_map.hpp"

#include <initializer_list>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_file.hpp"

namespace tharvos {

using nlohmann::json;

namespace {

// Thrown inside the reader only; parse_input_map turns it into the one-line error.
struct MapError {
    std::string message;
};

// Does not return, so the code after a failed check can rely on what was checked.
[[noreturn]] void fail(std::string message) { throw MapError{std::move(message)}; }

void check_keys(const json& j, std::initializer_list<std::string_view> allowed, const std::string& where) {
    if (const auto key = unknown_key(j, allowed)) fail(fmt::format("{}: unknown key \"{}\"", where, *key));
}

// An absent key gives the fallback, but a key present with null is an error, since null is not a
// number.
float read_number(const json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) fail(fmt::format("{}: \"{}\" must be a number", where, key));
    return j[key].get<float>();
}

float read_rate(const json& j, const char* key, float fallback, const std::string& where) {
    const float rate = read_number(j, key, fallback, where);
    // Tested after the narrowing to float, so a tiny value such as 1e-60, which becomes 0, is
    // refused too.
    if (!(rate > 0.0f)) fail(fmt::format("{}: \"{}\" must be above 0", where, key));
    return rate;
}

InputBinding read_target(const json& j, const PhysicalInput& physical, const std::string& where) {
    if (!j.is_object()) fail(where + ": must be an object with \"button\" or \"axis\"");
    const bool button = j.contains("button"), axis = j.contains("axis");
    // Equal flags mean both keys or neither; either way the target is unclear.
    if (button == axis) fail(where + ": needs one of \"button\" or \"axis\"");
    const char* target_key = button ? "button" : "axis";
    // The type test must come first: get on a value that is not a string throws the library's own
    // exception, which the catch for MapError would let through.
    if (!j[target_key].is_string() || j[target_key].get<std::string>().empty())
        fail(fmt::format("{}: \"{}\" must be a name", where, target_key));

    InputBinding b{physical.name, physical.kind, button ? InputBinding::Target::Button : InputBinding::Target::Axis,
                   j[target_key].get<std::string>()};
    const bool is_switch = physical.kind == PhysicalKind::Switch;
    if (button) {
        // Motion inputs such as "Mouse Wheel" count as axes here too.
        if (!is_switch) fail(where + ": an axis cannot hold a button");
        check_keys(j, {"button"}, where);
    } else if (is_switch) {
        check_keys(j, {"axis", "value"}, where);
        b.factor = read_number(j, "value", 1.0f, where);
    } else {
        check_keys(j, {"axis", "scale"}, where);
        b.factor = read_number(j, "scale", 1.0f, where);
    }
    return b;
}

// Adds one binding per target, so "Pad A" with a list of two gives two entries with the same
// physical name. nlohmann::json keeps object keys sorted, so bindings come in name order, not file
// order; a list keeps its own order.
void read_bindings(const json& bindings, InputMap& map) {
    if (!bindings.is_object()) fail("\"bindings\" must be an object");
    for (const auto& [name, targets] : bindings.items()) {
        const std::string where = fmt::format("binding \"{}\"", name);
        const PhysicalInput* physical = find_physical_input(name);
        if (!physical) fail(where + ": no such key, button or axis");
        if (!targets.is_array()) {
            map.bindings.push_back(read_target(targets, *physical, where));
            continue;
        }
        if (targets.empty()) fail(where + ": the list is empty");
        for (std::size_t i = 0; i < targets.size(); ++i)
            map.bindings.push_back(read_target(targets[i], *physical, fmt::format("{}, entry {}", where, i)));
    }
}

void read_smoothing(const json& smoothing, InputMap& map) {
    if (!smoothing.is_object()) fail("\"smoothing\" must be an object");
    for (const auto& [name, j] : smoothing.items()) {
        const std::string where = fmt::format("smoothing \"{}\"", name);
        if (!j.is_object()) fail(where + ": must be an object");
        check_keys(j, {"gravity", "sensitivity", "snap"}, where);
        // Each default doubles as the fallback below: {"gravity": 5} leaves sensitivity at 3 and
        // snap false.
        AxisSmoothing s;
        s.gravity = read_rate(j, "gravity", s.gravity, where);
        s.sensitivity = read_rate(j, "sensitivity", s.sensitivity, where);
        if (j.contains("snap")) {
            if (!j["snap"].is_boolean()) fail(where + ": \"snap\" must be true or false");
            s.snap = j["snap"].get<bool>();
        }
        map.smoothing.emplace_back(name, s);
    }
}

}  // namespace

std::optional<InputMap> parse_input_map(const std::string& text, const std::string& file, std::string& error) {
    const auto parsed = parse_data_json(text, file, error);
    if (!parsed) return std::nullopt;
    // On a const json, [] with a missing key is undefined behaviour rather than an insertion, so
    // each lookup needs a contains check first.
    const json& root = *parsed;
    try {
        if (!root.is_object()) fail("the file must hold one JSON object");
        check_keys(root, {"smoothing", "bindings"}, "the file");
        InputMap map;
        if (root.contains("bindings")) read_bindings(root["bindings"], map);
        if (root.contains("smoothing")) read_smoothing(root["smoothing"], map);
        return map;
    } catch (const MapError& e) {
        error = fmt::format("{}: {}", file, e.message);
        return std::nullopt;
    }
}

std::optional<InputMap> read_input_map(const std::string& file, std::string& error) {
    const auto text = read_data_file(file, error);
    return text ? parse_input_map(*text, file, error) : std::nullopt;
}

}  // namespace tharvos
