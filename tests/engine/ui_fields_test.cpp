// What scenes set on UI objects: a text's change counter and look, and asset references (a
// sprite, a font) checked against the assets' manifest at load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/asset_catalog.hpp"
#include "engine/engine.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

struct TextStep {
    const char* what;
    std::function<void(Text&)> change;
    // Whether the step must raise the revision, by exactly one, or leave it as it was.
    bool redraws;
};

// The steps run in this order on one Text, so each "same" step leans on what came before it. The
// repeated text needs the step above it, while the same colour, alignment and size match the
// values a new Text starts with: white, centred and 32. Moving a step can turn a change into a
// repeat.
const TextStep kTextSteps[] = {
    {"a first text", [](Text& t) { t.set_text("LEVEL 1"); }, true},
    {"the same text again", [](Text& t) { t.set_text("LEVEL 1"); }, false},
    {"another text", [](Text& t) { t.set_text("LEVEL 2"); }, true},
    {"the same colour", [](Text& t) { t.set_color({1.0f, 1.0f, 1.0f, 1.0f}); }, false},
    {"another colour", [](Text& t) { t.set_color({1.0f, 0.0f, 0.0f, 1.0f}); }, true},
    {"the same alignment", [](Text& t) { t.set_align(TextAlign::Center); }, false},
    {"another alignment", [](Text& t) { t.set_align(TextAlign::Right); }, true},
    {"another vertical alignment", [](Text& t) { t.set_valign(TextVAlign::Top); }, true},
    {"another font", [](Text& t) { t.set_font({"ui/bold"}); }, true},
    {"the same size", [](Text& t) { t.set_font_size(32.0f); }, false},
    {"another size", [](Text& t) { t.set_font_size(20.0f); }, true},
};

TEST(Text, CountsOnlyChangesToWhatIsDrawn) {
    Text text;
    for (const TextStep& step : kTextSteps) {
        // Read anew for each step, so one wrong count does not make all the later steps fail too.
        const uint64_t before = text.revision();
        step.change(text);
        EXPECT_EQ(text.revision(), before + (step.redraws ? 1 : 0)) << step.what;
    }
    EXPECT_EQ(text.text(), "LEVEL 2");
    EXPECT_EQ(text.displayed(), "LEVEL 2");
}

TEST(Text, TheShaperTurnsTheTextAsSetIntoTheTextAsDisplayed) {
    // The shaper is static and so serves every Text. Reversing the string is a change that is easy
    // to see: "abc" must come out as "cba".
    Text::shaper = [](std::string_view set) { return std::string(set.rbegin(), set.rend()); };
    Text text;
    text.set_text("abc");
    // Cleared before the checks for two reasons. displayed() must still give "cba", which shows
    // that the shaped text was stored when it was set, and the tests that run later must not get
    // their texts reversed.
    Text::shaper = nullptr;
    EXPECT_EQ(text.text(), "abc");
    EXPECT_EQ(text.displayed(), "cba");
}

// A game on a throwaway assets folder with the given manifest (null: none).
struct AssetGame : testing::TempGame {
    explicit AssetGame(const char* manifest) {
        // The stream is a temporary and closes at the end of this statement, so the manifest is
        // fully written before anything reads it. With null no file is made, which is a different
        // case from an empty or damaged one.
        if (manifest) std::ofstream(dir() / "assets" / "manifest.json") << manifest;
    }
    std::string manifest_path() const { return (dir() / "assets" / "manifest.json").string(); }
    std::string scene_path() const { return (dir() / "assets" / "scenes" / "Hud.json").string(); }
    // Loads a scene holding one object "Canvas/Thing" with these components.
    std::string load_thing(const std::string& components) {
        // The string goes straight into the array, so it may hold several components separated by
        // commas. The names are fixed because the expected errors quote the path "Canvas/Thing".
        write_scene("Hud", R"({"objects": [{"name": "Canvas", "children": [{"name": "Thing", "components": [)" +
                               components + "]}]}]}");
        return load("Hud");
    }
};

// The two kinds are listed apart, so "ui/regular" is good as a font and refused as a sprite.
// "ui/bold" is left out on purpose, for the unknown font.
constexpr const char* kManifest = R"({"sprites": ["ui/button", "ui/panel"], "fonts": ["ui/regular"]})";

struct RefCase {
    const char* what;
    const char* manifest;
    const char* components;
    // MANIFEST in it stands for the manifest's full path, which is known only once the case has
    // its own temporary folder.
    const char* error;  // after "FILE: object \"Canvas/Thing\": "; "" when the scene loads
};

