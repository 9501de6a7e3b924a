// Scenes built from shared parts: an include brings a part's object (or a whole scene), and the
// including file changes it. Errors name the file they are in, the place, and the includes
// that led there. An assets folder may fall back to a base folder for what it lacks.
#include <filesystem>
#include <fstream>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/registry.hpp"
#include "engine/scene/asset_folders.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

// Writes small sets of scene and part files into a temporary game, loads one scene, and checks
// either the resulting objects or the error text. The first suite covers includes that must fail,
// and the tests after it cover what an include may change: a part's root, objects deeper in it, or
// a whole scene. The last group puts one assets folder on top of another and follows which of the
// two each file comes from. Part is the component the files carry, and its count shows which file
// had the last word on an object.
class Part : public Behaviour {
public:
    int32_t count = 0;
    // A part may name an object it does not contain; the name is then looked up in the scene that
    // includes it, and it is an error if that scene has none.
    Object* target = nullptr;
};
THARVOS_BEHAVIOUR(Part) { type.field("count", &Part::count).field("target", &Part::target); }

using Files = std::vector<std::pair<const char*, const char*>>;  // scene name -> text

// One failing load: the files to write and the fragments its error must contain. A scene name may
// hold a folder, so "parts/panel" is included as "parts/panel.json".
struct BrokenInclude {
    const char* what;
    Files files;  // "Bad" is loaded
    std::vector<const char*> error_mentions;
};

using testing::PrintTo;

// Shaped for the override cases: the two children named Label make that path ambiguous, and only
// Title has a Part, so setting Part.count on the root must fail.
const char* const kPanel = R"({"name": "Panel", "children": [
    {"name": "Title", "components": [{"type": "Part", "count": 2}]},
    {"name": "Label"}, {"name": "Label"}]})";

class IncludeErrors : public ::testing::TestWithParam<BrokenInclude> {};

