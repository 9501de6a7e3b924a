// Enemies that fight: the navigation grid and walking round walls, sight and hearing, shots
// at the player with their accuracy, hit boxes, and death.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "game/stage/game_manager.hpp"
#include "platform/fps/grenades.hpp"
#include "platform/fps/player.hpp"
#include "platform/npc/hearing.hpp"
#include "platform/npc/health.hpp"
#include "platform/npc/nav_grid.hpp"
#include "platform/npc/navigation.hpp"
#include "platform/npc/soldier.hpp"
#include "platform/npc/walker.hpp"
#include "support/map_game.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

// ---- the grid on its own ----

// 20 m by 20 m of half-metre cells, a wall 0.4 m thick across the middle from x -6 to 6.
npc::NavGrid walled_grid() {
    // That makes 40 cells a side.
    npc::NavGrid grid({-10.0f, -10.0f}, {10.0f, 10.0f}, 0.5f);
    // The last argument is the clearance by which the footprint is widened on each side, so the
    // blocked strip reaches x ±6.45 and z ±0.65.
    grid.block({.centre = {0, 0, 0}, .half = {6.0f, 0.2f}, .tall = true}, 0.45f);
    return grid;
}

// Returns the points to walk to, ending at the goal or the free spot nearest to it. The start is
// not among them, so a straight walk is a single point; an empty list means that there is no way.
std::vector<Vec3> way(const npc::NavGrid& grid, Vec3 from, Vec3 to) {
    std::vector<Vec3> points;
    grid.find_path(from, to, points);
    return points;
}

// Checks the legs one after another, beginning with the one from the start to the first point. An
// empty path has no legs and counts as clear, so a caller has to check the size first.
bool crosses_blocked(const npc::NavGrid& grid, const std::vector<Vec3>& points, Vec3 from) {
    for (const Vec3& to : points) {
        if (!grid.clear_line(from, to)) return true;
        from = to;
    }
    return false;
}

TEST(NavGrid, WaysGoRoundObstaclesAndNeverThroughThem) {
    struct Case {
        const char* what;
        Vec3 from, to;
        std::size_t fewest_points;
    };
    const Case cases[] = {
        {"open ground: straight there", {-8, 0, -8}, {-8, 0, -2}, 1},
        {"wall in between: round its end", {0, 0, -5}, {0, 0, 5}, 2},
        {"goal inside the wall: the free spot beside it", {0, 0, -5}, {0, 0, 0}, 1},
    };
    const npc::NavGrid grid = walled_grid();
    for (const Case& c : cases) {
        const auto path = way(grid, c.from, c.to);
        // Also guards path.back() below, since each case expects at least one point.
        ASSERT_GE(path.size(), c.fewest_points) << c.what;
        EXPECT_FALSE(crosses_blocked(grid, path, c.from)) << c.what;
        // A goal in the middle of the wall lies 0.65 m from its blocked edge, so the free spot
        // beside it is still less than a metre away.
        EXPECT_LT(glm::length(path.back() - c.to), 1.0f) << c.what;
    }
    // Round the end means past x = ±6.45, where the widened wall stops.
    const auto round = way(grid, {0, 0, -5}, {0, 0, 5});
    // The first point is where the path turns, so it must already lie beyond the blocked strip.
    // Either end of the wall will do, hence the absolute value.
    EXPECT_GT(std::abs(round.front().x), 6.4f);
}

TEST(NavGrid, NoWayIntoAWalledInPlace) {
    npc::NavGrid grid({-10.0f, -10.0f}, {10.0f, 10.0f}, 0.5f);
    // Each wall is 6.4 m long and set 3 m from the middle, so the four overlap at the corners and
    // leave no gap.
    for (const auto& wall : {npc::NavGrid::Footprint{.centre = {0, 0, 3}, .half = {3.2f, 0.2f}},
                             npc::NavGrid::Footprint{.centre = {0, 0, -3}, .half = {3.2f, 0.2f}},
                             npc::NavGrid::Footprint{.centre = {3, 0, 0}, .half = {0.2f, 3.2f}},
                             npc::NavGrid::Footprint{.centre = {-3, 0, 0}, .half = {0.2f, 3.2f}}})
        grid.block(wall, 0.45f);
    EXPECT_TRUE(way(grid, {-8, 0, -8}, {0, 0, 0}).empty());
    // The same grid still lets a walker pass outside the ring, so the empty path above comes from
    // the ring alone.
    EXPECT_FALSE(way(grid, {-8, 0, -8}, {8, 0, 8}).empty());
}

