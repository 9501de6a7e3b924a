// The player's weapons: damage by hit box, fire modes and rate, magazines and reload, the
// sights, melee, grenades and their falloff, and switching.
//
//   Rounds      hit boxes and range, shotgun pellets, fire modes and rate
//   Magazines   reload from the reserve, a reload dropped when the gun is put away
//   Spread      the sights, the body's state, bloom; recoil; enemies hearing shots
//   Melee       blades and gun butts at arm's length
//   Grenades    falloff, shelter, the arc and fuse, the quick throw
//   Switching   slots, next and previous, wheel, pad; a dead player; unknown names
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>
#include <vector>

#include "engine/engine.hpp"
#include "platform/fps/grenades.hpp"
#include "platform/fps/hits.hpp"
#include "platform/npc/soldier.hpp"
#include "platform/alone/fps_arena.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

class Weapons : public testing::FpsArena {};

struct ShotCase {
    const char* what;
    Vec3 enemy;       // where it stands
    Vec3 aim;         // the point the view is turned on
    float health_after;
};

// The enemy's head hit box is 1.55 to 1.85 m up; its body below. The wall stands at z -6.
constexpr ShotCase kShots[] = {
    {"body", {0, 0, 10}, {0, 0.8f, 10}, 75.0f},
    {"head_takes_the_multiplier", {0, 0, 10}, {0, 1.7f, 10}, 50.0f},
    {"a_miss_beside_it", {0, 0, 10}, {2, 0.8f, 10}, 100.0f},
    {"behind_the_wall", {0, 0, -10}, {0, 0.8f, -10}, 100.0f},
    {"out_of_range", {0, 0, 110}, {0, 0.8f, 110}, 100.0f},
    {"far_but_in_range", {0, 0, 95}, {0, 1.7f, 95}, 50.0f},
};

TEST_F(Weapons, ARoundHurtsTheEnemyByTheHitBoxItMeets) {
    for (const ShotCase& c : kShots) {
        SCOPED_TRACE(c.what);
        npc::Health& enemy = spawn(c.enemy);
        aim_at(c.aim);
        pull_trigger();
        EXPECT_FLOAT_EQ(enemy.health(), c.health_after);
        game.engine().world().destroy(enemy.object());
        game.frames(60);  // the kick settles
    }
}

TEST_F(Weapons, AShotgunShellIsManyPelletsOverACone) {
    npc::Health& enemy = spawn({0, 0, 4});
    guns().select(2);
    game.frames(1);
    aim_at({0, 0.8f, 4});
    pull_trigger();
    // Eight pellets of 10 within 6 degrees: at 4 m most meet the body, not every one.
    EXPECT_LT(enemy.health(), 100.0f - 30.0f);
    EXPECT_GE(enemy.health(), 100.0f - 8 * 20.0f);
    EXPECT_EQ(gun(2).ammo(), 5) << "one shell for all eight";
}

struct ModeCase {
    const char* what;
    int mode_switches;  // from "semi": auto, then burst
    int frames_held;
    int rounds;
};

// 600 rounds a minute: one every 0.1 s, the first at once.
constexpr ModeCase kModes[] = {
    {"semi_fires_once_however_long_held", 0, 60, 1},
    {"auto_fires_at_its_rate", 1, 60, 10},
    {"auto_tap", 1, 1, 1},
    {"burst_fires_its_rounds_on_one_pull", 2, 60, 3},
    {"burst_tap_still_fires_all", 2, 1, 3},
    {"modes_wrap_round", 3, 60, 1},
};

TEST_F(Weapons, FireModesAndRate) {
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.mode_switches; ++i) frame_with([](fps::Controls& k) { k.fireModePress = true; });
        const int before = gun(0).ammo();
        frame_with([](fps::Controls& k) { k.firePress = k.fireHold = true; });
        hold(c.frames_held - 1, [](fps::Controls& k) { k.fireHold = true; });
        game.frames(30);
        EXPECT_EQ(before - gun(0).ammo(), c.rounds);
        // Back to semi for the next case.
        while (gun(0).fire_mode() != "semi") frame_with([](fps::Controls& k) { k.fireModePress = true; });
        frame_with([](fps::Controls& k) { k.reloadPress = true; });
        game.seconds(1.1);
    }
}