// Files are written before the load, in any order, since includes are followed only when Bad is
// loaded.
TEST_P(IncludeErrors, NameThePartThePlaceAndTheIncludingFile) {
    testing::TempGame game;
    for (const auto& [name, text] : GetParam().files) game.write_scene(name, text);
    const std::string error = game.load("Bad");
    // Shows a load that wrongly succeeded as one plain failure instead of one for each missing
    // fragment.
    ASSERT_FALSE(error.empty());
    for (const char* mention : GetParam().error_mentions) EXPECT_NE(error.find(mention), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// An error names the innermost file first and then each include that led to it, every file using
// its own view of the path. For the error two includes down, that is "Inner" in inner.json, then
// "Outer/Inner" in outer.json, then "Copy" in Bad.json, where the template was renamed. Include
// paths start at the scenes folder, not at the including file: parts/a.json writes "parts/b.json".
// A loop is reported in the file that closes it, so a including b including a is blamed on b.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeErrors,
    ::testing::Values(
        BrokenInclude{"missing part",
                      {{"Bad", R"({"objects": [{"name": "Root", "children": [{"include": "parts/nope.json"}]}]})"}},
                      {"Bad.json: object \"Root\": include \"parts/nope.json\": no such file"}},
        BrokenInclude{"error inside a part",
                      {{"parts/panel", R"({"name": "Panel", "children": [{"name": "Title", "components": [{"type": "Nope"}]}]})"},
                       {"Bad", R"({"objects": [{"include": "parts/panel.json"}]})"}},
                      {"parts/panel.json: object \"Panel/Title\": unknown component type \"Nope\"",
                       "(included from ", "Bad.json at object \"Panel\")"}},
        BrokenInclude{"reference from a part that the scene cannot meet",
                      {{"parts/panel", R"({"name": "Panel", "components": [{"type": "Part", "target": "GameManager"}]})"},
                       {"Bad", R"({"objects": [{"name": "Menu", "children": [{"include": "parts/panel.json"}]}]})"}},
                      {"parts/panel.json: object \"Panel\": field \"target\"", "\"GameManager\", which does not exist",
                       "Bad.json at object \"Menu/Panel\""}},
        BrokenInclude{"error two includes down",
                      {{"parts/inner", R"({"name": "Inner", "tag": 5})"},
                       {"parts/outer", R"({"name": "Outer", "children": [{"include": "parts/inner.json"}]})"},
                       {"Bad", R"({"templates": [{"include": "parts/outer.json", "name": "Copy"}], "objects": []})"}},
                      {"parts/inner.json: template \"Inner\": \"tag\" must be a text",
                       "parts/outer.json at template \"Outer/Inner\"", "Bad.json at template \"Copy\""}},
        BrokenInclude{"malformed part",
                      {{"parts/broken", "{\n  \"name\": "}, {"Bad", R"({"objects": [{"include": "parts/broken.json"}]})"}},
                      {"parts/broken.json: line 2", "malformed JSON", "(included from ", "Bad.json"}},
        BrokenInclude{"parts that include each other",
                      {{"parts/a", R"({"include": "parts/b.json"})"}, {"parts/b", R"({"include": "parts/a.json"})"},
                       {"Bad", R"({"objects": [{"include": "parts/a.json"}]})"}},
                      {"parts/b.json", "include \"parts/a.json\" goes round in a loop", "a.json -> "}},
        BrokenInclude{"scenes that include each other",
                      {{"Other", R"({"include": "Bad.json"})"}, {"Bad", R"({"include": "Other.json"})"}},
                      {"Other.json", "goes round in a loop"}},
        BrokenInclude{"a part that includes itself",
                      {{"parts/a", R"({"include": "parts/a.json"})"}, {"Bad", R"({"objects": [{"include": "parts/a.json"}]})"}},
                      {"parts/a.json", "names this file itself"}},
        BrokenInclude{"a path out of the scenes folder",
                      {{"Bad", R"({"objects": [{"include": "../secrets.json"}]})"}}, {"inside the scenes folder"}},
        BrokenInclude{"a scene where a part belongs",
                      {{"parts/scene", R"({"objects": []})"}, {"Bad", R"({"objects": [{"include": "parts/scene.json"}]})"}},
                      {"parts/scene.json", "must hold one object"}},
        BrokenInclude{"an override with nothing included", {{"Bad", R"({"override": {}, "objects": []})"}},
                      {"there is no \"include\""}},
        BrokenInclude{"an override of an object the part lacks",
                      {{"parts/panel", kPanel},
                       {"Bad", R"({"objects": [{"include": "parts/panel.json", "override": {"Nope/Deeper": {"active": false}}}]})"}},
                      {"Bad.json: object \"Panel\", override \"Nope/Deeper\": there is no object \"Nope\""}},
        BrokenInclude{"an override of two objects of one name",
                      {{"parts/panel", kPanel},
                       {"Bad", R"({"objects": [{"include": "parts/panel.json", "override": {"Label": {"active": false}}}]})"}},
                      {"override \"Label\"", "names 2 objects"}},
        BrokenInclude{"a set on a component the object lacks",
                      {{"parts/panel", kPanel},
                       {"Bad", R"({"objects": [{"include": "parts/panel.json", "set": {"Part.count": 3}}]})"}},
                      {"Bad.json: object \"Panel\": set \"Part.count\": the object has no Part"}},
        BrokenInclude{"a set of a field the type lacks",
                      {{"parts/panel", kPanel},
                       {"Bad", R"({"objects": [{"include": "parts/panel.json", "override": {"Title": {"set": {"Part.size": 3}}}}]})"}},
                      {"override \"Title\"", "Part has no field \"size\""}},
        BrokenInclude{"a wrong value set by an override",
                      {{"parts/panel", kPanel},
                       {"Bad", R"({"objects": [{"include": "parts/panel.json", "override": {"Title": {"set": {"Part.count": "x"}}}}]})"}},
                      {"Bad.json: object \"Panel\", override \"Title\": field \"count\" of Part must be a whole number"}},
        BrokenInclude{"a change inside a removed object",
                      {{"parts/panel", R"({"name": "Panel", "children": [{"name": "Title", "children": [{"name": "Inner"}]}]})"},
                       {"Bad", R"({"objects": [{"include": "parts/panel.json",
                                   "override": {"Title": {"remove": true}, "Title/Inner": {"active": false}}}]})"}},
                      {"override \"Title/Inner\"", "lies inside \"Title\""}}),
    [](const ::testing::TestParamInfo<BrokenInclude>& info) {
        std::string name = info.param.what;
        // Spaces and punctuation become underscores because GoogleTest refuses them in test names;
        // the results must still differ from case to case.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Keeps the children's order, so comparing the list also checks where replaced and added objects
// end up.
std::vector<std::string> child_names(const Object& o) {
    std::vector<std::string> names;
    for (const Object* child : o.children()) names.push_back(child->name());
    return names;
}

// Gives -1 for a missing object or one without a Part, so neither can pass for a real count, not
// even the default 0.
int32_t count_of(const Object* o) { return o && o->get<Part>() ? o->get<Part>()->count : -1; }

TEST(Includes, ChangeTheirRootAndOverrideByPathLeavingThePartAsItIs) {
    testing::TempGame game;
    // Counts 1, 2 and 3 sit at the root, a child and a grandchild; the menu changes them to 10, 20
    // and 30, so each value tells which object it reached.
    game.write_scene("parts/panel", R"({"name": "Panel", "tag": "UI", "components": [{"type": "Part", "count": 1}],
        "children": [
          {"name": "Title", "components": [{"type": "Part", "count": 2}]},
          {"name": "Old"},
          {"name": "Button", "children": [{"name": "Label", "components": [{"type": "Part", "count": 3}]}]},
          {"name": "Gone"},
          {"name": "Spare"},
          {"name": "Last"}]})");
    // Override paths use the names in the part, not the new ones: the title is addressed as
    // "Title" although the same entry renames it to Heading. Two neighbours are removed ahead of
    // "Last", which must still be found afterwards. The replacement for "Old" refers to "Target",
    // which exists in this scene and not in the part.
    game.write_scene("Menu", R"({"objects": [
        {"name": "Target"},
        {"include": "parts/panel.json", "name": "Menu", "active": false, "position": [1, 2, 3],
         "set": {"Part.count": 10}, "add_children": [{"name": "Extra"}],
         "override": {
           "Title": {"name": "Heading", "set": {"Part.count": 20}},
           "Old": {"replace": {"name": "New", "components": [{"type": "Part", "target": "Target"}]}},
           "Button/Label": {"active": false, "set": {"Part.count": 30}},
           "Gone": {"remove": true},
           "Spare": {"remove": true},
           "Last": {"tag": "end"}}},
        {"include": "parts/panel.json"}]})");
    ASSERT_EQ(game.load("Menu"), "");
    const World& world = game.engine().world();

    const Object* menu = world.find("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->active());
    // The include does not mention the tag, so the part's own value must come through.
    EXPECT_EQ(menu->tag(), "UI");
    EXPECT_EQ(menu->local_position(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(count_of(menu), 10);
    // Six children, less Gone and Spare, plus Extra make five. New stands where Old was, and the
    // added child comes last.
    ASSERT_EQ(child_names(*menu), (std::vector<std::string>{"Heading", "New", "Button", "Last", "Extra"}));
    EXPECT_EQ(count_of(world.find("Menu/Heading")), 20);
    // Compares the objects themselves: the reference must lead to this scene's Target.
    EXPECT_EQ(world.find("Menu/New")->get<Part>()->target, world.find("Target"));
    EXPECT_EQ(count_of(world.find("Menu/Button/Label")), 30);
    EXPECT_FALSE(world.find("Menu/Button/Label")->active());
    EXPECT_EQ(world.find("Menu/Last")->tag(), "end");

    // The second include of the same part is the part as written.
    const Object* panel = world.find("Panel");
    ASSERT_NE(panel, nullptr);
    // Had the first include altered shared data, its renames and removals would show up here, and
    // Title would count 20 instead of 2.
    ASSERT_EQ(child_names(*panel), (std::vector<std::string>{"Title", "Old", "Button", "Gone", "Spare", "Last"}));
    EXPECT_EQ(count_of(world.find("Panel/Title")), 2);
    EXPECT_TRUE(world.find("Panel/Button/Label")->active());
}

TEST(Includes, SceneStartsFromAnotherAndReplacesWhatItNamesAgain) {
    testing::TempGame game;
    // B/C has a Part without a count, so it starts from the default 0, and Rock and Day are there
    // to come through unmentioned.
    game.write_scene("Base", R"({
        "render": {"fog": true, "sky": "Day"},
        "materials": {"Day": {"zenith": "#102030"}, "Night": {"zenith": "#000000"}},
        "templates": [{"name": "Enemy", "components": [{"type": "Part", "count": 1}]}, {"name": "Rock"}],
        "objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C", "components": [{"type": "Part"}]}]}]})");
    // Names again only part of what the base holds: one render setting, one material and one
    // template. The override reaches into the base's objects, while the "objects" list adds to
    // them.
    game.write_scene("Derived", R"({
        "include": "Base.json",
        "render": {"fog": false},
        "materials": {"Night": {"zenith": "#FFFFFF"}},
        "templates": [{"name": "Enemy", "components": [{"type": "Part", "count": 5}]}],
        "override": {"A": {"remove": true}, "B/C": {"set": {"Part.count": 7}}},
        "objects": [{"name": "D"}]})");
    ASSERT_EQ(game.load("Derived"), "");
    Engine& engine = game.engine();

    std::vector<std::string> roots;
    // The world's list holds children as well, so C would appear here without the parent check.
    for (const Object* o : engine.world().objects())
        if (!o->parent()) roots.push_back(o->name());
    // A is removed and B stays, followed by the object this scene adds.
    EXPECT_EQ(roots, (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(count_of(engine.world().find("B/C")), 7);
    EXPECT_FALSE(engine.render().fog);
    ASSERT_NE(engine.render().sky, nullptr);
    // The render settings are merged key by key: changing the fog must not lose the base's sky.
    EXPECT_EQ(engine.render().sky->name, "Day");
    // The fourth 255 is alpha, which is full when the colour text gives only six digits.
    EXPECT_EQ(engine.active_scene()->material("Night")->zenith.to_json_bytes(), nlohmann::json({255, 255, 255, 255}));
    ASSERT_NE(engine.active_scene()->prefab("Rock"), nullptr);
    // Templates put nothing in the world by themselves, so a copy is made to see which definition
    // won: 5 from this scene, not 1 from the base.
    const Object* enemy = engine.instantiate(*engine.active_scene()->prefab("Enemy"), Vec3{0.0f}, Quat{1, 0, 0, 0});
    EXPECT_EQ(count_of(enemy), 5);
}

// ---- assets folders that fall back to a base folder ----

void write_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // game reads it.
    std::ofstream(file) << text;
}