TEST(NavGrid, CoverIsBesideATallObstacleOnTheThreatsSide) {
    npc::NavGrid grid({-10.0f, -10.0f}, {10.0f, 10.0f}, 0.5f);
    grid.block({.centre = {0, 0, 0}, .half = {1.0f, 0.3f}, .tall = true}, 0.45f);
    grid.block({.centre = {-6, 0, 0}, .half = {1.0f, 0.3f}, .tall = false}, 0.45f);  // too low to hide behind
    const Vec3 threat{0, 0, 8};
    // The search starts between the two boxes. The spot it finds must have the tall box between
    // itself and the threat at z 8, which puts it at negative z.
    const auto cover = grid.find_cover({-3, 0, -3}, threat, 6.0f, 2.0f, 20.0f);
    ASSERT_TRUE(cover);
    EXPECT_LT(cover->z, -0.5f) << "cover on the threat's side of the box";
    EXPECT_LT(std::abs(cover->x), 1.5f) << "not behind the low box";
    // With the search radius cut from 6 m to 1 m, the spot behind the tall box is out of reach.
    EXPECT_FALSE(grid.find_cover({-3, 0, -3}, threat, 1.0f, 2.0f, 20.0f)) << "nothing within a metre";
}

// ---- enemies in a scene ----

// A floor, a player, an 8 m wall between the player and the far side, a low box and an enemy
// template with a mind of its own.
constexpr const char* kArena = R"({
  "templates": [{"name": "Enemy", "tag": "uzAIZombie", "components": [
      {"type": "npc::Health", "health": 100},
      {"type": "npc::Walker", "speed": 3},
      {"type": "npc::Soldier", "reaction_time": 0.5, "fire_interval": 0.5, "damage": 10, "range": 40,
       "accuracy": 1, "accuracy_far": 1, "keep_distance": 6, "cover_radius": 0, "stage_step": 0.1,
       "stage_limit": 11},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.45, "center": [0, 0.725, 0]}],
    "children": [{"name": "HitBox", "tag": "HitBox", "position": [0, 1.63, 0], "components": [
      {"type": "Collider", "size": [0.32, 0.32, 0.32], "solid": false}]}]},
    {"name": "Runner", "components": [
      {"type": "npc::Health"}, {"type": "npc::Walker", "speed": 3, "stop_distance": 1.5},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.45, "center": [0, 0.725, 0]}]}],
  "objects": [
    {"name": "Navigation", "components": [{"type": "npc::Navigation"}]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [80, 1, 80]}]},
    {"name": "Wall", "position": [0, 1.5, 10], "components": [{"type": "Collider", "size": [8, 3, 0.4]}]},
    {"name": "LowBox", "position": [-20, 0.25, -20], "components": [{"type": "Collider", "size": [2, 0.5, 2]}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "fps::Player", "hit_points": 1000, "max_hit_points": 1000},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}],
     "children": [{"name": "MainCamera", "tag": "MainCamera", "position": [0, 1.6, 0]}]}
  ]})";

// Holds the arena with its player at the origin, on which both spawn and the distances in the
// tests rely. The stage number and death counters are statics, so they are reset before loading
// and again afterwards.
class Enemies : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::global().reset_statics();
        game.write_scene("Arena", kArena);
        ASSERT_EQ(game.engine().load_now("Arena"), "");
    }
    void TearDown() override { Registry::global().reset_statics(); }

    // An enemy at `at`, looking at the player when `facing`, else away from him.
    Object& spawn(Vec3 at, bool facing = true, const char* kind = "Enemy") {
        // The way to the player, who stands at the origin, is simply the opposite of the position.
        // Taking atan2 of x over z gives a yaw of 0 for +z: from (0, 0, -25) the enemy looks along
        // +z, and half a turn more makes it look away.
        const Vec3 to = -at;
        const float yaw = std::atan2(to.x, to.z) + (facing ? 0.0f : glm::pi<float>());
        return *game.engine().instantiate(*game.engine().active_scene()->prefab(kind), at,
                                          glm::angleAxis(yaw, Vec3{0, 1, 0}));
    }
    fps::Player& player() { return *game.engine().world().find("Player")->get<fps::Player>(); }
    // Damage taken so far, counted from the 1000 hit points that the scene gives the player.
    float lost() { return 1000.0f - player().hit_points; }

    testing::TempGame game;
};

