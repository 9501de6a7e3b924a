#pragma once
// A small arena for the first-person framework, with the player's controls filled by the
// test itself: a floor, a wall behind the player, a crate to its right, and an enemy that
// stands still, and one that only listens. The player stands at the origin facing +z with its
// eye 1.6 m up.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "platform/fps/camera_control.hpp"
#include "platform/fps/controls.hpp"
#include "platform/fps/movement.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"
#include "platform/framework_hooks.hpp"
#include "platform/npc/health.hpp"
#include "support/temp_game.hpp"

namespace tharvos::testing {

// Positions: 0 a test gun without spread, 1 a knife, 2 a shotgun, 3 to 7 not carried, 8 a grenade.
inline constexpr const char* kFpsArena = R"({
  "templates": [{"name": "Enemy", "tag": "uzAIZombie", "components": [
      {"type": "npc::Health", "health": 100},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.6, "center": [0, 0.81, 0]}],
    "children": [{"name": "HitBox", "tag": "HitBox", "position": [0, 1.7, 0],
      "components": [{"type": "Collider", "size": [0.3, 0.3, 0.3], "solid": false}]}]},
    {"name": "Listener", "tag": "uzAIZombie", "components": [
      {"type": "npc::Health", "health": 100},
      {"type": "npc::Walker", "speed": 0},
      {"type": "npc::Soldier", "sight_range": 0, "hearing_range": 20, "patrol_radius": 0},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.6, "center": [0, 0.81, 0]}]}],
  "objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [200, 1, 200]}]},
    {"name": "Wall", "position": [0, 1.5, -6], "components": [{"type": "Collider", "size": [4, 3, 0.5]}]},
    {"name": "Crate", "position": [6, 0.5, 0], "components": [{"type": "Collider", "size": [1, 1, 1]}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "fps::Player", "hit_points": 100, "max_hit_points": 100},
      {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
      {"type": "fps::Movement"},
      {"type": "fps::WeaponManager", "weapons": ["Player/Eye/weapons 0", "Player/Eye/weapons 1",
         "Player/Eye/weapons 2", "Player/Eye/weapons 3", "Player/Eye/weapons 4", "Player/Eye/weapons 5",
         "Player/Eye/weapons 6", "Player/Eye/weapons 7", "Player/Eye/weapons 8"]}],
     "children": [{"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0],
       "components": [{"type": "fps::CameraControl", "player": "Player"}],
       "children": [
        {"name": "weapons 0", "components": [{"type": "fps::Weapon", "carried": true, "damage": 25,
          "head_multiplier": 2, "range": 100, "rounds_per_minute": 600, "fire_modes": ["semi", "auto", "burst"],
          "burst_rounds": 3, "spread": 0, "aim_spread": 0, "recoil": 2, "magazine": 30, "reserve": 90,
          "reload_seconds": 1, "aim_field_of_view": 40, "melee_damage": 20, "melee_range": 1.8}]},
        {"name": "weapons 1", "active": false, "components": [{"type": "fps::Weapon", "carried": true,
          "kind": "melee", "damage": 50, "range": 2, "rounds_per_minute": 120, "magazine": 0, "reserve": 0}]},
        {"name": "weapons 2", "active": false, "components": [{"type": "fps::Weapon", "carried": true,
          "damage": 10, "pellets": 8, "spread": 6, "aim_spread": 6, "magazine": 6, "reserve": 0}]},
        {"name": "weapons 3", "active": false, "components": [{"type": "fps::Weapon"}]},
        {"name": "weapons 4", "active": false, "components": [{"type": "fps::Weapon"}]},
        {"name": "weapons 5", "active": false, "components": [{"type": "fps::Weapon"}]},
        {"name": "weapons 6", "active": false, "components": [{"type": "fps::Weapon"}]},
        {"name": "weapons 7", "active": false, "components": [{"type": "fps::Weapon"}]},
        {"name": "weapons 8", "active": false, "components": [{"type": "fps::Weapon", "carried": true,
          "kind": "grenade", "damage": 120, "magazine": 1, "reserve": 2, "reload_seconds": 0.5,
          "fuse_seconds": 2, "throw_speed": 12, "blast_radius": 6}]}]}]}
  ]})";

// The controls the arena's player reads, and how many times it died; captureless hooks keep
// them in statics.
inline fps::Controls arena_controls;
inline int arena_deaths = 0;

class FpsArena : public ::testing::Test {
protected:
    void SetUp() override {
        arena_controls = {};
        arena_deaths = 0;
        hooks::register_hooks({
            .player_died = [] { ++arena_deaths; },
            .player_controls = [](Object&) -> const fps::Controls* { return &arena_controls; },
        });
        game.write_scene("Arena", kFpsArena);
        ASSERT_EQ(game.engine().load_now("Arena"), "");
        game.frames(30);  // settled on the floor
    }
    void TearDown() override { hooks::register_hooks({}); }

    // One frame with the controls that `set` fills; everything let go again after it.
    void frame_with(const std::function<void(fps::Controls&)>& set) {
        set(arena_controls);
        game.frames(1);
        arena_controls = {};
    }
    // The same controls held for `frames` frames.
    void hold(int frames, const std::function<void(fps::Controls&)>& set) {
        for (int i = 0; i < frames; ++i) {
            set(arena_controls);
            game.frames(1);
        }
        arena_controls = {};
    }
    void pull_trigger() {
        frame_with([](fps::Controls& c) { c.firePress = c.fireHold = true; });
    }

    npc::Health& spawn(Vec3 at) {
        Object* enemy = game.engine().instantiate(*game.engine().active_scene()->prefab("Enemy"), at, Quat{1, 0, 0, 0});
        game.frames(1);
        return *enemy->get<npc::Health>();
    }
    // Turns the view onto a point of the world.
    void aim_at(Vec3 target) {
        const Vec3 way = target - eye().object().world_position();
        eye().look_at_angles(glm::degrees(std::atan2(way.x, way.z)),
                             glm::degrees(std::atan2(way.y, std::hypot(way.x, way.z))));
    }

    Object& body() { return *game.engine().world().find("Player"); }
    fps::Player& player() { return *body().get<fps::Player>(); }
    fps::Movement& legs() { return *body().get<fps::Movement>(); }
    fps::WeaponManager& guns() { return *body().get<fps::WeaponManager>(); }
    fps::CameraControl& eye() { return *game.engine().world().find("Player/Eye")->get<fps::CameraControl>(); }
    fps::Weapon& gun(int position) { return *guns().at(position); }

    TempGame game;
};

}  // namespace tharvos::testing