TEST(AssetFolders, OverlayHoldsOnlyWhatDiffersAndTakesTheRestFromItsBase) {
    testing::TempDir dir;
    // The overlay lies two folders deep, which is why its way to the base is "../../shipped": the
    // path is taken from the overlay folder, not from the working directory.
    const auto base = dir.path() / "shipped", overlay = dir.path() / "tests" / "variant";
    write_file(base / "scenes/Menu.json", R"({"objects": [{"name": "ShippedMenu"}]})");
    // Its include is looked up from the overlay first even though this file lies in the base, so
    // hud.json can be swapped without copying the map.
    write_file(base / "scenes/Map.json", R"({"objects": [{"name": "Map"}, {"include": "parts/hud.json"}]})");
    write_file(base / "scenes/parts/hud.json", R"({"name": "Hud", "tag": "shipped"})");
    write_file(base / "manifest.json", R"({"sprites": ["ui/badge"]})");
    // The line break is not part of the folder's name.
    write_file(overlay / kBaseFolderFile, "../../shipped\n");
    // Including its own name means the base's file of that name here. Without a base to turn to,
    // the same text is the error "names this file itself" tested above.
    write_file(overlay / "scenes/Map.json", R"({"include": "Map.json", "override": {"Map": {"tag": "variant"}}})");
    write_file(overlay / "scenes/parts/hud.json",
               R"({"name": "Hud", "tag": "variant", "components": [{"type": "Image", "sprite": "ui/badge"}]})");

    // Made only after the files are written, so the folder is complete when the game is given it.
    testing::TempGame game(overlay.string());
    ASSERT_EQ(game.load("Menu"), "");
    // The overlay has no Menu.json, so this object can only come from the base.
    EXPECT_NE(game.engine().world().find("ShippedMenu"), nullptr);
    ASSERT_EQ(game.load("Map"), "");
    EXPECT_EQ(game.engine().world().find("Map")->tag(), "variant");  // the overlay's map on the shipped one
    EXPECT_EQ(game.engine().world().find("Hud")->tag(), "variant");  // the shipped map takes the overlay's part,
                                                                      // whose sprite the shipped manifest offers
}

