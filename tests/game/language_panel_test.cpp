// The language panel: its first showing, choosing a tile, the look rebuilt from the stored
// keys at the next start, and stored numbers that are no tile's. Fixed Arabic texts too.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/controls/select_language.hpp"
#include "game/state/progress_keys.hpp"
#include "platform/shaper/arabic_shaper.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

// Runs the language panel and two Arabic text components in small scenes of a temporary game, and
// checks what their objects show. The panel tests share one scene: starting it either takes the
// first showing or rebuilds the look from the stored numbers, and `_SelectLanguage` changes tiles,
// code labels and store together. A scene has to be written before it is loaded, which the
// fixture's `SetUp` does for the panel. The Arabic tests write their own scenes and compare the
// shown text with literals held in drawing order, left to right.
constexpr const char* kPanel = R"({"objects": [
  {"name": "Panel", "components": [{"type": "SelectLanguage", "LangPatti": ["T0", "T1", "T2"], "OkBtn": "Ok",
     "LangCodeStr": ["EN", "AR", "UR"], "LanguageCode": "Code", "LanguageCode2": "Code2"}]},
  {"name": "T0", "components": [{"type": "Image"}]},
  {"name": "T1", "components": [{"type": "Image"}]},
  {"name": "T2", "components": [{"type": "Image"}]},
  {"name": "Ok", "active": false},
  {"name": "Code", "components": [{"type": "Text", "text": "as in the scene"}]},
  {"name": "Code2", "components": [{"type": "Text", "text": "as in the scene"}]}]})";

class LanguagePanel : public ::testing::Test {
protected:
    void SetUp() override { game.write_scene("Menu", kPanel); }
    // A failed ASSERT returns from this method only, so the calling test still runs on after it.
    void load() { ASSERT_EQ(game.load("Menu"), ""); }
    Object* find(const char* path) { return game.engine().world().find(path); }
    SelectLanguage& panel() { return *find("Panel")->get<SelectLanguage>(); }
    Store& store() { return game.engine().store(); }
    // "g" for a green tile, "-" for a grey one, in tile order.
    std::string tiles() {
        std::string look;
        for (const char* name : {"T0", "T1", "T2"}) {
            const Color& c = find(name)->get<Image>()->color;
            // A tile with neither colour gives '?', which no expected string contains, so a tile
            // the panel never painted cannot pass for a grey one.
            look += c == SelectLanguage::kChosen ? 'g' : c == SelectLanguage::kOther ? '-' : '?';
        }
        return look;
    }
    std::string codes() {
        return find("Code")->get<Text>()->text() + " " + find("Code2")->get<Text>()->text();
    }

    testing::TempGame game;
};

TEST_F(LanguagePanel, FirstShowingOnAFreshInstall) {
    load();
    // The scene has "Ok" inactive, so the panel itself must have shown it.
    EXPECT_TRUE(find("Ok")->active());
    EXPECT_EQ(tiles(), "---");
    EXPECT_EQ(store().get_int(keys::kFT), 1);
    // Code 0, "EN", is shown although no tile is marked as chosen yet.
    EXPECT_EQ(codes(), "EN EN");
}

TEST_F(LanguagePanel, ChoosingATileMarksItStoresItAndShowsItsCode) {
    load();
    panel()._SelectLanguage(2);
    EXPECT_EQ(store().get_int(keys::kLangNo), 2);
    EXPECT_FALSE(find("Ok")->active());
    EXPECT_EQ(tiles(), "--g");
    EXPECT_EQ(codes(), "UR UR");

    load();  // the next start of the panel's scene
    EXPECT_FALSE(find("Ok")->active());
    EXPECT_EQ(tiles(), "--g");
    EXPECT_EQ(codes(), "UR UR");
}

TEST_F(LanguagePanel, ANumberThatIsNoTilesMarksNoneAndKeepsTheCodes) {
    // With this key set the start is not a first showing, so the panel goes by the stored number;
    // 7 lies past the last tile, 2.
    store().set_int(keys::kFT, 1);
    store().set_int(keys::kLangNo, 7);
    load();
    EXPECT_EQ(tiles(), "---");
    EXPECT_EQ(codes(), "as in the scene as in the scene");
    panel()._SelectLanguage(-1);
    EXPECT_EQ(tiles(), "---");
    EXPECT_EQ(codes(), "as in the scene as in the scene");
}

struct FixedCase {
    const char* what;
    bool tashkeel, hinduNumbers;
    const char* shown;
};

TEST(FixedArabicText, ShowsItsTextShapedWithItsFlags) {
    // shukran with its tanwin, then 12
    const std::string text = "\u0634\u0643\u0631\u064B\u0627 12";
    const FixedCase cases[] = {
        {"both kept", true, true, "\u0661\u0662 \uFE8D\uFEAE\u064B\uFEDC\uFEB7"},
        {"no diacritics", false, true, "\u0661\u0662 \uFE8D\uFEAE\uFEDC\uFEB7"},
        {"digits as written", true, false, "12 \uFE8D\uFEAE\u064B\uFEDC\uFEB7"},
    };
    for (const FixedCase& c : cases) {
        testing::TempGame game;
        game.write_scene("S", std::string(R"({"objects": [{"name": "Sign", "components": [{"type": "Text"},
            {"type": "FixGUITextCS", "text": ")") + text + R"(", "tashkeel": )" + (c.tashkeel ? "true" : "false") +
                                   R"(, "hinduNumbers": )" + (c.hinduNumbers ? "true" : "false") + "}]}]}");
        ASSERT_EQ(game.load("S"), "") << c.what;
        EXPECT_EQ(game.engine().world().find("Sign")->get<Text>()->text(), c.shown) << c.what;
    }
}

TEST(ArabicTextExample, ShowsTheTextAsTypedAndShaped) {
    testing::TempGame game;
    game.write_scene("S", R"({"objects": [{"name": "Demo", "components": [{"type": "Text"},
        {"type": "SetArabicTextExample", "text": "\u0644\u0627 1"}]}]})");
    ASSERT_EQ(game.load("S"), "");
    EXPECT_EQ(game.engine().world().find("Demo")->get<Text>()->text(),
              "This sentence (wrong display):\n\u0644\u0627 1\n\nWill appear correctly as:\n1 \uFEFB");
}

}  // namespace
}  // namespace tharvos
