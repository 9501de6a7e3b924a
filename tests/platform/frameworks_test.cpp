// The frameworks' first cut: enemy health and its death hook, walking, the player's death
// and start, and the weapon list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/registry.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "game/stage/game_manager.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"
#include "platform/npc/health.hpp"
#include "platform/npc/walker.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

// A floor, a player, a wall between them and the enemies' side, and an enemy template.
constexpr const char* kArena = R"({
  "templates": [{"name": "Enemy", "tag": "uzAIZombie", "components": [
      {"type": "npc::Health", "health": 50},
      {"type": "npc::Walker", "speed": 3, "stop_distance": 1.5},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.6, "center": [0, 0.81, 0]}],
    "children": [{"name": "HitBox", "tag": "HitBox", "position": [0, 1.7, 0],
      "components": [{"type": "Collider", "size": [0.3, 0.3, 0.3], "solid": false}]}]},
    {"name": "LooseHitBox", "tag": "HitBox",
     "components": [{"type": "Collider", "size": [4, 3, 0.3], "center": [0, 1.5, 0], "solid": false}]}],
  "objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [100, 1, 100]}]},
    {"name": "Wall", "position": [0, 1, 10], "components": [{"type": "Collider", "size": [4, 2, 0.5]}]},
    {"name": "Player", "tag": "Player", "position": [0, 0, 0], "components": [
      {"type": "fps::Player", "hit_points": 100, "max_hit_points": 100},
      {"type": "fps::WeaponManager", "weapons": ["Player/Guns/weapons 0", "Player/Guns/weapons 1",
                                                 "Player/Guns/weapons 2", "Player/Guns/weapons 3"]}],
     "children": [{"name": "Guns", "children": [
        {"name": "weapons 0", "components": [{"type": "fps::Weapon", "carried": true}]},
        {"name": "weapons 1", "components": [{"type": "fps::Weapon"}]},
        {"name": "weapons 2", "components": [{"type": "fps::Weapon", "carried": true}]},
        {"name": "weapons 3", "components": [{"type": "fps::Weapon", "carried": true}]}]}]}
  ]})";

// Runs the frameworks together with the game's own hooks, whose effects show up in the static
// counters of EnemySpawner, GameManager and MenuManager. Those statics outlive the engine, so they
// are reset before the scene loads and again after each test.
class Frameworks : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::global().reset_statics();
        game.write_scene("Arena", kArena);
        ASSERT_EQ(game.engine().load_now("Arena"), "");
    }
    void TearDown() override { Registry::global().reset_statics(); }

    // Needs the arena loaded. The tests step a frame after spawning so that the enemy has started
    // before it is hurt or measured.
    npc::Health& spawn(Vec3 at) {
        Object* enemy = game.engine().instantiate(*game.engine().active_scene()->prefab("Enemy"), at, Quat{1, 0, 0, 0});
        return *enemy->get<npc::Health>();
    }
    Object& player() { return *game.engine().world().find("Player"); }

    testing::TempGame game;
};

TEST_F(Frameworks, EnemyDeathReachesTheHookExactlyOnce) {
    // Two enemies remaining, so that one death brings the count to 1 and must not raise the
    // completion flag checked below.
    EnemySpawner::RandVal = 2;
    npc::Health& enemy = spawn({5, 0, 0});
    game.frames(1);
    enemy.take_damage(30.0f);
    EXPECT_EQ(EnemySpawner::RandVal, 2);
    EXPECT_EQ(GameManager::CheckEnemyDead, 0);
    // The first hit left 20 of 50 health, so this one kills. The third hit and the negative one
    // land on a dead enemy: they may neither count a second death nor give health back.
    enemy.take_damage(30.0f);
    enemy.take_damage(30.0f);
    enemy.take_damage(-10.0f);
    EXPECT_TRUE(enemy.dead());
    EXPECT_EQ(enemy.health(), 0.0f);
    EXPECT_EQ(EnemySpawner::RandVal, 1);
    EXPECT_EQ(GameManager::CheckEnemyDead, 1);
    EXPECT_EQ(GameManager::CheckCompleter, 0);

    // Its hit box is gone at once, its body a few seconds later.
    const auto ray = game.engine().physics().raycast({5, 1.7f, -5}, {0, 0, 1}, 20.0f);
    // The ray passes at the height of the hit box's centre. Meeting nothing, or something with
    // another tag, is fine.
    EXPECT_FALSE(ray && ray->tag == "HitBox");
    // The removal time turned into frames at sixty a second, with two more to allow for rounding.
    game.frames(static_cast<int>(npc::Health::kBodyRemovalSeconds * 60) + 2);
    EXPECT_TRUE(game.engine().world().find_all_live<npc::Health>().empty());
}

