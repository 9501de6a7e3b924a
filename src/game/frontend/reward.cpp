/*
 * Reads a Reward from a JSON object, returning an empty string on success and an error text
 * otherwise.
 */
#include "game/frontend/reward.hpp"

#include <type_traits>

#include <fmt/format.h>

namespace tharvos {

std::string FieldCodec<Reward>::assign(Reward& out, const nlohmann::json& v, const SceneRefs& refs) {
    if (!v.is_object()) return "must be an object with \"unit\", \"reward\" and \"sprite\", not " + describe_json(v);
    for (const auto& [key, value] : v.items())
        if (key != "unit" && key != "reward" && key != "sprite") return "has an unknown key \"" + key + "\"";
    // Filled aside, so a failed read leaves out untouched.
    Reward reward;
    const auto member = [&](const char* key, auto& field) -> std::string {
        // A missing key is no error: the member keeps its default.
        if (!v.contains(key)) return {};
        auto error = FieldCodec<std::remove_cvref_t<decltype(field)>>::assign(field, v[key], refs);
        return error.empty() ? error : fmt::format("\"{}\" {}", key, error);
    };
    // All three are read first; the earliest error in this order is returned.
    for (auto error : {member("unit", reward.unit), member("reward", reward.reward), member("sprite", reward.sprite)})
        if (!error.empty()) return error;
    out = std::move(reward);
    return {};
}

}  // namespace tharvos
