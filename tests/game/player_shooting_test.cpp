// The player's guns in the shipped map scenes: with each gun of the shop, a player who turns
// onto the nearest enemy's head and keeps pulling the trigger clears the first stage of each
// map through the enemy-death hook, reloading on the way. The enemies fight back; the player
// holds fire while none is in the open, as a player would, to keep his rounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "game/frontend/guns_selection.hpp"
#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "game/stage/game_manager.hpp"
#include "platform/fps/camera_control.hpp"
#include "platform/fps/controls.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"
#include "platform/framework_hooks.hpp"
#include "platform/npc/health.hpp"
#include "platform/npc/soldier.hpp"
#include "support/map_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

fps::Controls controls;

struct ShootingCase {
    const char* what;
    int32_t gun;  // CheckGun
    int32_t map;
    const char* scene;
};

const ShootingCase kCases[] = {
    {"mp5_map_1", 0, 1, "IndustryScene"},    {"pistol_map_1", 1, 1, "IndustryScene"},
    {"shotgun_map_2", 2, 2, "TownScene"},     {"ak47_map_2", 3, 2, "TownScene"},
    {"m4_map_3", 4, 3, "NewSnowScene"},       {"sniper_map_3", 5, 3, "NewSnowScene"},
};

class PlayerShooting : public ::testing::TestWithParam<ShootingCase> {
protected:
    void SetUp() override {
        game_hooks_ = hooks::registered_hooks();
        hooks::FrameworkHooks with_controls = game_hooks_;
        with_controls.player_controls = [](Object&) -> const fps::Controls* { return &controls; };
        hooks::register_hooks(with_controls);
        controls = {};
    }
    void TearDown() override { hooks::register_hooks(game_hooks_); }

    hooks::FrameworkHooks game_hooks_;
};

bool in_the_open(const npc::Health& enemy) {
    const auto* mind = enemy.object().get<npc::Soldier>();
    return !mind || mind->sees_player();
}

// The nearest living enemy, one in the open before one behind cover.
npc::Health* nearest_living(Engine& engine, const Vec3& from) {
    npc::Health* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (npc::Health* enemy : engine.world().find_all_live<npc::Health>()) {
        const float hidden = in_the_open(*enemy) ? 0.0f : 1000.0f;
        const float distance = glm::length(enemy->object().world_position() - from) + hidden;
        if (!enemy->dead() && distance < best) best = distance, nearest = enemy;
    }
    return nearest;
}

TEST_P(PlayerShooting, EachGunClearsTheFirstStage) {
    const ShootingCase c = GetParam();
    testing::MapGame game;
    GunsSelection::CheckGun = c.gun;
    MenuManager::CheckMap = c.map;
    MenuManager::Checkstage = 1;
    ASSERT_EQ(game.load(c.scene), "");
    game.frames(1);
    auto* player = game.engine().world().find_first_live<fps::Player>();
    ASSERT_NE(player, nullptr);
    auto* eye = game.engine().main_camera()->get<fps::CameraControl>();
    const fps::Weapon& gun = *player->object().get<fps::WeaponManager>()->current();
    const int32_t full = gun.ammo() + gun.reserve;

    for (int frame = 0; frame < 60 * 60 && GameManager::CheckCompleter == 0; ++frame) {
        player->hit_points = player->max_hit_points;  // whatever the enemies do, this is about the guns
        for (npc::Soldier* enemy : game.engine().world().find_all_live<npc::Soldier>()) {
            if (!enemy->sees_player()) enemy->alert(player->object().world_position());
        }
        npc::Health* target = nearest_living(game.engine(), player->object().world_position());
        if (target) {
            const Vec3 way = target->object().world_position() + Vec3{0.0f, 1.63f, 0.0f} - eye->object().world_position();
            eye->look_at_angles(glm::degrees(std::atan2(way.x, way.z)),
                                glm::degrees(std::atan2(way.y, std::hypot(way.x, way.z))));
        }
        const bool shoot = target && in_the_open(*target);
        controls.fireHold = shoot;
        controls.firePress = shoot && frame % 8 == 0;
        game.frames(1);
    }
    EXPECT_EQ(GameManager::CheckCompleter, 1) << "enemies left: " << EnemySpawner::RandVal;
    EXPECT_LT(gun.ammo() + gun.reserve, full) << "rounds were fired";
    EXPECT_FALSE(player->dead());
}

INSTANTIATE_TEST_SUITE_P(Guns, PlayerShooting, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tharvos