TEST_F(Frameworks, LastDeathRaisesTheCompletionFlagForTheStageKind) {
    struct Case {
        int32_t stage;
        int32_t completer, completer_two;
    };
    // Stage 10 raises the first flag and stage 11 the second, each for a single kill, since the
    // remaining count is set to 1.
    for (const Case c : {Case{10, 1, 0}, Case{11, 0, 1}}) {
        // Without this reset the flag raised by stage 10 would still stand when stage 11 is
        // checked. It has to come before the assignments below, or it would wipe them.
        Registry::global().reset_statics();
        MenuManager::Checkstage = c.stage;
        EnemySpawner::RandVal = 1;
        npc::Health& enemy = spawn({5, 0, 0});
        game.frames(1);
        enemy.take_damage(1000.0f);
        EXPECT_EQ(GameManager::CheckCompleter, c.completer) << "stage " << c.stage;
        EXPECT_EQ(GameManager::CheckCompleterTwo, c.completer_two) << "stage " << c.stage;
    }
}

// The hook's counts are plain statics the QA driver can set anywhere; a death never wraps them.
TEST_F(Frameworks, DeathHookCountsStopAtTheirLimits) {
    constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        int32_t stage, remaining, waves_cleared;
        int32_t remaining_after, waves_cleared_after;
    };
    // In the first case one less than the lowest int32 would overflow, so the count stays put. In
    // the second the count falls from 1 to 0 at stage 11, which would raise the second flag by
    // one, but it is already at the highest value and stays there.
    for (const Case c : {Case{"lowest remaining count", 5, kLowest, 0, kLowest, 0},
                         Case{"second-wave flag at its limit", 11, 1, kHighest, 0, kHighest}}) {
        Registry::global().reset_statics();
        MenuManager::Checkstage = c.stage;
        EnemySpawner::RandVal = c.remaining;
        GameManager::CheckCompleterTwo = c.waves_cleared;
        npc::Health& enemy = spawn({5, 0, 0});
        game.frames(1);
        enemy.take_damage(1000.0f);
        EXPECT_EQ(EnemySpawner::RandVal, c.remaining_after) << c.what;
        EXPECT_EQ(GameManager::CheckCompleterTwo, c.waves_cleared_after) << c.what;
        EXPECT_EQ(GameManager::CheckCompleter, 0) << c.what;
        // The death itself is counted in both cases, even where another counter has reached its
        // limit.
        EXPECT_EQ(GameManager::CheckEnemyDead, 1) << c.what;
    }
}

TEST_F(Frameworks, HitBoxesMeetRaysButNotCharacters) {
    spawn({0, 0, 5});
    game.frames(1);
    // Height 1.7 is the centre of the hit box, which spans 1.55 to 1.85; the second ray, at 0.8,
    // passes well below it and must meet the body's own collider.
    const auto head = game.engine().physics().raycast({0, 1.7f, 2}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->tag, "HitBox");
    const auto body = game.engine().physics().raycast({0, 0.8f, 2}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->tag, "uzAIZombie");
}