TEST_F(Weapons, AnEmptyMagazineReloadsFromTheReserveInItsTime) {
    fps::Weapon& g = gun(0);
    g.reserve = 40;
    for (int i = 0; i < 30; ++i) {
        pull_trigger();
        game.frames(6);
    }
    EXPECT_EQ(g.ammo(), 0);
    pull_trigger();  // an empty gun clicks into a reload
    EXPECT_TRUE(g.reloading());
    EXPECT_EQ(g.ammo(), 0);
    game.seconds(0.5);
    pull_trigger();
    EXPECT_EQ(g.ammo(), 0) << "no round while reloading";
    game.seconds(0.6);
    EXPECT_FALSE(g.reloading());
    EXPECT_EQ(g.ammo(), 30);
    EXPECT_EQ(g.reserve, 10);

    // A reload takes only what the reserve has left.
    for (int i = 0; i < 25; ++i) {
        pull_trigger();
        game.frames(6);
    }
    frame_with([](fps::Controls& k) { k.reloadPress = true; });
    game.seconds(1.1);
    EXPECT_EQ(g.ammo(), 15);
    EXPECT_EQ(g.reserve, 0);

    // Nothing left to load, or nothing missing: no reload.
    frame_with([](fps::Controls& k) { k.reloadPress = true; });
    EXPECT_FALSE(g.reloading());
    g.reserve = 5;
    for (int i = 0; i < 16; ++i) {  // the last pull clicks
        pull_trigger();
        game.frames(6);
    }
    EXPECT_TRUE(g.reloading());
    game.seconds(1.1);
    EXPECT_EQ(g.ammo(), 5);
    frame_with([](fps::Controls& k) { k.reloadPress = true; });
    EXPECT_FALSE(g.reloading()) << "the reserve is empty";
}

TEST_F(Weapons, PuttingAGunAwayDropsItsReload) {
    pull_trigger();
    frame_with([](fps::Controls& k) { k.reloadPress = true; });
    ASSERT_TRUE(gun(0).reloading());
    frame_with([](fps::Controls& k) { k.selectWeap1Press = true; });
    game.seconds(1.5);
    frame_with([](fps::Controls& k) { k.selectWeap0Press = true; });
    game.frames(2);
    EXPECT_FALSE(gun(0).reloading());
    EXPECT_EQ(gun(0).ammo(), 29);
    EXPECT_EQ(gun(0).reserve, 90);
}

// Down the sights the view narrows and the rounds keep to the line of sight; from the hip
// they scatter. Each round kicks the view up, and it settles back.
TEST_F(Weapons, TheSightsNarrowTheViewAndTheSpread) {
    gun(0).spread = 8.0f;
    // Twenty rounds at a head 10 m off, each after the view has settled; a dead enemy is
    // replaced by a fresh one.
    auto head_hits = [&](bool aiming) {
        frame_with([](fps::Controls& k) { k.reloadPress = true; });  // a full magazine for each
        game.seconds(1.1);
        npc::Health* target = &spawn({0, 0, 10});
        int hits = 0;
        for (int i = 0; i < 20; ++i) {
            if (target->dead()) {
                game.engine().world().destroy(target->object());
                target = &spawn({0, 0, 10});
            }
            aim_at({0, 1.7f, 10});
            const float before = target->health();
            frame_with([&](fps::Controls& k) { k.firePress = k.fireHold = true, k.zoomHold = aiming; });
            hits += before - target->health() == 50.0f;
            hold(40, [&](fps::Controls& k) { k.zoomHold = aiming; });
        }
        game.engine().world().destroy(target->object());
        game.frames(1);
        return hits;
    };
    hold(60, [](fps::Controls& k) { k.zoomHold = true; });
    EXPECT_NEAR(eye().field_of_view, 40.0f, 0.5f);
    EXPECT_TRUE(gun(0).aiming());
    EXPECT_EQ(head_hits(true), 20) << "down the sights every round keeps to the line of sight";
    game.frames(60);
    EXPECT_NEAR(eye().field_of_view, eye().normal_field_of_view, 0.5f);
    // From the hip they scatter over a cone 2.8 m across at 10 m: few meet the head.
    EXPECT_LT(head_hits(false), 5);
    EXPECT_EQ(gun(0).ammo(), 10) << "every pull fired";

    aim_at({0, 1.6f, 10});
    pull_trigger();
    const Vec3 kicked = eye().object().world_rotation() * Vec3{0, 0, 1};
    EXPECT_GT(kicked.y, std::sin(glm::radians(1.0f))) << "the view kicks up";
    game.seconds(1.0);
    EXPECT_NEAR((eye().object().world_rotation() * Vec3{0, 0, 1}).y, 0.0f, 0.01f) << "and settles";
}

