#pragma once
#include <cstdint>
#include <string>

#include "engine/core/asset_catalog.hpp"
#include "engine/core/field_codec.hpp"

namespace tharvos {

// One daily reward: what is given and how much. Written in scenes as
//     {"unit": "coins", "reward": 200, "sprite": "ui/coins"}
struct Reward {
    std::string unit;    // shown after the amount, or alone for an amount of 0 or less
    int32_t reward = 0;  // coins added to "cash" when claimed
    SpriteRef sprite;
};

template <>
struct FieldCodec<Reward> {
    static std::string assign(Reward& out, const nlohmann::json& v, const SceneRefs& refs);
};

}  // namespace tharvos