TEST_F(Frameworks, EnemiesWalkToThePlayerStopShortAndSpreadOut) {
    spawn({0, 0, -12});
    spawn({0, 0, -12});  // two on one spawn point
    // The walk is 12 m less the stop distance of 1.5, about 3.5 s at speed 3, so the rest of the
    // time is for the two to settle.
    game.seconds(8.0);
    const auto enemies = game.engine().world().find_all_live<npc::Health>();
    ASSERT_EQ(enemies.size(), 2u);
    for (const auto* enemy : enemies) {
        const float to_player = glm::length(enemy->object().world_position() - player().world_position());
        EXPECT_GT(to_player, 1.4f);
        EXPECT_LT(to_player, 3.0f);
    }
    // Two bodies of radius 0.4 just touch at 0.8 m, so anything more means that they stand clear
    // of each other.
    EXPECT_GT(glm::length(enemies[0]->object().world_position() - enemies[1]->object().world_position()), 0.8f);
}

// Two enemies on one spot step aside along x; with the player on that line, one of them is
// pushed straight back against its way and must stand, not walk off into nowhere.
TEST_F(Frameworks, EnemiesOnOneSpotInLineWithThePlayerStayOnTheMap) {
    for (const float side : {-6.0f, 6.0f}) {
        SCOPED_TRACE(side);
        // Clears away the pair from the other side, which would otherwise crowd the player and be
        // measured again.
        for (auto* enemy : game.engine().world().find_all_live<npc::Walker>()) game.engine().world().destroy(enemy->object());
        game.frames(1);
        spawn({side, 0, 0});
        spawn({side, 0, 0});
        game.seconds(4.0);
        for (const auto* enemy : game.engine().world().find_all_live<npc::Walker>()) {
            const Vec3 at = enemy->object().world_position();
            // Checked first because a NaN position would fail the distance check too, but with a
            // misleading message.
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.z)) << "an enemy left the map";
            EXPECT_LT(glm::length(at - player().world_position()), 3.0f) << "an enemy never reached the player";
        }
    }
}

// The wall (z 9.75 to 10.25) stands between the enemy and the player; unhindered, the walk
// would end far past it.
TEST_F(Frameworks, EnemiesDoNotWalkThroughWalls) {
    npc::Health& enemy = spawn({0, 0, 11.5f});
    // Two seconds at speed 3 would take the enemy from z 11.5 to 5.5. With a radius of 0.4 it
    // should come to rest near 10.65, between the two bounds.
    game.seconds(2.0);
    const float z = enemy.object().world_position().z;
    EXPECT_GT(z, 10.25f) << "walked through the wall";
    EXPECT_LT(z, 11.0f) << "never reached the wall";
}

// A hit box is only for rays: a character walks through it (the enemy's own included).
TEST_F(Frameworks, CharactersWalkThroughHitBoxes) {
    // The box is 4 m wide and 3 m high from the floor up, so a walker heading straight for the
    // player cannot pass beside it or under it.
    game.engine().instantiate(*game.engine().active_scene()->prefab("LooseHitBox"), {0, 0, -6}, Quat{1, 0, 0, 0});
    npc::Health& enemy = spawn({0, 0, -9});
    game.seconds(2.0);
    // The box ends at z -5.85. Unhindered, the enemy gets to about -3, so -5 is well past the box
    // yet within reach.
    EXPECT_GT(enemy.object().world_position().z, -5.0f);
}

TEST_F(Frameworks, HitBoxesFollowAWalkingEnemy) {
    npc::Health& enemy = spawn({0, 0, -12});
    game.seconds(1.5);
    const Vec3 at = enemy.object().world_position();
    ASSERT_GT(at.z, -9.0f) << "the enemy did not walk";
    // Sends a ray along x at head height, from 3 m to the left of the place to 3 m to its right,
    // so it meets a hit box only if one is there now.
    auto head_ray = [&](Vec3 where) {
        return game.engine().physics().raycast({where.x - 3, where.y + 1.7f, where.z}, {1, 0, 0}, 6.0f);
    };
    const auto now = head_ray(at);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->tag, "HitBox");
    EXPECT_FALSE(head_ray({0, 0, -12})) << "the hit box stayed where the enemy spawned";
}