struct SpreadCase {
    const char* what;
    bool jump;  // first
    void (*held)(fps::Controls&);
    int frames;
    float spread;  // degrees
};

// The test gun: 2 degrees from the hip, 0.5 down the sights; walking at full speed widens by
// 60 %, the air doubles, a crouch narrows by 30 %.
const SpreadCase kSpreads[] = {
    {"standing", false, [](fps::Controls&) {}, 30, 2.0f},
    {"sights", false, [](fps::Controls& k) { k.zoomHold = true; }, 30, 0.5f},
    {"crouched", false, [](fps::Controls& k) { k.crouchHold = true; }, 30, 1.4f},
    {"walking", false, [](fps::Controls& k) { k.moveY = 1; }, 60, 3.2f},
    {"walking_down_the_sights", false, [](fps::Controls& k) { k.moveY = 1, k.zoomHold = true; }, 60, 0.5f * 1.36f},
    {"in_the_air", true, [](fps::Controls&) {}, 8, 4.0f},
};

TEST_F(Weapons, SpreadFollowsTheSightsAndTheBody) {
    gun(0).spread = 2.0f;
    gun(0).aim_spread = 0.5f;
    for (const SpreadCase& c : kSpreads) {
        SCOPED_TRACE(c.what);
        body().set_world_position({-20, 0, 20});
        game.frames(60);
        if (c.jump) frame_with([](fps::Controls& k) { k.jumpPress = true; });
        hold(c.frames, c.held);  // read as the last held frame left it
        EXPECT_NEAR(gun(0).current_spread(), c.spread, 0.02f);
    }
}

// Each shot widens the spread by its bloom, up to the most; it narrows again at rest.
TEST_F(Weapons, ShotsBloomTheSpread) {
    gun(0).spread = 1.0f;
    gun(0).bloom = 0.5f;
    gun(0).bloom_max = 2.0f;
    gun(0).bloom_recovery = 2.0f;
    pull_trigger();
    EXPECT_NEAR(gun(0).current_spread(), 1.5f, 1e-4f);
    frame_with([](fps::Controls& k) { k.fireModePress = true; });  // auto
    frame_with([](fps::Controls& k) { k.firePress = k.fireHold = true; });
    hold(59, [](fps::Controls& k) { k.fireHold = true; });
    EXPECT_NEAR(gun(0).current_spread(), 3.0f, 0.05f) << "held at the most";
    game.seconds(0.5);
    EXPECT_NEAR(gun(0).current_spread(), 2.0f, 0.05f);
    game.seconds(1.0);
    EXPECT_NEAR(gun(0).current_spread(), 1.0f, 1e-4f);
}

enum class Noise { Shot, Blade, Blast };

struct EarshotCase {
    const char* what;
    float distance;  // of the listener, behind the player
    Noise noise;
    npc::Soldier::Mind mind;
};

// The listener hears 20 m and sees nothing.
constexpr EarshotCase kEarshots[] = {
    {"a_shot_within_earshot", 15.0f, Noise::Shot, npc::Soldier::Mind::Search},
    {"a_shot_beyond_it", 25.0f, Noise::Shot, npc::Soldier::Mind::Patrol},
    {"a_blade_is_quiet", 15.0f, Noise::Blade, npc::Soldier::Mind::Patrol},
    {"a_blast_within_earshot", 15.0f, Noise::Blast, npc::Soldier::Mind::Search},
};

