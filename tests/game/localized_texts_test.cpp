// The localization table in play: the language switch restoring the stored language, localized
// texts (shaped for the Arabic-script languages) and drop-down lists following each change,
// lookups that fail keeping the old texts, and the order in which texts are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/text.hpp"
#include "game/controls/language_switch.hpp"
#include "game/controls/localization_manager.hpp"
#include "game/controls/localized_dropdown.hpp"
#include "game/controls/localized_text.hpp"
#include "game/state/progress_keys.hpp"
#include "platform/shaper/arabic_shaper.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

// The relaunch loads "MainMenu", so the test's scene has that name.
constexpr const char* kScene = R"({"objects": [
  {"name": "Switch", "components": [{"type": "Example"}]},
  {"name": "Title", "components": [{"type": "Text", "text": "as in the scene"},
                                   {"type": "LocalizedText", "LocalizationKey": "title"}]},
  {"name": "Kills", "components": [{"type": "Text", "text": "as in the scene"},
                                   {"type": "LocalizedText", "LocalizationKey": "kills", "hinduNumbers": false}]},
  {"name": "Caption", "components": [{"type": "Text", "text": "as in the scene"}]},
  {"name": "List", "components": [{"type": "Dropdown", "options": ["a", "b", "c"], "value": 1, "caption": "Caption"},
                                  {"type": "LocalizedDropdown", "LocalizationKeys": ["title", "kills"]}]}]})";

// The texts are in typing order and unshaped. The Urdu "kills" has the digits 10 and the Arabic
// one has Arabic-Indic digits, so the Urdu text can show whether a component's `hinduNumbers` flag
// is obeyed.
constexpr const char* kTexts = "Key,English,Urdu,Arabic\n"
                               "title,Play,\u06A9\u06BE\u06CC\u0644\u06CC\u06BA,\u0627\u0644\u0639\u0628\n"
                               "kills,10 kills,10 \u06C1\u0644\u0627\u06A9\u062A\u06CC\u06BA,\u0661\u0660 \u0642\u062A\u0644\u0649\n";

// The manager's language, dictionary and listeners are static and would outlive a test's game, so
// the statics are reset on both sides of every test. `TearDown` runs while `game` still exists,
// since members are destroyed after it.
class LocalizedTexts : public ::testing::Test {
protected:
    void SetUp() override { Registry::global().reset_statics(); }
    void TearDown() override { Registry::global().reset_statics(); }

    // Normally called before `load`, as the texts make their first lookup when the scene starts.
    // It may be called several times for one test: an existing folder is no error.
    void resource(const std::string& name, const std::string& text) {
        const auto folder = std::filesystem::path(game.engine().options().assets_dir) / "Localization";
        std::filesystem::create_directories(folder);
        // Binary mode keeps line ends as given on every platform. The temporary stream closes at
        // the end of the statement, so the file is complete before anything reads it.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    void load(const std::string& scene = kScene) {
        game.write_scene("MainMenu", scene);
        ASSERT_EQ(game.load("MainMenu"), "");
    }
    std::string shown(const char* path) { return game.engine().world().find(path)->get<Text>()->text(); }
    Example& language_switch() { return *game.engine().world().find("Switch")->get<Example>(); }
    Dropdown& list() { return *game.engine().world().find("List")->get<Dropdown>(); }
    // Matches a whole line exactly, including the object's name in front where there is one, and
    // only within the 50 lines asked of the log.
    bool logged(const std::string& line) {
        const auto lines = game.engine().log().tail(50);
        return std::ranges::find(lines, line) != lines.end();
    }

    testing::TempGame game;
};

TEST_F(LocalizedTexts, AFreshStartShowsEnglish) {
    resource("texts.csv", kTexts);
    load();
    EXPECT_EQ(LocalizationManager::Language(), "English");
    EXPECT_EQ(shown("Title"), "Play");
    EXPECT_EQ(shown("Kills"), "10 kills");
    // English is only the default here; starting up must not store it as if the player had chosen
    // it.
    EXPECT_FALSE(game.engine().store().has(keys::kSelectedLanguage));
}

