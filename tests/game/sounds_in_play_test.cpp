// The sounds of play come where things happen, as the sound output is handed them: each gun
// of the shop its own shot, the reload as a magazine goes in, the empty click on a pull with
// nothing left to load, and footsteps paced by the player's speed, quiet crouched, prone or
// in the air, with one for coming down from a jump.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/engine.hpp"
#include "game/frontend/guns_selection.hpp"
#include "game/frontend/menu_manager.hpp"
#include "platform/fps/controls.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"
#include "platform/framework_hooks.hpp"
#include "support/map_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

fps::Controls controls;

class SoundsInPlay : public ::testing::Test {
protected:
    void SetUp() override {
        game_hooks_ = hooks::registered_hooks();
        hooks::FrameworkHooks with_controls = game_hooks_;
        with_controls.player_controls = [](Object&) -> const fps::Controls* { return &controls; };
        hooks::register_hooks(with_controls);
        controls = {};
    }
    void TearDown() override { hooks::register_hooks(game_hooks_); }

    static std::vector<PlayedSound> recent(Engine& engine, Sound sound) {
        std::vector<PlayedSound> found;
        const SoundOutput& output = engine.sound_output();
        for (std::size_t i = 0; i < output.recent_count(); ++i)
            if (output.recent(i).sound == sound) found.push_back(output.recent(i));
        return found;
    }
    // A pull of the trigger: one frame pressed and held, then `rest` frames let go.
    static void pull(testing::TempGame& game, int rest) {
        controls.firePress = controls.fireHold = true;
        game.frames(1);
        controls.firePress = controls.fireHold = false;
        game.frames(rest);
    }

    hooks::FrameworkHooks game_hooks_;
};

TEST_F(SoundsInPlay, EachGunOfTheShopSoundsItsOwnShot) {
    std::set<int> shots;
    for (int32_t gun = 0; gun < 6; ++gun) {
        SCOPED_TRACE(gun);
        testing::MapGame game;
        GunsSelection::CheckGun = gun;
        ASSERT_EQ(game.load("IndustryScene"), "");
        game.frames(2);
        ASSERT_TRUE(recent(game.engine(), Sound::Gunshot).empty());
        pull(game, 1);
        const auto fired = recent(game.engine(), Sound::Gunshot);
        ASSERT_EQ(fired.size(), 1u) << "one pull, one shot (a shotgun's pellets are one shot)";
        shots.insert(fired[0].variant);
        EXPECT_EQ(fired[0].placement, (SoundPlacement{0, 0})) << "the player's own gun is heard at the player";
    }
    EXPECT_EQ(shots.size(), 6u);
}

TEST_F(SoundsInPlay, AMagazineGoesInWithItsSoundAndAnEmptyGunClicksOnEachPull) {
    testing::MapGame game;
    GunsSelection::CheckGun = 0;  // 30 rounds, on "auto": a held trigger keeps firing
    ASSERT_EQ(game.load("IndustryScene"), "");
    game.frames(2);
    auto* player = game.engine().world().find_first_live<fps::Player>();
    ASSERT_NE(player, nullptr);
    player->hit_points = 1e6f;  // the enemies do not end this
    fps::Weapon& gun = *player->object().get<fps::WeaponManager>()->current();
    const SoundOutput& heard = game.engine().sound_output();
    gun.reserve = 0;
    for (int round = 0; round < 30; ++round) pull(game, 5);
    EXPECT_EQ(gun.ammo(), 0);
    EXPECT_EQ(heard.played(Sound::Gunshot), 30u);
    EXPECT_EQ(heard.played(Sound::EmptyClick), 0u);
    EXPECT_EQ(heard.played(Sound::Reload), 0u) << "nothing to load";

    controls.firePress = controls.fireHold = true;
    game.frames(1);
    controls.firePress = false;
    game.frames(30);  // held on: no more clicks
    EXPECT_EQ(heard.played(Sound::EmptyClick), 1u);
    controls.fireHold = false;
    pull(game, 5);
    EXPECT_EQ(heard.played(Sound::EmptyClick), 2u);

    gun.reserve = 24;
    controls.reloadPress = true;
    game.frames(1);
    controls.reloadPress = false;
    EXPECT_EQ(heard.played(Sound::Reload), 1u);
    pull(game, 5);  // mid-reload: neither a shot nor a click
    controls.reloadPress = true;
    game.frames(1);  // already reloading: not again
    controls.reloadPress = false;
    EXPECT_EQ(heard.played(Sound::Reload), 1u);
    EXPECT_EQ(heard.played(Sound::Gunshot), 30u);
    EXPECT_EQ(heard.played(Sound::EmptyClick), 2u);
}

// A floor and a player on it, who walks along +z.
constexpr const char* kField = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [200, 1, 200]}]},
  {"name": "Player", "tag": "Player", "components": [
    {"type": "fps::Player"},
    {"type": "fps::Movement", "walk_speed": 4, "sprint_speed": 6.5, "crouch_speed": 2, "prone_speed": 0.9,
     "jump_speed": 5, "gravity": 14, "step_length": 2},
    {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}],
   "children": [{"name": "MainCamera", "tag": "MainCamera", "position": [0, 1.6, 0]}]}]})";

struct StepCase {
    const char* what;
    fps::Controls held;
    bool jump;  // a jump at the start
    std::size_t fewest, most;  // footsteps in 3 seconds
};

const StepCase kSteps[] = {
    {"standing still: none", {}, false, 0, 0},
    {"walking: one about every 2 m", {.moveY = 1.0f}, false, 5, 7},
    {"sprinting: more, as fast as the legs go", {.sprintHold = true, .moveY = 1.0f}, false, 9, 11},
    {"walking sideways counts as walking", {.moveX = -1.0f}, false, 5, 7},
    {"crouched: quiet", {.crouchHold = true, .moveY = 1.0f}, false, 0, 0},
    {"prone: quiet", {.proneHold = true, .moveY = 1.0f}, false, 0, 0},
    {"a jump on the spot: one, coming down", {}, true, 1, 1},
};

class Footsteps : public SoundsInPlay, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Footsteps, ArePacedByTheWalk) {
    const StepCase& c = GetParam();
    testing::TempGame game;
    game.write_scene("Field", kField);
    ASSERT_EQ(game.load("Field"), "");
    game.frames(2);
    controls = c.held;
    controls.jumpPress = c.jump;
    game.frames(1);
    controls.jumpPress = false;
    // Half-way through a jump nothing has sounded yet.
    game.frames(20);
    EXPECT_TRUE(recent(game.engine(), Sound::Footstep).empty() || !c.jump) << "a step in the air";
    game.frames(3 * 60 - 21);
    const auto steps = recent(game.engine(), Sound::Footstep);
    EXPECT_GE(steps.size(), c.fewest);
    EXPECT_LE(steps.size(), c.most);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i].variant, steps[i - 1].variant) << "left, right";
}

INSTANTIATE_TEST_SUITE_P(Cases, Footsteps, ::testing::ValuesIn(kSteps));

}  // namespace
}  // namespace tharvos