TEST_F(Weapons, EnemiesWithinEarshotHearEveryShot) {
    for (const EarshotCase& c : kEarshots) {
        SCOPED_TRACE(c.what);
        Object* listener = game.engine().instantiate(*game.engine().active_scene()->prefab("Listener"),
                                                     {12, 0, -c.distance}, Quat{1, 0, 0, 0});
        game.frames(2);
        const auto* mind = listener->get<npc::Soldier>();
        ASSERT_EQ(mind->mind(), npc::Soldier::Mind::Patrol);
        if (c.noise == Noise::Shot) pull_trigger();
        if (c.noise == Noise::Blade) frame_with([](fps::Controls& k) { k.meleePress = true; });
        if (c.noise == Noise::Blast) fps::Grenades::explode(game.engine(), {.position = {12, 0.1f, -3}, .damage = 100, .radius = 5});
        game.frames(2);
        EXPECT_EQ(mind->mind(), c.mind);
        game.engine().world().destroy(*listener);
        game.frames(60);
    }
}

struct MeleeCase {
    const char* what;
    int position;
    float distance;
    float health_after;
};

constexpr MeleeCase kMelee[] = {
    {"knife_in_reach", 1, 1.5f, 50.0f},
    {"knife_out_of_reach", 1, 3.0f, 100.0f},
    {"gun_butt", 0, 1.5f, 80.0f},
};

TEST_F(Weapons, MeleeStrikesAtArmsLength) {
    for (const MeleeCase& c : kMelee) {
        SCOPED_TRACE(c.what);
        npc::Health& enemy = spawn({0, 0, c.distance + 0.4f});
        guns().select(c.position);
        game.frames(2);
        aim_at({0, 1.0f, c.distance + 0.4f});
        frame_with([](fps::Controls& k) { k.meleePress = true; });
        EXPECT_FLOAT_EQ(enemy.health(), c.health_after);
        EXPECT_EQ(gun(0).ammo(), 30) << "a strike fires no round";
        game.engine().world().destroy(enemy.object());
        game.frames(60);
    }
}

struct BlastCase {
    const char* what;
    float full, radius, distance;
    float damage;
};

constexpr BlastCase kBlasts[] = {
    {"centre", 120, 6, 0, 120},
    {"half_way", 120, 6, 3, 60},
    {"edge", 120, 6, 6, 0},
    {"beyond", 120, 6, 9, 0},
    {"no_radius", 120, 0, 0, 0},
    {"not_a_number", 120, 6, std::numeric_limits<float>::quiet_NaN(), 0},
};

TEST(GrenadeBlast, DamageFallsOffInAStraightLineToTheRadius) {
    for (const BlastCase& c : kBlasts) EXPECT_FLOAT_EQ(fps::blast_damage(c.full, c.radius, c.distance), c.damage) << c.what;
}

// Three enemies at 1.5, 3 and 7 m from a blast, and one as near but behind the wall.
TEST_F(Weapons, ABlastHurtsByDistanceAndNotThroughWalls) {
    const Vec3 blast{0, 0.81f, -3};
    npc::Health& near = spawn({1.5f, 0, -3});
    npc::Health& mid = spawn({-3, 0, -3});
    npc::Health& far = spawn({0, 0, 4});
    npc::Health& sheltered = spawn({0, 0, -8});
    fps::Grenades::explode(game.engine(), {.position = blast, .damage = 120, .radius = 6});
    EXPECT_FLOAT_EQ(near.health(), 100.0f - 90.0f);
    EXPECT_FLOAT_EQ(mid.health(), 100.0f - 60.0f);
    EXPECT_FLOAT_EQ(far.health(), 100.0f);
    EXPECT_FLOAT_EQ(sheltered.health(), 100.0f);
}