TEST_F(Enemies, TheGridIsBuiltFromTheScenesSolidColliders) {
    // Placed before the first frames so that its body and hit box are present when the grid is
    // made, and can be seen to have been left out of it.
    spawn({20, 0, 20});
    game.frames(2);
    const npc::NavGrid& grid = npc::Navigation::of(game.engine().world())->grid();
    struct Case {
        const char* what;
        Vec3 at;
        npc::NavGrid::Cell cell;
    };
    // The wall's face is at z 10.2, so the point at 10.4 is on open floor but too near for a body
    // to stand, and counts as blocked like the wall itself.
    const Case cases[] = {
        {"open floor", {5, 0, 5}, npc::NavGrid::Cell::Free},
        {"the wall", {0, 0, 10}, npc::NavGrid::Cell::Tall},
        {"beside the wall, within clearance", {0, 0, 10.4f}, npc::NavGrid::Cell::Tall},
        {"the low box", {-20, 0, -20}, npc::NavGrid::Cell::Low},
        {"the player is no obstacle", {0, 0, 0}, npc::NavGrid::Cell::Free},
        {"nor is an enemy or its hit box", {20, 0, 20}, npc::NavGrid::Cell::Free},
    };
    for (const Case& c : cases) EXPECT_EQ(grid.cell(grid.index_of(c.at)), c.cell) << c.what;
}

// Behind the wall from the player, it goes round the wall, never into it.
TEST_F(Enemies, AnEnemyWalksRoundAWallToThePlayer) {
    // The Runner template has no Soldier, so the walker alone finds the way, with no sight, cover
    // or fighting to change it.
    Object& enemy = spawn({0, 0, 16}, true, "Runner");
    for (int frame = 0; frame < 60 * 12; ++frame) {
        game.frames(1);
        const Vec3 at = enemy.world_position();
        // The wall's half sizes, 4 m by 0.2 m, each widened by the body's radius of 0.4. A centre
        // inside this box would mean that the body overlaps the wall.
        ASSERT_FALSE(std::abs(at.x) < 4.4f && std::abs(at.z - 10.0f) < 0.6f) << "walked into the wall at frame " << frame;
    }
    EXPECT_LT(glm::length(enemy.world_position()), 2.0f) << "never came round the wall";
}

TEST_F(Enemies, AnEnemyInSightComesUpToAStillPlayerAndShootsAfterItsReaction) {
    Object& enemy = spawn({0, 0, -25});
    game.seconds(0.45);  // a look (0.2 s) and less than its reaction (0.5 s)
    EXPECT_EQ(enemy.get<npc::Soldier>()->mind(), npc::Soldier::Mind::Fight);
    EXPECT_EQ(lost(), 0.0f) << "shot before it had reacted";
    // Coming from 25 m to its keep_distance of 6 takes a little over 6 s at speed 3, which leaves
    // time to settle between the two bounds.
    game.seconds(8.0);
    EXPECT_GT(lost(), 0.0f) << "never shot";
    const float distance = glm::length(enemy.world_position());
    EXPECT_LT(distance, 7.0f) << "did not come up to its distance";
    EXPECT_GT(distance, 5.0f) << "came closer than it keeps";
}

