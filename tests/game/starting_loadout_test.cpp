// The gun chosen in the shop, taken into each map scene: what the player carries and which gun
// is in hand when the stage starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/guns_selection.hpp"
#include "platform/fps/player.hpp"
#include "platform/fps/weapon.hpp"
#include "platform/fps/weapon_manager.hpp"
#include "support/map_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

struct LoadoutCase {
    const char* what;
    int32_t gun;  // CheckGun
    int32_t in_hand;
    std::vector<int32_t> carried;
};

// Every gun brings the grenade (8) and the side guns (1, 2); the last switch is to its own place.
const LoadoutCase kLoadouts[] = {
    {"gun_0", 0, 4, {1, 2, 4, 8}},      {"gun_1", 1, 2, {1, 2, 8}},
    {"gun_2", 2, 3, {1, 2, 3, 8}},      {"gun_3", 3, 5, {1, 2, 5, 8}},
    {"gun_4", 4, 6, {1, 2, 6, 8}},      {"gun_5", 5, 7, {1, 2, 7, 8}},
    {"no_gun_6", 6, 8, {8}},            {"no_gun_minus_1", -1, 8, {8}},
};

constexpr const char* kMapScenes[] = {"IndustryScene", "TownScene", "NewSnowScene"};

class StartingLoadout : public ::testing::TestWithParam<LoadoutCase> {
protected:
    static fps::WeaponManager& guns(testing::MapGame& game) {
        return *game.engine().world().find_first_live<fps::Player>()->object().get<fps::WeaponManager>();
    }
};

TEST_P(StartingLoadout, EveryMapSceneStartsThePlayerWithTheShopsGun) {
    const LoadoutCase c = GetParam();
    for (const char* scene : kMapScenes) {
        testing::MapGame game;
        GunsSelection::CheckGun = c.gun;
        ASSERT_EQ(game.load(scene), "");
        game.frames(1);
        fps::WeaponManager& list = guns(game);
        EXPECT_EQ(list.carried(), c.carried) << scene;
        EXPECT_EQ(list.selected, c.in_hand) << scene;
        for (int32_t i = 0; i < static_cast<int32_t>(list.weapons.size()); ++i)
            EXPECT_EQ(list.weapons[static_cast<std::size_t>(i)]->object().active(), i == c.in_hand)
                << scene << ": gun " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Guns, StartingLoadout, ::testing::ValuesIn(kLoadouts),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tharvos