const RefCase kRefs[] = {
    {"an offered sprite", kManifest, R"({"type": "Image", "sprite": "ui/button"})", ""},
    {"no sprite: a plain rectangle", kManifest, R"({"type": "Image", "sprite": ""}, {"type": "Text", "font": null})",
     ""},
    {"an offered font", kManifest, R"({"type": "Text", "font": "ui/regular"})", ""},
    {"a misspelled sprite", kManifest, R"({"type": "Image", "sprite": "ui/buton"})",
     "field \"sprite\" of Image names sprite \"ui/buton\", which MANIFEST does not offer"},
    {"a font named as a sprite", kManifest, R"({"type": "Image", "sprite": "ui/regular"})",
     "field \"sprite\" of Image names sprite \"ui/regular\", which MANIFEST does not offer"},
    {"an unknown font", kManifest, R"({"type": "Text", "text": "Hi", "font": "ui/bold"})",
     "field \"font\" of Text names font \"ui/bold\", which MANIFEST does not offer"},
    {"a sprite that is not a name", kManifest, R"({"type": "Image", "sprite": 5})",
     "field \"sprite\" of Image must be a sprite name, not 5"},
    {"no manifest offers nothing", nullptr, R"({"type": "Image", "sprite": "ui/button"})",
     "field \"sprite\" of Image names sprite \"ui/button\", which MANIFEST does not offer"},
    {"a damaged manifest offers nothing", R"({"sprites": ["ui/button")", R"({"type": "Image", "sprite": "ui/button"})",
     "field \"sprite\" of Image names sprite \"ui/button\", which MANIFEST does not offer"},
    {"an alignment by name", kManifest, R"({"type": "Text", "align": "left", "valign": "bottom"})", ""},
    {"an unknown alignment", kManifest, R"({"type": "Text", "align": "middle"})",
     "field \"align\" of Text must be one of \"left\", \"center\", \"right\", not \"middle\""},
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first match is replaced, and a text without one comes back unchanged. The errors
    // about alignments or a sprite of 5 rely on that, as they name no manifest.
    if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(AssetRefs, UnknownAssetsStopTheLoadNamingTheFileTheObjectAndTheField) {
    for (const RefCase& c : kRefs) {
        SCOPED_TRACE(c.what);
        // A new game for each case, since each has its own manifest and the last check needs an
        // engine that has loaded no scene yet.
        AssetGame game(c.manifest);
        const std::string error = game.load_thing(c.components);
        if (!*c.error) {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_EQ(error, game.scene_path() + ": object \"Canvas/Thing\": " +
                             replaced(c.error, "MANIFEST", game.manifest_path()));
        // A refused scene must not become the current one, not even by name.
        EXPECT_EQ(game.engine().scene_name(), "");
    }
}

TEST(AssetRefs, SceneFieldsReachTheTextAndTheImage) {
    AssetGame game(kManifest);
    // The alignments differ from those of a new Text, and raycast is switched off, so a field that
    // was dropped on the way would show up in the checks below.
    ASSERT_EQ(game.load_thing(R"({"type": "Image", "sprite": "ui/panel", "raycast": false},
        {"type": "Text", "text": "LEVEL 3", "font": "ui/regular", "align": "right", "valign": "top"})"),
              "");
    const Object& thing = *game.engine().world().find("Canvas/Thing");
    EXPECT_EQ(thing.get<Image>()->sprite, SpriteRef{"ui/panel"});
    EXPECT_FALSE(thing.get<Image>()->raycast);
    const Text& text = *thing.get<Text>();
    EXPECT_EQ(text.text(), "LEVEL 3");
    EXPECT_EQ(text.displayed(), "LEVEL 3");  // set through the same setter as the game's
    EXPECT_EQ(text.font(), FontRef{"ui/regular"});
    EXPECT_EQ(text.align(), TextAlign::Right);
    EXPECT_EQ(text.valign(), TextVAlign::Top);
}

struct ManifestCase {
    const char* text;
    const char* error;  // after "MANIFEST: "
};

// Each row breaks one rule, from the syntax down to a single name. In the last, "ui/a" is a good
// name ahead of the bad one, yet it must not be offered either: one fault drops the whole
// manifest.
const ManifestCase kManifests[] = {
    {R"({"sprites": ["ui/a"],)", "malformed JSON"},
    {R"(["ui/a"])", "must hold one JSON object"},
    {R"({"sounds": ["hit"]})", "unknown key \"sounds\""},
    {R"({"sprites": "ui/a"})", "\"sprites\" must be an array of names"},
    {R"({"fonts": ["ui/a", ""]})", "\"fonts\" must hold names, not \"\""},
};

TEST(AssetCatalog, ADamagedManifestOffersNothingAndSaysWhereItIsWrong) {
    for (const ManifestCase& c : kManifests) {
        SCOPED_TRACE(c.text);
        AssetGame game(c.text);
        // A catalog apart from the engine's own, reading the same folder, so its message can be
        // compared with what the engine logs.
        AssetCatalog catalog;
        const std::string dir = (game.dir() / "assets").string();
        EXPECT_EQ(catalog.load(dir), game.manifest_path() + ": " + c.error + "; no sprite or font is offered");
        EXPECT_FALSE(catalog.offers(AssetKind::Sprite, "ui/a"));
        EXPECT_FALSE(catalog.offers(AssetKind::Font, "ui/a"));
        // The engine says so in its log, once, at start.
        const auto log = game.engine().log().tail(Log::kKeptLines);
        // Loading again gives the same line, which serves as the text to look for. Whole lines are
        // compared, so the engine must have logged exactly this message, and one time only.
        EXPECT_EQ(std::count(log.begin(), log.end(), catalog.load(dir)), 1);
    }
}

}  // namespace

}  // namespace tharvos
