// A broken scene file stops its load with one line naming the file and the place, and the scene
// that was running goes on. The same holds for what only shows when objects are built: field
// values, references, templates, and what an object kept across loads may reference.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "engine/scene/scene_desc.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

// Loads deliberately broken scene JSON and checks both the error text and that the scene loaded
// before it survives. Each case is a row of data: its text is written as "Bad", a sound "Good"
// scene is loaded first, and one shared test body makes the checks. Holder supplies the kinds of
// field the cases get wrong (number, object reference, list, template, material) and an operation
// for button bindings. A last test shows the allowed side: a kept object that refers only into its
// own subtree still works after the next scene is loaded.
class Holder : public Behaviour {
public:
    int32_t count = 0;
    // Scenes write this as a path of names starting at a root object, such as "Music/Speaker" even
    // from within Music.
    Object* target = nullptr;
    // Entries are counted from zero in errors: with ["P", "Q"] and only P in the scene, the
    // message must say "entry 1".
    std::vector<Object*> points;
    const Prefab* copy_of = nullptr;
    const Material* sky = nullptr;
    // Gives the button cases a real operation to name, so that the null target or the kept object
    // is the only thing wrong in them.
    void Ping() {}
};
// These texts are the keys the scenes below use. "size" is not among them, which is what makes it
// the unknown field.
THARVOS_BEHAVIOUR(Holder) {
    type.field("count", &Holder::count)
        .field("target", &Holder::target)
        .field("points", &Holder::points)
        .field("copy_of", &Holder::copy_of)
        .field("sky", &Holder::sky)
        .op("Ping", &Holder::Ping);
}

// What stands at the path of the Bad scene: a file holding the case's text, nothing at all, or a
// folder bearing the file's name.
enum class Written { Text, Nothing, Folder };

struct BrokenScene {
    // Also becomes the test's name, so two cases must differ in more than punctuation.
    const char* what;
    std::string json;
    // Fragments that must each occur somewhere in the error; their order is not checked.
    std::vector<const char*> error_mentions;
    Written written = Written::Text;
};

// Each level adds one object and one array to the JSON nesting, so depth 1 gives {"objects":
// [{"name": "L", "children": []}]}. The 3000 case must fail with a line and column, while the one
// just past kMaxObjectDepth must fail with an object path, L/L/L.
std::string children_nested(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "L", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Nests plain arrays inside a field's value instead of objects: depth 2 gives "points": [[]]. The
// brackets balance, so depth is the only thing wrong with the JSON text.
std::string value_nested(int depth) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Holder", "points": )" + std::string(depth, '[') +
           std::string(depth, ']') + "}]}]}";
}

using testing::PrintTo;

class SceneFileErrors : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(SceneFileErrors, NameFileAndPlaceAndKeepTheRunningScene) {
    testing::TempGame game;
    game.write_scene("Good", R"({"objects": [{"name": "Keep", "components": [{"type": "Holder", "count": 1}]}]})");
    if (GetParam().written == Written::Text) game.write_scene("Bad", GetParam().json);
    // create_directory makes only the last folder of the path, so assets/scenes must already exist
    // by now.
    if (GetParam().written == Written::Folder) std::filesystem::create_directory(game.dir() / "assets/scenes/Bad.json");
    // Stops the case here on failure: without a running scene, the later checks that it was kept
    // would mean nothing.
    ASSERT_EQ(game.engine().load_now("Good"), "");

    const std::string error = game.engine().load_now("Bad");
    // Also fails when the load wrongly succeeds, since an empty error contains no file name.
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    for (const char* mention : GetParam().error_mentions) EXPECT_NE(error.find(mention), std::string::npos) << error;
    // Holds for scene text that spans several lines too, so an error may not quote such text with
    // its line breaks.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The name and the world are checked separately, because a load that failed halfway could have
    // changed one and not the other.
    EXPECT_EQ(game.engine().scene_name(), "Good");
    EXPECT_NE(game.engine().world().find("Keep"), nullptr);
    game.frames(2);  // still playable
}

