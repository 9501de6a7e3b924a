// The shipped localization resources against the shipped scenes: every key a scene names has
// a text in every language, every language has every key, and every language a control
// switches to is a language of the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/controls/language_switch.hpp"
#include "game/controls/localization_manager.hpp"
#include "game/controls/localized_text.hpp"
#include "game/controls/localization_table.hpp"
#include "platform/shaper/arabic_shaper.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, with no line-ending translation. A file that
// cannot be opened yields empty text rather than an error, so callers notice it only through what
// they do with the result.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

struct SceneUse {
    std::set<std::string> keys;
    std::set<std::string> languages;  // arguments of Example.SetLocalization
};

// Walks the whole document, because keys and calls can sit at any depth. A component may name one
// key or a list of them. The argument is read only once the call name matches, so other calls may
// carry arguments that are not strings.
void collect(const nlohmann::json& j, SceneUse& use) {
    if (j.is_object()) {
        if (auto key = j.find("LocalizationKey"); key != j.end() && key->is_string()) use.keys.insert(key->get<std::string>());
        if (auto keys = j.find("LocalizationKeys"); keys != j.end() && keys->is_array())
            for (const auto& k : *keys) use.keys.insert(k.get<std::string>());
        if (j.value("call", "") == "Example.SetLocalization") use.languages.insert(j.value("arg", ""));
    }
    // Structured means object or array; iterating an object visits its values, and scalars end the
    // recursion.
    if (j.is_structured())
        for (const auto& member : j) collect(member, use);
}

TEST(ShippedLanguages, EveryKeyOfTheScenesIsInEveryLanguage) {
    const fs::path assets = THARVOS_ASSETS_DIR;
    std::vector<TextResource> resources;
    // Directory iteration has no fixed order; the sorted set hands the resources to the reader in
    // the same order on every machine.
    std::set<fs::path> files;
    for (const auto& entry : fs::directory_iterator(assets / "Localization")) files.insert(entry.path());
    for (const fs::path& file : files) resources.push_back({"Localization/" + file.filename().string(), read(file)});
    LocalizationTable table;
    ASSERT_EQ(read_localization(resources, table), "");
    ASSERT_EQ(table.size(), 6u);

    SceneUse use;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "scenes"))
        if (entry.path().extension() == ".json") collect(nlohmann::json::parse(read(entry.path())), use);
    // With no keys collected the loops below would pass without checking anything.
    ASSERT_FALSE(use.keys.empty());

    const LanguageTexts& english = table.at("English");
    for (const auto& [language, texts] : table) {
        for (const std::string& key : use.keys) {
            const auto text = texts.find(key);
            EXPECT_TRUE(text != texts.end() && !text->second.empty()) << language << " has no text for " << key;
        }
        for (const auto& [key, text] : english)
            EXPECT_TRUE(texts.contains(key)) << language << " lacks " << key << ", which English has";
        // Every English key was found in this language above, so equal sizes mean the key sets are
        // identical and the language has no extra keys either.
        EXPECT_EQ(texts.size(), english.size()) << language;
    }
    for (const std::string& language : use.languages)
        EXPECT_TRUE(table.contains(language)) << "a control switches to " << language << ", which the table lacks";
    // Each switched-to language is in the table, so equal counts also prove that no table language
    // is left without a control.
    EXPECT_EQ(use.languages.size(), table.size()) << "a tile per language";
}

// Each language in turn on the shipped menu: every live localized text shows its key's text at
// once, shaped for the Arabic-script languages with the text's own flags.
TEST(ShippedLanguages, EveryLiveTextOfTheMenuFollowsEachLanguage) {
    // The chosen language is static state that outlives a game object. Resetting before and after
    // keeps an earlier test's choice out of this one, and this one's out of later tests.
    Registry::global().reset_statics();
    testing::TempGame game(THARVOS_ASSETS_DIR);
    ASSERT_EQ(game.load("MainMenu"), "");
    game.frames(1);
    auto* language_switch = game.engine().world().find("LanguageSwitch")->get<Example>();
    for (const char* language : {"Arabic", "Urdu", "Persian", "Spanish", "Russian", "English"}) {
        language_switch->SetLocalization(language);
        const bool shaped = std::string_view(language) == "Arabic" || std::string_view(language) == "Urdu" ||
                            std::string_view(language) == "Persian";
        int checked = 0;
        // No frame runs between the switch and this loop, so texts that waited for their next
        // update would still show the previous language. The expected text comes from the same
        // lookup the game uses: this checks that the switch reaches the texts, not that the
        // translations are right.
        for (const Object* o : game.engine().world().objects()) {
            const auto* localized = o->get<LocalizedText>();
            if (!localized || !o->live()) continue;
            std::string wanted = LocalizationManager::Localize(localized->LocalizationKey);
            if (shaped) wanted = shaper::shape(wanted, localized->tashkeel, localized->hinduNumbers);
            EXPECT_EQ(o->get<Text>()->text(), wanted) << language << ": " << o->path();
            ++checked;
        }
        // Guards against a pass in which hardly any live localized text was found.
        EXPECT_GT(checked, 10) << language;
    }
    Registry::global().reset_statics();
}

}  // namespace
}  // namespace tharvos