TEST_F(Weapons, AGrenadeFliesInAnArcAndGoesOffAfterItsFuse) {
    guns().select(8);
    game.frames(2);
    eye().look_at_angles(0.0f, 10.0f);
    pull_trigger();
    ASSERT_EQ(guns().grenades().size(), 1u);
    const float thrown_from = guns().grenades()[0].position.y;
    float highest = thrown_from;
    for (int i = 0; i < 110; ++i) {
        game.frames(1);
        ASSERT_EQ(guns().grenades().size(), 1u) << "went off before its fuse, frame " << i;
        highest = std::max(highest, guns().grenades()[0].position.y);
    }
    const Vec3 landed = guns().grenades()[0].position;
    EXPECT_GT(highest, thrown_from + 0.5f) << "it rises first";
    EXPECT_LT(landed.y, 0.3f) << "and comes down on the floor";
    EXPECT_GT(landed.z, 5.0f) << "well in front of the player";

    npc::Health& enemy = spawn({landed.x + 1.0f, 0, landed.z});
    EXPECT_FLOAT_EQ(enemy.health(), 100.0f);
    game.seconds(0.3);
    EXPECT_TRUE(guns().grenades().empty());
    EXPECT_LT(enemy.health(), 100.0f - 60.0f);
    EXPECT_GT(enemy.health(), 0.0f);

    // One in hand, then the next from the belt; after the last, nothing.
    EXPECT_EQ(gun(8).ammo(), 1);
    EXPECT_EQ(gun(8).reserve, 1);
    pull_trigger();
    game.seconds(0.6);
    pull_trigger();
    game.seconds(0.6);
    pull_trigger();
    EXPECT_EQ(guns().grenades().size(), 2u);
    EXPECT_EQ(gun(8).ammo() + gun(8).reserve, 0);
}

// What the player sees of the fight, through the engine's effects: sparks where a round meets
// the scenery (an enemy shows its hit by its own flash), a grenade where it flies, and its
// blast where it goes off.
class SeenEffects : public Weapons {
protected:
    InstanceLists seen() {
        InstanceLists lists;
        game.engine().effects().gather(game.engine().time().now(), lists);
        return lists;
    }
    // The glowing things within `metres` of `point`.
    std::size_t glowing_near(Vec3 point, float metres) {
        std::size_t n = 0;
        for (const auto& list : seen())
            for (const MeshInstance& instance : list)
                if (instance.glow > 0.0f && glm::distance(Vec3(instance.model[3]), point) < metres) ++n;
        return n;
    }
};

TEST_F(SeenEffects, ARoundSparksOffTheSceneryItMeetsButNotOffAnEnemy) {
    const Vec3 wall_face{0, 1.6f, -5.75f};
    aim_at(wall_face);
    pull_trigger();
    EXPECT_GT(glowing_near(wall_face, 0.5f), 0u) << "sparks on the wall";
    game.seconds(1.0);
    EXPECT_EQ(glowing_near(wall_face, 0.5f), 0u) << "burnt out";

    npc::Health& enemy = spawn({0, 0, 10});
    aim_at({0, 0.8f, 10});
    pull_trigger();
    EXPECT_LT(enemy.health(), 100.0f);
    EXPECT_EQ(glowing_near({0, 0.8f, 10}, 1.5f), 0u);
}

TEST_F(SeenEffects, AGrenadeIsSeenInFlightAndItsBlastWhereItGoesOff) {
    const auto grenades_seen = [this] {
        std::vector<Vec3> at;
        const InstanceLists lists = seen();
        for (const MeshInstance& ball : lists[static_cast<std::size_t>(MeshKind::Sphere)])
            if (ball.glow == 0.0f) at.push_back(Vec3(ball.model[3]));
        return at;
    };
    guns().select(8);
    game.frames(2);
    eye().look_at_angles(0.0f, 10.0f);
    pull_trigger();
    game.frames(30);
    ASSERT_EQ(guns().grenades().size(), 1u);
    ASSERT_EQ(grenades_seen().size(), 1u);
    EXPECT_LT(glm::distance(grenades_seen()[0], guns().grenades()[0].position), 0.3f);
    game.frames(80);
    ASSERT_EQ(guns().grenades().size(), 1u);
    const Vec3 landed = guns().grenades()[0].position;
    game.seconds(0.3);
    ASSERT_TRUE(guns().grenades().empty());
    EXPECT_GT(glowing_near(landed, 2.0f), 0u) << "the fireball";
    game.seconds(Effects::kBlastSeconds);
    EXPECT_TRUE(grenades_seen().empty()) << "the grenade gone, and the smoke with it";
}

TEST_F(Weapons, TheGrenadeButtonThrowsWithoutPuttingTheGunAway) {
    hold(5, [](fps::Controls& k) { k.grenadeHold = true; });
    EXPECT_EQ(guns().grenades().size(), 1u) << "one throw per push";
    EXPECT_EQ(guns().selected, 0);
    game.frames(1);
    hold(5, [](fps::Controls& k) { k.grenadeHold = true; });
    EXPECT_EQ(guns().grenades().size(), 2u);
}