TEST_F(Enemies, ItNoticesByWhatItSeesAndHears) {
    struct Case {
        const char* what;
        Vec3 at;
        bool facing;
        bool shot;      // the player fires once
        float hearing;  // metres
        bool fights;
    };
    // Each row changes one thing from a row near it: distance, facing, the wall, the shot or the
    // hearing range. In the last row the shot is 38 m away while the enemy hears no further than
    // 30, so it stays unaware.
    const Case cases[] = {
        {"in sight ahead", {0, 0, -25}, true, false, 45, true},
        {"out of sight range", {0, 0, -38}, true, false, 45, false},
        {"behind its back", {0, 0, -25}, false, false, 45, false},
        {"behind the wall", {0, 0, 16}, true, false, 45, false},
        {"behind its back, hearing a shot", {0, 0, -25}, false, true, 45, true},
        {"behind the wall, hearing a shot, comes round", {0, 0, 16}, true, true, 45, true},
        {"too far to hear the shot", {0, 0, -38}, false, true, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Enemies from earlier rows would still be fighting the player, so they go before the next
        // one is placed.
        for (auto* other : game.engine().world().find_all_live<npc::Soldier>()) game.engine().world().destroy(other->object());
        Object& enemy = spawn(c.at, c.facing);
        auto& soldier = *enemy.get<npc::Soldier>();
        // Patrolling would turn it round: it stands until the shot or the sight.
        soldier.patrol_pace = 0.0f;
        soldier.hearing_range = c.hearing;
        // Gives the new enemy a frame to start before the shot sounds.
        game.frames(1);
        // The shot comes from where the player stands, so an enemy that goes to look for it comes
        // into sight of him.
        if (c.shot) npc::hear_gunshot(game.engine().world(), {0, 1.5f, 0});
        game.seconds(6.0);
        EXPECT_EQ(soldier.mind() == npc::Soldier::Mind::Fight, c.fights);
    }
}

// A bare Soldier is enough, as the chance depends only on its fields, the distance and the
// player's speed.
TEST(Soldier, HitChanceFallsWithDistanceAndMovementAndRisesGentlyWithTheStage) {
    npc::Soldier s;
    s.range = 40;
    s.accuracy = 0.8f;
    s.accuracy_far = 0.2f;
    s.moving_penalty = 0.25f;
    struct Case {
        const char* what;
        float distance, speed, chance;
    };
    // Standing, the chance falls evenly from 0.8 at the muzzle to 0.2 at full range, so half way
    // it is 0.5, and past the range it is 0. Movement divides it by one plus penalty times speed:
    // 0.8 / (1 + 0.25 * 4) is 0.4, and 0.5 / (1 + 0.25 * 6) is 0.2.
    const Case cases[] = {
        {"point blank, standing", 0, 0, 0.8f},      {"half range", 20, 0, 0.5f},
        {"at range", 40, 0, 0.2f},                  {"beyond range", 40.5f, 0, 0.0f},
        {"point blank, walking 4 m/s", 0, 4, 0.4f}, {"half range, running 6 m/s", 20, 6, 0.2f},
    };
    for (const Case& c : cases) EXPECT_NEAR(s.hit_chance(c.distance, c.speed), c.chance, 1e-5f) << c.what;
}

// The arena's enemy gets 10 % better a stage up to stage 11.
TEST_F(Enemies, LaterStagesMakeEnemiesFightBetterUpToALimit) {
    struct Case {
        int32_t stage;
        float skill;
    };
    // Skill is 1 plus 0.1 for each stage after the first, so stage 2 gives 1.1 and stage 11 gives
    // 2.0; stage 40 gets no more than stage 11.
    for (const Case c : {Case{1, 1.0f}, Case{2, 1.1f}, Case{11, 2.0f}, Case{40, 2.0f}}) {
        // Set before the enemy is spawned, so that it starts in this stage.
        MenuManager::Checkstage = c.stage;
        // About 42 m from the player and so beyond its firing range of 40.
        Object& enemy = spawn({30, 0, 30});
        game.frames(1);
        EXPECT_NEAR(enemy.get<npc::Soldier>()->skill(), c.skill, 1e-5f) << "stage " << c.stage;
        game.engine().world().destroy(enemy);
    }
}

TEST_F(Enemies, KilledItDiesOnceFallsStopsShootingAndGoes) {
    // With two remaining, a single death leaves 1; a second run of the hook would bring it to 0.
    EnemySpawner::RandVal = 2;
    // Placed at its keep_distance of 6, so it can stand and shoot without walking first.
    Object& enemy = spawn({0, 0, -6});
    auto& health = *enemy.get<npc::Health>();
    game.seconds(1.0);
    ASSERT_GT(lost(), 0.0f) << "it must be shooting before it dies";
    // Of 100 health the third hit takes the last, and the other three strike a dead enemy.
    for (int shot = 0; shot < 6; ++shot) health.take_damage(40.0f);
    EXPECT_TRUE(health.dead());
    EXPECT_EQ(EnemySpawner::RandVal, 1) << "the death hook ran other than once";
    EXPECT_EQ(GameManager::CheckEnemyDead, 1);

    const float lost_then = lost();
    game.seconds(npc::Health::kFallSeconds + 0.1);
    // The body's own up axis in world terms: y is 1 while it stands and about 0 once it lies flat,
    // whichever way it fell.
    const Vec3 up = enemy.world_rotation() * Vec3{0, 1, 0};
    EXPECT_LT(std::abs(up.y), 0.05f) << "it did not fall";
    game.seconds(npc::Health::kBodyRemovalSeconds);
    EXPECT_TRUE(game.engine().world().find_all_live<npc::Health>().empty()) << "the body stayed";
    // An exact comparison is right here, because without further shots the hit points are not
    // touched.
    EXPECT_EQ(lost(), lost_then) << "a dead enemy went on shooting";
}

// Seeing the player past the wall's end, it runs behind the wall; with the player out of
// sight there, it comes out again after its wait to find him.
TEST_F(Enemies, ItTakesCoverBehindATallWallAndComesOutToFindThePlayer) {
    // From here the line to the player crosses the wall's depth at x 5.6, beyond its end at x 4,
    // so the enemy sees him from the start.
    Object& enemy = spawn({10, 0, 18});
    auto& soldier = *enemy.get<npc::Soldier>();
    // The arena's template has a radius of 0, which is why the enemies of the other tests take no
    // cover.
    soldier.cover_radius = 12.0f;
    soldier.cover_seconds = 2.0f;
    soldier.patrol_pace = 0.0f;  // it stands, looking at the player, until it sees him
    // The strip on the far side of the wall, from its face at z 10.2 and about as wide as the
    // wall, where the player cannot be seen.
    auto behind_the_wall = [&] {
        const Vec3 at = enemy.world_position();
        return std::abs(at.x) < 4.5f && at.z > 10.2f && at.z < 12.0f;
    };
    game.seconds(4.0);
    EXPECT_EQ(soldier.mind(), npc::Soldier::Mind::Fight);
    EXPECT_TRUE(behind_the_wall()) << "no cover taken";
    EXPECT_FALSE(soldier.sees_player()) << "the wall should hide the player";
    // Long enough for the 2 s wait and for the walk back out to where the player is in view.
    game.seconds(8.0);
    EXPECT_FALSE(behind_the_wall()) << "stayed in cover";
    EXPECT_TRUE(soldier.sees_player());
}

// Hurt from outside its view, it turns on the player.
TEST_F(Enemies, AHitTurnsItOnThePlayer) {
    Object& enemy = spawn({0, 0, -20}, false);
    enemy.get<npc::Soldier>()->patrol_pace = 0.0f;
    game.seconds(1.0);
    // Shows that it had not noticed the player by itself, so the change below comes from the hit.
    ASSERT_NE(enemy.get<npc::Soldier>()->mind(), npc::Soldier::Mind::Fight);
    // Takes only 10 of its 100 health, so it lives to respond.
    enemy.get<npc::Health>()->take_damage(10.0f);
    game.seconds(2.0);
    EXPECT_EQ(enemy.get<npc::Soldier>()->mind(), npc::Soldier::Mind::Fight);
    EXPECT_GT(lost(), 0.0f);
}

// Its shots are heard from where it stands, around the player's view (+z ahead, +x right),
// quieter the further off; its hurts and the player's, and a blast, are heard too.
TEST_F(Enemies, ItsShotsAreHeardFromWhereItStandsAndHitsAndBlastsAreHeard) {
    for (const Vec3 at : {Vec3{25, 0, 0}, Vec3{-8, 0, -8}}) {
        auto& soldier = *spawn(at).get<npc::Soldier>();
        soldier.patrol_pace = 0.0f;  // it stands where it is, looking at the player
        // Already at its chosen distance, it has no reason to come closer, so the direction and
        // distance of its shots stay put.
        soldier.keep_distance = glm::length(at);
    }
    game.seconds(2.0);
    const SoundOutput& heard = game.engine().sound_output();
    // A set, so repeated shots from one place count once and the entries are sorted by angle: the
    // first is the enemy on the right, the last the one behind.
    std::set<std::pair<int, int>> shots;  // angle, distance
    for (std::size_t i = 0; i < heard.recent_count(); ++i)
        if (heard.recent(i).sound == Sound::EnemyShot)
            shots.insert({heard.recent(i).placement.angle, heard.recent(i).placement.distance});
    ASSERT_GE(shots.size(), 2u) << "both must have shot";
    // Angles run clockwise from straight ahead, so +x is 90 and the spot at (-8, -8), behind on
    // the left, is 225. The two stand about 25 m and 11 m away, which the stored distances must
    // reflect.
    EXPECT_EQ(shots.begin()->first, 90) << "the far one on the right";
    EXPECT_EQ(shots.rbegin()->first, 225) << "the near one behind on the left";
    EXPECT_GT(shots.begin()->second, shots.rbegin()->second) << "the far one is quieter";
    EXPECT_GT(heard.played(Sound::PlayerHit), 0u) << "its shots hit (accuracy 1)";

    Object& target = spawn({0, 0, 30}, false);
    auto& health = *target.get<npc::Health>();
    // The count so far, since only the increase matters. Of the three calls that follow, just the
    // one that really takes health may be heard.
    const uint64_t hits = heard.played(Sound::Hit);
    health.take_damage(0.0f);  // nothing taken, nothing heard
    health.take_damage(500.0f);
    health.take_damage(10.0f);  // dead already
    // Set off 8 m behind the player, who looks along +z, so its sound must come from 180.
    fps::Grenades::explode(game.engine(), {.position = {0, 0, -8}, .damage = 100, .radius = 6});
    game.frames(1);
    EXPECT_EQ(heard.played(Sound::Hit), hits + 1);
    ASSERT_EQ(heard.played(Sound::Explosion), 1u);
    for (std::size_t i = 0; i < heard.recent_count(); ++i) {
        if (heard.recent(i).sound != Sound::Explosion) continue;
        EXPECT_EQ(heard.recent(i).placement.angle, 180) << "behind";
    }
}

// Every enemy kind of the three maps: a head that rays meet as a hit box above a body they meet
// as the enemy itself, both leading back to the enemy's health.
TEST(EnemyKinds, EachHasAHeadHitBoxAboveItsBody) {
    struct Case {
        const char* scene;
        const char* kind;
    };
    const Case cases[] = {{"IndustryScene", "Dushman 0"}, {"IndustryScene", "Dushman 1"}, {"TownScene", "Terrorist 0"},
                          {"TownScene", "Terrorist 1"},   {"NewSnowScene", "SnowEnemies"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A new game for each kind, so nothing from the last map or enemy is in the ray's way.
        testing::MapGame game;
        ASSERT_EQ(game.load(c.scene), "");
        Object& enemy = *game.engine().instantiate(*game.engine().active_scene()->prefab(c.kind), {0, 0, 27},
                                                   Quat{1, 0, 0, 0});
        game.frames(1);
        for (const auto& [height, tag] : {std::pair{1.63f, "HitBox"}, std::pair{0.8f, "uzAIZombie"}}) {
            // Read after the frame, as the enemy may have moved. Only x and z follow it; the ray's
            // height is measured from the world's zero.
            const Vec3 at = enemy.world_position();
            const auto ray = game.engine().physics().raycast({at.x - 2, height, at.z}, {1, 0, 0}, 4.0f);
            ASSERT_TRUE(ray) << tag;
            EXPECT_EQ(ray->tag, tag);
            // The ray gives its owner back as an untyped pointer, and the cast is valid because
            // that owner is a Collider. From its object the loop climbs the parents to the first
            // one with health: the body's object itself, or one step up from the head. If none has
            // any, owner ends as null and the check fails without a crash.
            const Object* owner = &static_cast<const Collider*>(ray->owner)->object();
            while (owner && !owner->get<npc::Health>()) owner = owner->parent();
            EXPECT_EQ(owner, &enemy) << tag;
        }
    }
}

}  // namespace
}  // namespace tharvos
