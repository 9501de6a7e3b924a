// The settings panel: the stored quality and sound applied again at start, the choices applied
// and stored at once, and the controls of the current choices marked.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/image.hpp"
#include "game/frontend/game_settings.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

constexpr const char* kScene = R"({"objects": [
  {"name": "Settings", "components": [{"type": "GameSettingS", "HighBtn": "High", "MediamBtn": "Mediam",
     "LowBtn": "Low", "SoundOn": "On", "SoundOff": "Off"}]},
  {"name": "High", "components": [{"type": "Image"}]},
  {"name": "Mediam", "components": [{"type": "Image"}]},
  {"name": "Low", "components": [{"type": "Image"}]},
  {"name": "On", "components": [{"type": "Image"}]},
  {"name": "Off", "components": [{"type": "Image"}]}]})";

// The order fixes the order of names in marked(): the quality control comes before the sound
// control, as in "Low On".
constexpr const char* kControls[] = {"High", "Mediam", "Low", "On", "Off"};

// What the engine had before the panel started, so that a choice that applies nothing shows.
constexpr int32_t kLevelBefore = 1;
// Neither value is one a valid choice gives: qualities lead to levels 5, 3 and 0, sounds to
// volumes 1 and 0. A setting left alone can therefore be told from one applied.
constexpr float kVolumeBefore = 0.5f;

class Settings : public ::testing::Test {
protected:
    // Writes the scene without loading it, so a test can fill the store before the panel starts
    // and reads it. The level and volume are set here for the same reason.
    void SetUp() override {
        game.write_scene("Menu", kScene);
        game.engine().quality().apply(kLevelBefore);
        game.engine().audio().set_listener_volume(kVolumeBefore);
    }

    void store(const char* key, std::optional<int32_t> value) {
        if (value) game.engine().store().set_int(key, *value);
    }
    // Asks has() first so that an absent key stays distinct from a stored 0, which is itself a
    // valid sound choice.
    std::optional<int32_t> stored(const char* key) {
        Store& s = game.engine().store();
        return s.has(key) ? std::optional(s.get_int(key)) : std::nullopt;
    }
    void load() { ASSERT_EQ(game.engine().load_now("Menu"), ""); }
    // Looks the panel up in the loaded world and dereferences it unchecked, so load() has to come
    // first.
    GameSettingS& panel() { return *game.engine().world().find("Settings")->get<GameSettingS>(); }

    // The marked controls, by name, in panel order; every other one must be plain.
    std::string marked() {
        std::string names;
        for (const char* name : kControls) {
            const Color& color = game.engine().world().find(name)->get<Image>()->color;
            // Marked names are joined with single spaces, and no mark at all gives an empty
            // string. A colour that is neither the marked one nor plain grey fails the test
            // instead of being skipped.
            if (color == GameSettingS::kMarked) names += names.empty() ? name : std::string(" ") + name;
            else EXPECT_EQ(color.to_json_bytes(), nlohmann::json({170, 170, 170, 255})) << name << " is neither";
        }
        return names;
    }
    int32_t level() { return game.engine().quality().level(); }
    float volume() { return game.engine().audio().listener_volume(); }

    testing::TempGame game;
};

TEST_F(Settings, TheColoursAreThePlainAndMarkedOnes) {
    EXPECT_EQ(GameSettingS::kPlain.to_json_bytes(), nlohmann::json({170, 170, 170, 255}));
    EXPECT_EQ(GameSettingS::kMarked.to_json_bytes(), nlohmann::json({255, 160, 0, 255}));
}

// One start of the panel: what the store holds before, then the level, volume, stored keys and
// marks expected after.
struct StartCase {
    const char* what;
    std::optional<int32_t> quality, sound;  // stored before the start; nullopt: absent
    int32_t level;
    float volume;
    std::optional<int32_t> quality_after, sound_after;
    const char* marked;
};

