// A broken scene file stops its load with one line naming the file, the object and the field,
// and the scene that was running goes on.
#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

class Holder : public Behaviour {
public:
    int32_t count = 0;
    Object* target = nullptr;
    std::vector<Object*> points;
};
THARVOS_BEHAVIOUR(Holder) {
    type.field("count", &Holder::count).field("target", &Holder::target).field("points", &Holder::points);
}

struct BrokenScene {
    const char* what;
    const char* json;
    std::vector<const char*> error_mentions;
};

using testing::PrintTo;

class SceneFileErrors : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(SceneFileErrors, NameFileAndPlaceAndKeepTheRunningScene) {
    testing::TempGame game;
    game.write_scene("Good", R"({"objects": [{"name": "Keep", "components": [{"type": "Holder", "count": 1}]}]})");
    if (GetParam().json) game.write_scene("Bad", GetParam().json);
    ASSERT_EQ(game.engine().load_now("Good"), "");

    const std::string error = game.engine().load_now("Bad");
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    for (const char* mention : GetParam().error_mentions) EXPECT_NE(error.find(mention), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(game.engine().scene_name(), "Good");
    EXPECT_NE(game.engine().world().find("Keep"), nullptr);
    game.frames(2);  // still playable
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BrokenScene{"malformed", R"({"objects": [ {"name": "A", )", {"line 1"}},
        BrokenScene{"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", {"\"A\"", "Nope"}},
        BrokenScene{"unknown field",
                    R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Holder", "size": 3}]}]}]})",
                    {"A/B", "size"}},
        BrokenScene{"unresolved reference",
                    R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "Missing/Thing"}]}]})",
                    {"\"A\"", "target", "Missing/Thing"}},
        BrokenScene{"unresolved array entry",
                    R"({"objects": [{"name": "P"}, {"name": "A", "components": [{"type": "Holder", "points": ["P", "Q"]}]}]})",
                    {"points", "entry 1"}},
        BrokenScene{"wrong value type",
                    R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "three"}]}]})",
                    {"count", "whole number"}},
        BrokenScene{"unknown operation in a button binding",
                    R"({"objects": [{"name": "H", "components": [{"type": "Holder"}]},
                                    {"name": "B", "components": [{"type": "Button",
                                      "onClick": [{"target": "H", "call": "Holder.Explode"}]}]}]})",
                    {"\"B\"", "onClick", "Holder.Explode"}},
        BrokenScene{"binding to an object without that behaviour",
                    R"({"objects": [{"name": "H"}, {"name": "B", "components": [{"type": "Button",
                                      "onClick": [{"target": "H", "call": "Button.Nope"}]}]}]})",
                    {"onClick"}},
        BrokenScene{"unknown object key", R"({"objects": [{"name": "A", "colour": 3}]})", {"colour"}},
        BrokenScene{"missing file", nullptr, {}}),
    [](const ::testing::TestParamInfo<BrokenScene>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
}  // namespace tharvos