TEST_F(LocalizedTexts, UrduIsShapedAndEnglishIsNotAndListsNeverAre) {
    resource("texts.csv", kTexts);
    load();
    language_switch().SetLocalization("Urdu");
    const std::string urdu_title = "\u06A9\u06BE\u06CC\u0644\u06CC\u06BA";
    // kaf, do-chashmi heh, yeh, lam, yeh joined, noon ghunna final, right to left
    EXPECT_EQ(shown("Title"), "\uFB9F\uFBFF\uFEE0\uFBFF\uFBAD\uFB90");
    // The literal above pins the glyphs, while this pins the flags: "Title" sets none in the scene
    // and is shaped with both on.
    EXPECT_EQ(shown("Title"), shaper::shape(urdu_title, true, true));
    // The text's own flags: this one keeps its digits as written.
    EXPECT_EQ(shown("Kills"), shaper::shape("10 \u06C1\u0644\u0627\u06A9\u062A\u06CC\u06BA", true, false));
    // A drop-down list gets the table's text unshaped, both in its options and in its caption. The
    // caption shows the selected entry: value 1 is the key "kills".
    EXPECT_EQ(list().options[0], urdu_title);
    EXPECT_EQ(shown("Caption"), "10 \u06C1\u0644\u0627\u06A9\u062A\u06CC\u06BA");

    language_switch().SetLocalization("English");
    EXPECT_EQ(shown("Title"), "Play");
    // Two keys cover three options, so the third keeps the scene's "c".
    EXPECT_EQ(list().options, (std::vector<std::string>{"Play", "10 kills", "c"}));
    EXPECT_EQ(shown("Caption"), "10 kills");
}

TEST_F(LocalizedTexts, TheChosenLanguageIsStoredAndRestoredAtTheNextLaunch) {
    resource("texts.csv", kTexts);
    load();
    language_switch().SetLocalization("Arabic");
    EXPECT_EQ(game.engine().store().get_text(keys::kSelectedLanguage), "Arabic");
    // The relaunch starts "MainMenu" again, where the switch must take the language from the
    // store.
    ASSERT_EQ(game.engine().relaunch(), "");
    EXPECT_EQ(LocalizationManager::Language(), "Arabic");
    EXPECT_EQ(shown("Title"), shaper::shape("\u0627\u0644\u0639\u0628", true, true));
}

// The name is stored and made current without being checked against the table. The lookups then
// fail, and a failed lookup writes nothing over the old text.
TEST_F(LocalizedTexts, AnUnknownLanguageIsStoredAndTheTextsKeepWhatTheyShowed) {
    resource("texts.csv", kTexts);
    load();
    language_switch().SetLocalization("Klingon");
    EXPECT_EQ(game.engine().store().get_text(keys::kSelectedLanguage), "Klingon");
    EXPECT_EQ(LocalizationManager::Language(), "Klingon");
    EXPECT_EQ(shown("Title"), "Play");
    EXPECT_EQ(shown("Kills"), "10 kills");
    EXPECT_EQ(shown("Caption"), "10 kills");
    EXPECT_TRUE(logged("Title: Language not found: Klingon"));
}

TEST_F(LocalizedTexts, AFailingTextStopsTheChangeForTheTextsAfterIt) {
    // "Kills" has no Arabic text; "Title", registered after it, is not told of the change.
    resource("texts.csv", "Key,English,Arabic\nkills,Kills,Qatl\ntitle,Play,Ilab\n");
    load(R"({"objects": [
      {"name": "Switch", "components": [{"type": "Example"}]},
      {"name": "First", "components": [{"type": "Text"}, {"type": "LocalizedText", "LocalizationKey": "kills"}]},
      {"name": "Title", "components": [{"type": "Text"}, {"type": "LocalizedText", "LocalizationKey": "title"}]}]})");
    // The key is erased from the loaded dictionary because a file cannot leave it out for one
    // language: a line with too few cells would stop the whole reading.
    LocalizationManager::Dictionary["Arabic"].erase("kills");
    language_switch().SetLocalization("Arabic");
    EXPECT_EQ(shown("First"), "Kills");
    // "Ilab" is in the table for this key, so "Play" shows that the text was not told, not that
    // its lookup failed.
    EXPECT_EQ(shown("Title"), "Play");
    EXPECT_TRUE(logged("First: Translation not found: kills"));
    EXPECT_EQ(game.engine().store().get_text(keys::kSelectedLanguage), "Arabic");
}

// A text starts following changes only once its first lookup has succeeded. "Late" fails at the
// start, so adding its Arabic text afterwards does not help. Unlike a failure during a change, one
// at the start does not hold back the objects after it: "Title" still follows.
TEST_F(LocalizedTexts, ATextWhoseFirstLookupFailedDoesNotFollowLaterChanges) {
    resource("texts.csv", "Key,English,Arabic\ntitle,Play,Ilab\n");
    load(R"({"objects": [
      {"name": "Switch", "components": [{"type": "Example"}]},
      {"name": "Late", "components": [{"type": "Text", "text": "as in the scene"},
                                      {"type": "LocalizedText", "LocalizationKey": "later"}]},
      {"name": "Title", "components": [{"type": "Text"}, {"type": "LocalizedText", "LocalizationKey": "title"}]}]})");
    EXPECT_TRUE(logged("Late: Translation not found: later"));
    LocalizationManager::Dictionary["Arabic"]["later"] = "Badan";
    language_switch().SetLocalization("Arabic");
    EXPECT_EQ(shown("Late"), "as in the scene");
    EXPECT_EQ(shown("Title"), "Ilab");
}

