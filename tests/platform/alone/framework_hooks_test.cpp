// The frameworks on the engine alone, with no game linked in: every hook slot starts empty and
// does nothing, and a registered hook is called once per event at its own call site.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"
#include "platform/framework_hooks.hpp"
#include "platform/npc/health.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

// A player whose first gun is not carried and whose second is, a decoy that is a player body
// but not tagged as the player, and an enemy template. `{first}` says whether the scene carries
// the first gun.
constexpr const char* kScene = R"({
  "templates": [{"name": "Enemy", "tag": "uzAIZombie", "components": [
      {"type": "npc::Health", "health": 50},
      {"type": "npc::Walker", "speed": 3, "stop_distance": 1.5},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.6, "center": [0, 0.81, 0]}],
    "children": [{"name": "HitBox", "tag": "HitBox", "position": [0, 1.7, 0],
      "components": [{"type": "Collider", "size": [0.3, 0.3, 0.3], "solid": false}]}]}],
  "objects": [
    {"name": "Decoy", "position": [-20, 0, 0], "components": [{"type": "fps::Player"}]},
    {"name": "Player", "tag": "Player", "position": [20, 0, 0], "components": [
      {"type": "fps::Player", "hit_points": 100},
      {"type": "fps::WeaponManager", "selected": 2,
       "weapons": ["Player/weapons 0", "Player/weapons 1", "Player/weapons 2", "Player/weapons 3"]}],
     "children": [
        {"name": "weapons 0", "components": [{"type": "fps::Weapon", "carried": {first}}]},
        {"name": "weapons 1", "components": [{"type": "fps::Weapon", "carried": true}]},
        {"name": "weapons 2", "components": [{"type": "fps::Weapon"}]},
        {"name": "weapons 3", "components": [{"type": "fps::Weapon"}]}]}
  ]})";

std::string scene_carrying_first_gun(bool first) {
    std::string scene = kScene;
    // The placeholder sits where a bare JSON boolean belongs, so the scene only parses after this
    // swap. The 7 is the length of "{first}"; if the text were gone from the scene, find would
    // return npos and replace would throw std::out_of_range.
    scene.replace(scene.find("{first}"), 7, first ? "true" : "false");
    return scene;
}

// What the counting hooks saw; captureless hooks can only keep it in a static.
struct Calls {
    int enemy_started = 0;
    int enemy_died = 0;
    int player_died = 0;
    int player_started = 0;
    int starting_weapon = 0;
    // The value the enemy_started hook returned last, kept so that a test can check that the same
    // value comes back through enemy_died.
    hooks::EnemyReport handed_out = nullptr;
    hooks::EnemyReport reported_to = nullptr;
    // What the starting_weapon hook answers. Empty means that the game makes no choice; a test
    // that wants one has to set it before the scene loads.
    std::optional<hooks::StartingLoadout> loadout;
};
Calls calls;

hooks::FrameworkHooks counting_hooks() {
    return {
        .enemy_started = [](Engine& engine) -> hooks::EnemyReport {
            ++calls.enemy_started;
            // The player's body serves as a recognisable value that is not null, so a later match
            // cannot come from two null defaults. The scene must be loaded by the time an enemy
            // starts, since the lookup is not checked.
            calls.handed_out = engine.world().find("Player")->get<fps::Player>();
            return calls.handed_out;
        },
        .enemy_died = [](hooks::EnemyReport report) {
            ++calls.enemy_died;
            calls.reported_to = report;
        },
        .player_died = [] { ++calls.player_died; },
        .player_started = [](Engine&) { ++calls.player_started; },
        .starting_weapon = [] {
            ++calls.starting_weapon;
            return calls.loadout;
        },
    };
}

// Registered hooks belong to the process and not to an engine, so the fixture empties them on both
// sides of a test. SetUp writes the scene but does not load it: the start hooks run during
// loading, and a test must be able to register its own first.
class FrameworksAlone : public ::testing::Test {
protected:
    void SetUp() override {
        // This also empties the loadout, so a test sets its own after SetUp has run.
        calls = {};
        hooks::register_hooks({});
        game.write_scene("Scene", scene_carrying_first_gun(false));
    }
    void TearDown() override { hooks::register_hooks({}); }

    // load_now returns an error text, empty on success. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void load() { ASSERT_EQ(game.engine().load_now("Scene"), ""); }
    // Needs a loaded scene, as neither the template nor its health component is checked. The
    // enemy's start hook has run once a frame has passed, which is why the tests step one frame
    // after spawning.
    npc::Health& spawn(Vec3 at) {
        Object* enemy = game.engine().instantiate(*game.engine().active_scene()->prefab("Enemy"), at, Quat{1, 0, 0, 0});
        return *enemy->get<npc::Health>();
    }
    fps::Player& player() { return *game.engine().world().find("Player")->get<fps::Player>(); }
    fps::WeaponManager& guns() { return *game.engine().world().find("Player")->get<fps::WeaponManager>(); }

    testing::TempGame game;
};