// A set of folders whose base_folder files lead nowhere useful; the game is always opened on the
// one called "top".
struct BrokenFallback {
    const char* what;
    Files base_files;  // folder name -> first line of its base_folder file
    std::vector<const char*> error_mentions;
};

class FallbackErrors : public ::testing::TestWithParam<BrokenFallback> {};

TEST_P(FallbackErrors, AreOneLineNamingTheBaseFolderFile) {
    testing::TempDir dir;
    for (const auto& [folder, line] : GetParam().base_files) {
        // Each folder gets a scenes folder, which leaves the base_folder line as the only thing
        // meant to be wrong with it.
        std::filesystem::create_directories(dir.path() / folder / "scenes");
        write_file(dir.path() / folder / kBaseFolderFile, line);
    }
    testing::TempGame game((dir.path() / "top").string());
    // No scene called Any is written, yet the error must be about the fallback and not about the
    // missing scene.
    const std::string error = game.load("Any");
    for (const char* mention : GetParam().error_mentions) EXPECT_NE(error.find(mention), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// In the loop, top leads to other and other back to top, so the message names other/base_folder,
// where the circle closes. The case names are used as test names unchanged, so they must stay
// single words of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FallbackErrors,
                         ::testing::Values(BrokenFallback{"missing", {{"top", "../nowhere"}},
                                                          {"top/base_folder: names \"../nowhere\", which is not a folder"}},
                                           BrokenFallback{"empty", {{"top", ""}}, {"top/base_folder: names no folder"}},
                                           BrokenFallback{"loop", {{"top", "../other"}, {"other", "../top"}},
                                                          {"other/base_folder", "falls back to this folder again"}}),
                         [](const ::testing::TestParamInfo<BrokenFallback>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tharvos