// Positions count from 1. In the 1e400 case the second line starts with two spaces and the brace
// is column 3, which puts the number at column 30. That value is beyond a double's range of about
// 1.8e308, and -2e-400 is too close to zero to be held as anything but zero; both must be refused,
// not rounded. The kept-object cases go through a field, a button binding, a template and a
// material, since each is a separate way to point at something that leaves with the scene.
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
        BrokenScene{"null binding target",
                    R"({"objects": [{"name": "H", "components": [{"type": "Holder"}]},
                                    {"name": "B", "components": [{"type": "Button",
                                      "onClick": [{"target": null, "call": "Holder.Ping"}]}]}]})",
                    {"\"B\"", "onClick", "target", "null"}},
        BrokenScene{"unknown object key", R"({"objects": [{"name": "A", "colour": 3}]})", {"colour"}},
        BrokenScene{"children nested 3000 deep", children_nested(3000), {"line 1, column", "nested more than"}},
        BrokenScene{"a value nested 100000 deep", value_nested(100000), {"line 1, column", "nested more than"}},
        BrokenScene{"objects nested past the limit", children_nested(kMaxObjectDepth + 2),
                    {"objects nested more than", "L/L/L"}},
        BrokenScene{"a number too big for a double",
                    "{\"objects\": [\n  {\"name\": \"A\", \"position\": [1e400, 0, 0]}]}", {"line 2, column 30", "1e400"}},
        BrokenScene{"a number too small for a double",
                    R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": -2e-400}]}]})",
                    {"line 1", "-2e-400"}},
        BrokenScene{"a bad field value in a template",
                    R"({"templates": [{"name": "T", "children": [{"name": "Arm", "components": [{"type": "Holder", "count": "x"}]}]}],
                        "objects": []})",
                    {"template \"T/Arm\"", "count"}},
        BrokenScene{"a reference out of a template",
                    R"({"templates": [{"name": "T", "components": [{"type": "Holder", "target": "Outside"}]}],
                        "objects": [{"name": "Outside"}]})",
                    {"template \"T\"", "target", "Outside", "does not exist"}},
        BrokenScene{"a kept object reaching into its scene",
                    R"({"objects": [{"name": "Canvas"},
                                    {"name": "Music", "keep": true, "children": [{"name": "Player",
                                      "components": [{"type": "Holder", "target": "Canvas"}]}]}]})",
                    {"object \"Music/Player\"", "target", "\"Canvas\"", "kept object \"Music\""}},
        BrokenScene{"a kept object's button bound into its scene",
                    R"({"objects": [{"name": "H", "components": [{"type": "Holder"}]},
                                    {"name": "K", "keep": true, "components": [{"type": "Button",
                                      "onClick": [{"target": "H", "call": "Holder.Ping"}]}]}]})",
                    {"object \"K\"", "onClick", "kept object \"K\""}},
        BrokenScene{"a kept object naming a template",
                    R"({"templates": [{"name": "T"}],
                        "objects": [{"name": "K", "keep": true, "components": [{"type": "Holder", "copy_of": "T"}]}]})",
                    {"object \"K\"", "copy_of", "kept object \"K\""}},
        BrokenScene{"a kept object naming a material",
                    R"({"materials": {"Sky": {}},
                        "objects": [{"name": "K", "keep": true, "components": [{"type": "Holder", "sky": "Sky"}]}]})",
                    {"object \"K\"", "sky", "kept object \"K\""}},
        BrokenScene{"keep on a child", R"({"objects": [{"name": "A", "children": [{"name": "B", "keep": true}]}]})",
                    {"object \"A/B\"", "keep"}},
        BrokenScene{"the scene is a folder", "", {"is a folder"}, Written::Folder},
        BrokenScene{"missing file", "", {"cannot open"}, Written::Nothing}),
    [](const ::testing::TestParamInfo<BrokenScene>& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores here, so "a kept object's
        // button" turns into a_kept_object_s_button. The cast matters because isalnum is undefined
        // for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The rule above is what makes a kept object safe: what it references goes with it.
TEST(KeptObjects, ReferenceTheirOwnSubtreeAcrossLoads) {
    testing::TempGame game;
    game.write_scene("First", R"({"objects": [
        {"name": "Music", "keep": true, "components": [{"type": "Holder", "target": "Music/Speaker"}],
         "children": [{"name": "Speaker", "components": [{"type": "Holder", "count": 7}]}]},
        {"name": "Level"}]})");
    // Has no Music of its own, so the one found after this load can only be the object kept from
    // First.
    game.write_scene("Second", R"({"objects": [{"name": "Level"}]})");
    ASSERT_EQ(game.load("First"), "");
    ASSERT_EQ(game.load("Second"), "");
    game.frames(1);

    const Object* music = game.engine().world().find("Music");
    ASSERT_NE(music, nullptr);
    // Read through the kept component rather than by looking up the path, because the stored
    // pointer is what has to outlive the load.
    const Object* speaker = music->get<Holder>()->target;
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->path(), "Music/Speaker");
    // 7 comes from First's text; a Holder built afresh would have 0.
    EXPECT_EQ(speaker->get<Holder>()->count, 7);
}

}  // namespace
}  // namespace tharvos