TEST_F(FrameworksAlone, UnregisteredHooksDoNothing) {
    // A stopped clock shows whether loading touches the time scale: with the player_started slot
    // empty it has to stay at 0.
    game.engine().time().set_scale(0.0);
    load();
    EXPECT_EQ(game.engine().time().scale(), 0.0) << "starting the player is the game's business";
    // The scene selects gun 2 while only gun 1 is carried, so the choice passes over 3 and 0 and
    // ends at 1.
    EXPECT_EQ(guns().selected, 1) << "the scene's gun 2 is not carried: on to the next carried";
    game.engine().time().set_scale(1.0);

    npc::Health& enemy = spawn({0, 0, 5});
    game.frames(1);
    enemy.take_damage(1000.0f);
    EXPECT_TRUE(enemy.dead());
    game.seconds(npc::Health::kBodyRemovalSeconds + 0.1);
    EXPECT_TRUE(game.engine().world().find_all_live<npc::Health>().empty());

    player().damage(1000.0f);
    EXPECT_TRUE(player().dead());
    EXPECT_TRUE(player().restarting);
}

TEST_F(FrameworksAlone, EachRegisteredHookRunsOncePerEvent) {
    // Registration has to come before load, because player_started and starting_weapon are called
    // while the scene loads.
    hooks::register_hooks(counting_hooks());
    load();
    EXPECT_EQ(calls.player_started, 2) << "the player and the decoy";
    EXPECT_EQ(calls.starting_weapon, 1);

    npc::Health& first = spawn({0, 0, 5});
    spawn({0, 0, -5});
    game.frames(1);
    EXPECT_EQ(calls.enemy_started, 2);
    // Of 50 health the first hit leaves 20, the second kills, and the third lands on a dead enemy
    // and must not count again.
    first.take_damage(30.0f);
    EXPECT_EQ(calls.enemy_died, 0) << "still alive";
    first.take_damage(30.0f);
    first.take_damage(30.0f);
    EXPECT_EQ(calls.enemy_died, 1);
    EXPECT_EQ(calls.reported_to, calls.handed_out);

    // The same pattern for the player's 100 hit points: 40 left, then dead, then a hit on a dead
    // player.
    player().damage(60.0f);
    EXPECT_EQ(calls.player_died, 0);
    player().damage(60.0f);
    player().damage(60.0f);
    EXPECT_EQ(calls.player_died, 1);
}

struct WeaponCase {
    // Doubles as the test's name, so it has to be unique and hold only letters, digits and
    // underscores.
    const char* what;
    bool first_carried;  // by the scene
    std::optional<hooks::StartingLoadout> loadout;
    int32_t selected;
    std::vector<int32_t> carried;
    // How often the game is asked for a loadout: once, or not at all when the scene already
    // carries the first gun.
    int loadouts_asked;
};

// The fixture is a Test already, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class StartingWeapon : public FrameworksAlone, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(StartingWeapon, TheGamesLoadoutIsCarriedAndTheLastSwitchStands) {
    const WeaponCase c = GetParam();
    calls.loadout = c.loadout;
    hooks::register_hooks(counting_hooks());
    // Overwrites the scene that SetUp wrote, which works because nothing has loaded it yet.
    game.write_scene("Scene", scene_carrying_first_gun(c.first_carried));
    load();
    EXPECT_EQ(calls.starting_weapon, c.loadouts_asked);
    EXPECT_EQ(guns().selected, c.selected);
    EXPECT_EQ(guns().carried(), c.carried);
    // Exactly the selected gun's object may be active, whatever switches came before.
    for (int32_t i = 0; i < static_cast<int32_t>(guns().weapons.size()); ++i)
        EXPECT_EQ(guns().weapons[static_cast<std::size_t>(i)]->object().active(), i == c.selected) << "gun " << i;
}

using Loadout = hooks::StartingLoadout;
// A loadout lists the guns to carry, then the switches in order. With {{2, 3}, {3, 2}} guns 2 and
// 3 join the scene's gun 1, and the switches go to 3 and then 2, so 2 stays selected. Positions
// such as 42 or -1 are passed over in a list of four.
INSTANTIATE_TEST_SUITE_P(
    Loadouts, StartingWeapon,
    ::testing::Values(
        WeaponCase{"no_choice_goes_on_from_the_scenes_gun", false, std::nullopt, 1, {1}, 1},
        WeaponCase{"guns_carried_and_switched_to", false, Loadout{{2, 3}, {2, 3}}, 3, {1, 2, 3}, 1},
        WeaponCase{"the_last_switch_stands", false, Loadout{{2, 3}, {3, 2}}, 2, {1, 2, 3}, 1},
        WeaponCase{"carried_without_a_switch", false, Loadout{{3}, {}}, 1, {1, 3}, 1},
        WeaponCase{"a_switch_to_a_gun_not_carried", false, Loadout{{}, {2}}, 1, {1}, 1},
        WeaponCase{"positions_off_the_list", false, Loadout{{42, -1, 9}, {42, -1, 9}}, 1, {1}, 1},
        WeaponCase{"the_scene_carries_the_first_gun", true, Loadout{{2, 3}, {2, 3}}, 0, {0, 1}, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// The decoy is a player body without the tag; the enemy goes for the tagged one.
TEST_F(FrameworksAlone, EnemiesWalkTowardsTheObjectTaggedPlayer) {
    load();
    npc::Health& enemy = spawn({0, 0, 0});
    // Two seconds at speed 3 cover up to 6 m. The player stands at x 20 and the decoy at x -20, so
    // an x above 4 can only come from walking towards the player.
    game.seconds(2.0);
    EXPECT_GT(enemy.object().world_position().x, 4.0f);
}

}  // namespace
}  // namespace tharvos