TEST_F(LocalizedTexts, TheCaptionFollowsOnlyASelectionInsideTheKeys) {
    resource("texts.csv", kTexts);
    load(R"({"objects": [
      {"name": "Switch", "components": [{"type": "Example"}]},
      {"name": "Caption", "components": [{"type": "Text", "text": "as in the scene"}]},
      {"name": "List", "components": [{"type": "Dropdown", "options": ["a", "b", "c"], "value": 2, "caption": "Caption"},
                                      {"type": "LocalizedDropdown", "LocalizationKeys": ["title", "kills"]}]}]})");
    // Value 2 selects "c", which has no key, so the options are translated but the caption is left
    // alone.
    EXPECT_EQ(list().options, (std::vector<std::string>{"Play", "10 kills", "c"}));
    EXPECT_EQ(shown("Caption"), "as in the scene");
    list().value = 0;
    // Choosing the current language again still refreshes the list, and value 0 now has the key
    // "title".
    language_switch().SetLocalization("English");
    EXPECT_EQ(shown("Caption"), "Play");
}

TEST_F(LocalizedTexts, ABrokenTableKeepsWhatWasReadAndRestoresNoLanguage) {
    game.engine().store().set_text(keys::kSelectedLanguage, "Arabic");
    resource("a.csv", "Key,English,Arabic\ntitle,Play,Ilab\nkills,Kills\n");
    load();
    EXPECT_TRUE(logged("Localization/a.csv: line 3: 2 cells, but the header has 3 columns"));
    EXPECT_EQ(LocalizationManager::Language(), "English");
    EXPECT_EQ(shown("Title"), "Play");
    EXPECT_EQ(shown("Kills"), "as in the scene");
}

// An empty dictionary counts as not yet read, so a file added later is found by the next lookup
// without loading the scene again.
TEST_F(LocalizedTexts, AnEmptyFolderIsReadAgainAtEveryLookup) {
    load();
    EXPECT_TRUE(LocalizationManager::Dictionary.empty());
    EXPECT_TRUE(logged("Title: Language not found: English"));
    resource("texts.csv", kTexts);
    EXPECT_EQ(LocalizationManager::Localize("title"), "Play");
}

TEST_F(LocalizedTexts, ResourcesAreReadInTheOrderOfTheirNames) {
    // The later name is written first, so the order of writing cannot pass for the order of names.
    // "a.csv" is read first and its text stays when "b.csv" repeats the key.
    resource("b.csv", "Key,English\nplay,Go\n");
    resource("a.csv", "Key,English\nplay,Play\n");
    load();
    EXPECT_TRUE(logged("Localization/b.csv: line 2: the key \"play\" is already in English"));
    EXPECT_EQ(LocalizationManager::Localize("play"), "Play");
}

TEST_F(LocalizedTexts, SettingTheLanguageAlwaysTellsTheTexts) {
    resource("texts.csv", kTexts);
    load();
    int told = 0;
    // Added after `load`, so changes made at the start are not counted. The address of `told` is
    // the handle for removal, and the listener must go before the test ends, as it holds a
    // reference to a local.
    LocalizationManager::LocalizationChanged.add(&told, [&] { ++told; });
    LocalizationManager::Language("English");
    LocalizationManager::Language("English");
    LocalizationManager::LocalizationChanged.remove(&told);
    EXPECT_EQ(told, 2);
}

// The number in braces picks the argument, so {0} is "3" and {1} is "5". A brace left open and a
// missing key throw different errors. The scene's own keys are not in this table, yet `load`
// succeeds: failed lookups do not fail the scene.
TEST_F(LocalizedTexts, ArgumentsFillTheirPlaces) {
    resource("texts.csv", "Key,English\nscore,{0} of {1}\nbroken,{0} of {\n");
    load();
    EXPECT_EQ(LocalizationManager::Localize("score", {"3", "5"}), "3 of 5");
    EXPECT_THROW(LocalizationManager::Localize("broken", {"3"}), LocalizationError);
    EXPECT_THROW(LocalizationManager::Localize("missing", {"3"}), KeyNotFoundError);
}

}  // namespace
}  // namespace tharvos