// The fallen body lets characters and shots through at once, and leaves the world when it goes.
TEST_F(Frameworks, ADeadEnemysBodyStopsBlocking) {
    // Taken before any enemy exists, so it covers only the scene's own colliders. Each enemy adds
    // two, its body and its hit box.
    const std::size_t colliders = game.engine().physics().size();
    npc::Health& fallen = spawn({0, 0, -5});
    npc::Health& behind = spawn({0, 0, -8});
    game.frames(1);
    fallen.take_damage(1000.0f);
    EXPECT_FALSE(game.engine().physics().raycast({-3, 0.8f, -5}, {1, 0, 0}, 6.0f)) << "the body still meets rays";
    // Starting at z -8, the second enemy can cover up to 7.5 m in this time. It has to pass the
    // body at -5 to get beyond -4.
    game.seconds(2.5);
    EXPECT_GT(behind.object().world_position().z, -4.0f) << "the body still blocks the enemy behind it";

    // Added to the 2.5 seconds already gone, this is safely past the removal time.
    game.seconds(npc::Health::kBodyRemovalSeconds);
    EXPECT_EQ(game.engine().physics().size(), colliders + 2) << "only the living enemy's colliders stay";
}

TEST_F(Frameworks, PlayerDeathRaisesTheDeadFlagOnceAndStartResetsTime) {
    auto& body = *player().get<fps::Player>();
    body.damage(60.0f);
    EXPECT_FALSE(GameManager::CheckDead);
    // From 40 hit points a blow of 60 would give -20; the value must stop at 0.
    body.damage(60.0f);
    EXPECT_TRUE(body.dead());
    EXPECT_TRUE(body.restarting);
    EXPECT_EQ(body.hit_points, 0.0f);
    EXPECT_TRUE(GameManager::CheckDead);
    // Lowered by hand so that a second death report would show: a hit on a dead player must leave
    // it down.
    GameManager::CheckDead = false;
    body.damage(60.0f);
    EXPECT_FALSE(GameManager::CheckDead);

    game.engine().time().set_scale(0.0);
    // Loading starts the player again, and the game's start hook puts the stopped time scale back
    // to 1. The body reference from above is not used after this.
    ASSERT_EQ(game.engine().load_now("Arena"), "");
    EXPECT_EQ(game.engine().time().scale(), 1.0);
}

TEST_F(Frameworks, WeaponListSwitchesOnlyToCarriedGuns) {
    auto& guns = *player().get<fps::WeaponManager>();
    // Tells whether the gun's object is active. The position must lie within the list, as the
    // index is not checked.
    auto shown = [&](int position) { return guns.weapons[static_cast<std::size_t>(position)]->object().active(); };
    EXPECT_EQ(guns.selected, 0);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(2));

    // Guns 0, 2 and 3 are carried. A switch to gun 1 or to a position off the list leaves the
    // selection as it was.
    guns.select(1);  // not carried
    EXPECT_EQ(guns.selected, 0);
    guns.select(8);  // past the list
    guns.select(-1);
    EXPECT_EQ(guns.selected, 0);
    // Stepping passes over gun 1, so the order is 0, 2, 3 and back to 0, and one step back from 0
    // gives 3.
    guns.select_next();
    EXPECT_EQ(guns.selected, 2);
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(shown(0));
    guns.select_next();
    guns.select_next();
    EXPECT_EQ(guns.selected, 0);  // wraps round
    guns.select_previous();
    EXPECT_EQ(guns.selected, 3);
    // Once carried, gun 1 can be selected like the others; the same call was refused above.
    guns.carry(1);
    guns.select(1);
    EXPECT_EQ(guns.selected, 1);
}

}  // namespace
}  // namespace tharvos
