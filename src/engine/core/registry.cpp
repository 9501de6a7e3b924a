/*
 * Finds behaviour types and their members by name, and converts operation arguments between JSON,
 * text and OpArg. Types arrive through Registry::add, which the registration macro calls from
 * static initialisers, so global() has to work before main. A lookup then goes from Registry::find
 * to a TypeInfo and on to its field, op or static_field, with null for an unknown name.
 * parse_op_arg must be given the kind the operation declares, because the wrappers made by
 * TypeBuilder take the value out with std::get for exactly that type.
 */
#include "engine/core/registry.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace tharvos {

std::string describe_json(const nlohmann::json& value) {
    // A driver script can hand in bytes that are not UTF-8; an error message must still print.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The limit of 60 counts the dots: a text of 61 bytes keeps its first 57 and gains three.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

Registry& Registry::global() {
    // Built on the first call, because static initialisers in different source files run in no
    // fixed order and whichever comes first needs a registry to add to.
    static Registry registry;
    return registry;
}

void Registry::fail_duplicate(const std::string& name) {
    // Types register before main runs, so there is no log yet: stderr is the one place.
    std::fprintf(stderr, "tharvos: behaviour type \"%s\" is registered twice\n", name.c_str());
    std::exit(EXIT_FAILURE);
}

// The pointer stays good while further types register: types_ may move its unique_ptrs, but not
// the TypeInfo they own.
const TypeInfo* Registry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

void Registry::reset_statics() const {
    for (const auto& t : types_)
        for (const auto& s : t->statics) s.set(s.initial);
}

template <class Entry>
static const Entry* find_named(const std::vector<Entry>& entries, std::string_view name) {
    for (const auto& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

const FieldInfo* TypeInfo::field(std::string_view wanted) const { return find_named(fields, wanted); }
const OpInfo* TypeInfo::op(std::string_view wanted) const { return find_named(ops, wanted); }
const StaticInfo* TypeInfo::static_field(std::string_view wanted) const { return find_named(statics, wanted); }

bool parse_op_arg(ArgKind kind, const nlohmann::json& value, OpArg& out) {
    switch (kind) {
        case ArgKind::None:
            if (!value.is_null()) return false;
            out = std::monostate{};
            return true;
        case ArgKind::Int:
            // The JSON number 2.0 is stored as a float and is refused here, though its value is
            // whole.
            if (!value.is_number_integer()) return false;
            if (value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX) return false;
            out = value.get<int32_t>();
            return true;
        case ArgKind::Float:
            if (!value.is_number()) return false;
            out = value.get<float>();
            return true;
        case ArgKind::Text:
            if (!value.is_string()) return false;
            out = value.get<std::string>();
            return true;
    }
    return false;
}

bool parse_op_arg(ArgKind kind, std::string_view text, OpArg& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return text.empty();
        case ArgKind::Int: {
            int32_t v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            // from_chars stops at the first character it cannot use, so "12x" yields 12 with end
            // short of last and is refused; 2147483648 is refused through ec.
            if (ec != std::errc{} || end != last || text.empty()) return false;
            out = v;
            return true;
        }
        case ArgKind::Float: {
            float v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            if (ec != std::errc{} || end != last || text.empty()) return false;
            out = v;
            return true;
        }
        case ArgKind::Text:
            out = std::string(text);
            return true;
    }
    return false;
}

nlohmann::json op_arg_json(const OpArg& arg) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            // The empty argument becomes null, the one JSON value that ArgKind::None reads back.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) return nullptr;
            else return v;
        },
        arg);
}

}  // namespace tharvos