struct SwitchCase {
    const char* what;
    void (*press)(fps::Controls&);
    int selected;
};

// Carried: 0, 1, 2 and 8; 3 to 7 are not. The list starts on 0.
const SwitchCase kSwitches[] = {
    {"slot_2", [](fps::Controls& k) { k.selectWeap2Press = true; }, 2},
    {"slot_not_carried", [](fps::Controls& k) { k.selectWeap3Press = true; }, 0},
    {"slot_past_the_list", [](fps::Controls& k) { k.selectWeap9Press = true; }, 0},
    {"slot_8", [](fps::Controls& k) { k.selectWeap8Press = true; }, 8},
    {"next", [](fps::Controls& k) { k.selectNextPress = true; }, 1},
    {"previous_wraps", [](fps::Controls& k) { k.selectPrevPress = true; }, 8},
    {"wheel_up", [](fps::Controls& k) { k.mouseWheel = 1.0f; }, 1},
    {"wheel_down", [](fps::Controls& k) { k.mouseWheel = -1.0f; }, 8},
    {"pad_right", [](fps::Controls& k) { k.xboxDpadRightPress = true; }, 1},
    {"pad_left", [](fps::Controls& k) { k.xboxDpadLeftPress = true; }, 8},
    {"pad_down_is_the_grenade", [](fps::Controls& k) { k.xboxDpadDownPress = true; }, 8},
    {"grenade", [](fps::Controls& k) { k.selectGrenPress = true; }, 8},
};

TEST_F(Weapons, SwitchingBySlotNextPreviousAndTheWheel) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.what);
        guns().select(0);
        game.frames(1);
        frame_with(c.press);
        EXPECT_EQ(guns().selected, c.selected);
        for (int i = 0; i < static_cast<int>(guns().weapons.size()); ++i)
            EXPECT_EQ(guns().weapons[static_cast<std::size_t>(i)]->object().active(), i == guns().selected);
    }
}

// A pad press can stay up for frames (left straight to right): it switches once.
TEST_F(Weapons, AStuckPadPressSwitchesOnce) {
    hold(10, [](fps::Controls& k) { k.xboxDpadRightPress = true; });
    EXPECT_EQ(guns().selected, 1);
}

TEST_F(Weapons, ADeadPlayerNeitherFiresNorSwitches) {
    npc::Health& enemy = spawn({0, 0, 10});
    player().damage(1000.0f);
    aim_at({0, 0.8f, 10});
    pull_trigger();
    frame_with([](fps::Controls& k) { k.selectWeap2Press = true; });
    EXPECT_FLOAT_EQ(enemy.health(), 100.0f);
    EXPECT_EQ(gun(0).ammo(), 30);
    EXPECT_EQ(guns().selected, 0);
}

// A weapon the scene describes with names it does not know says so once and still fires.
TEST_F(Weapons, UnknownKindsAndModesAreLoggedAndLeftOut) {
    std::string scene = testing::kFpsArena;
    const std::string plain = R"({"name": "weapons 3", "active": false, "components": [{"type": "fps::Weapon"}]})";
    scene.replace(scene.find(plain), plain.size(),
                  R"({"name": "weapons 3", "active": false, "components": [{"type": "fps::Weapon", "carried": true,
                      "kind": "laser", "fire_modes": ["rapid", "auto"], "spread": 0}]})");
    game.write_scene("Odd", scene);
    ASSERT_EQ(game.engine().load_now("Odd"), "");
    const auto lines = game.engine().log().tail(50);
    auto logged = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(logged("Weapon on \"Player/Eye/weapons 3\": unknown kind \"laser\", using a gun"));
    EXPECT_TRUE(logged("Weapon on \"Player/Eye/weapons 3\": unknown fire mode \"rapid\", left out"));

    guns().select(3);
    game.frames(2);
    EXPECT_EQ(gun(3).fire_mode(), "auto");
    frame_with([](fps::Controls& k) { k.firePress = k.fireHold = true; });
    hold(29, [](fps::Controls& k) { k.fireHold = true; });
    EXPECT_EQ(gun(3).ammo(), 30 - 5);
}

}  // namespace
}  // namespace tharvos