class SettingsAtStart : public Settings, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SettingsAtStart, AppliesTheStoredChoicesAgain) {
    const StartCase c = GetParam();
    store("Quality", c.quality);
    store("Sound", c.sound);
    load();
    EXPECT_EQ(level(), c.level);
    EXPECT_EQ(volume(), c.volume);
    EXPECT_EQ(stored("Quality"), c.quality_after);
    EXPECT_EQ(stored("Sound"), c.sound_after);
    EXPECT_EQ(marked(), c.marked);
}

// Qualities 1, 2 and 3 give levels 5, 3 and 0; sound 0 gives full volume and marks Off, sound 1
// mutes and marks On. On a fresh install the two keys differ: a missing Sound is applied and
// written as 0, while a missing Quality stays absent and leaves the level alone, though High is
// marked. Values outside the choices, such as 4 or -1, stay stored, apply nothing and mark
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Stored, SettingsAtStart,
    ::testing::Values(
        StartCase{"fresh_install", std::nullopt, std::nullopt, kLevelBefore, 1.0f, std::nullopt, 0, "High Off"},
        StartCase{"high_with_sound", 1, 0, 5, 1.0f, 1, 0, "High Off"},
        StartCase{"medium_muted", 2, 1, 3, 0.0f, 2, 1, "Mediam On"},
        StartCase{"low", 3, 0, 0, 1.0f, 3, 0, "Low Off"},
        StartCase{"values_that_are_no_choice", 4, 2, kLevelBefore, kVolumeBefore, 4, 2, ""},
        StartCase{"negative_values", -1, -1, kLevelBefore, kVolumeBefore, -1, -1, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Settings, AQualityChoiceIsAppliedStoredAndMarked) {
    struct Case {
        int32_t choice;
        int32_t level;
        const char* marked;
    };
    // Loading with an empty store writes Sound as 0, which is why Off stays marked beside each
    // quality below.
    load();
    for (const Case c : {Case{3, 0, "Low Off"}, Case{2, 3, "Mediam Off"}, Case{1, 5, "High Off"}}) {
        panel().GraphicsSetting(c.choice);
        EXPECT_EQ(level(), c.level) << "choice " << c.choice;
        EXPECT_EQ(stored("Quality"), c.choice);
        EXPECT_EQ(marked(), c.marked) << "choice " << c.choice;
    }
}

TEST_F(Settings, ASoundChoiceIsAppliedStoredAndMarked) {
    load();
    // No quality is stored in this test, so High stays marked throughout while the sound mark
    // moves.
    panel().SoundOnOff(1);
    EXPECT_EQ(volume(), 0.0f);
    EXPECT_EQ(stored("Sound"), 1);
    EXPECT_EQ(marked(), "High On");
    panel().SoundOnOff(0);
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_EQ(stored("Sound"), 0);
    EXPECT_EQ(marked(), "High Off");
}

// A choice outside the table changes no setting, but the marks follow the stored keys.
TEST_F(Settings, OtherChoicesOnlyMarkAgainFromTheStore) {
    store("Quality", 2);
    load();
    // The keys are changed behind the panel's back. The call with 7 leaves the level at 3, which
    // came from the Quality 2 read at load, yet marks Low and On from the new keys, so a quality
    // call refreshes the sound marks too.
    game.engine().store().set_int("Quality", 3);
    game.engine().store().set_int("Sound", 1);
    panel().GraphicsSetting(7);
    EXPECT_EQ(level(), 3);
    EXPECT_EQ(stored("Quality"), 3);
    EXPECT_EQ(marked(), "Low On");

    // A stored Quality of 0 marks High, just as an absent key does.
    game.engine().store().set_int("Quality", 0);
    game.engine().store().set_int("Sound", 0);
    // Neither sound choice gives 0.25, so finding it afterwards shows that the call with 5 left
    // the volume alone.
    game.engine().audio().set_listener_volume(0.25f);
    panel().SoundOnOff(5);
    EXPECT_EQ(volume(), 0.25f);
    EXPECT_EQ(stored("Sound"), 0);
    EXPECT_EQ(marked(), "High Off");

    game.engine().store().set_int("Quality", 2);
    panel().ChangeButtonColor();
    EXPECT_EQ(marked(), "Mediam Off");
}

}  // namespace
}  // namespace tharvos
