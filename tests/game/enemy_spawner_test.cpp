// Wave sizes by map and stage, templates taking turns, and spawn points drawn anew.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/frontend/menu_manager.hpp"
#include "game/stage/enemy_spawner.hpp"
#include "platform/npc/health.hpp"
#include "support/map_game.hpp"

namespace tharvos {
namespace {

// Indexed by map number minus one, so CheckMap 1 pairs with IndustryScene and 3 with NewSnowScene.
// Reordering the list would load a scene that doesn't match the map number set beside it.
const char* const kMapScenes[] = {"IndustryScene", "TownScene", "NewSnowScene"};

struct Placed {
    std::vector<std::string> templates;  // in placement order
    std::vector<Vec3> positions;
};

// Takes an object for an enemy when it carries npc::Health, and keeps the order of the world's
// object list. Callers that slice the result from an earlier count rely on later enemies coming
// after earlier ones in that list.
Placed placed_enemies(Engine& engine) {
    Placed placed;
    for (Object* o : engine.world().objects())
        if (o->get<npc::Health>()) {
            placed.templates.push_back(o->name());
            placed.positions.push_back(o->world_position());
        }
    return placed;
}

struct WaveCase {
    int32_t map;
    int32_t stage;
    int32_t smallest;
    int32_t largest;
};

void PrintTo(const WaveCase& c, std::ostream* out) { *out << "map " << c.map << " stage " << c.stage; }

class FirstWave : public ::testing::TestWithParam<WaveCase> {};

TEST_P(FirstWave, SizeDependsOnMapAndStageOnly) {
    const WaveCase c = GetParam();
    std::set<int32_t> sizes;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        testing::MapGame game(seed);
        // Both statics are set before the load because the first wave is already standing when
        // load returns; set afterwards, they would come too late to shape it.
        MenuManager::CheckMap = c.map;
        MenuManager::Checkstage = c.stage;
        ASSERT_EQ(game.load(kMapScenes[c.map - 1]), "");
        const auto count = static_cast<int32_t>(placed_enemies(game.engine()).templates.size());
        EXPECT_EQ(EnemySpawner::RandVal, count);
        sizes.insert(count);
    }
    // Exact equality fails on a size outside the pair and also when one of the two never turns up
    // in the 24 seeds. For map 1, stage 5, both 3 and 4 have to appear.
    EXPECT_EQ(sizes, (std::set<int32_t>{c.smallest, c.largest}));
}

// The cases sit on both sides of each step: map 1 goes from 3-4 to 5-6 enemies between stages 5
// and 6, maps 2 and 3 between stages 6 and 7. Stage 250 checks that the larger size still holds
// far beyond the step.
INSTANTIATE_TEST_SUITE_P(Thresholds, FirstWave,
                         ::testing::Values(WaveCase{1, 1, 3, 4}, WaveCase{1, 5, 3, 4}, WaveCase{1, 6, 5, 6},
                                           WaveCase{2, 6, 3, 4}, WaveCase{2, 7, 5, 6}, WaveCase{3, 6, 3, 4},
                                           WaveCase{3, 7, 5, 6}, WaveCase{1, 250, 5, 6}));

TEST(SecondWave, HasSevenEnemiesAndTemplatesAlternateAcrossBothWaves) {
    for (int32_t map = 1; map <= 3; ++map) {
        testing::MapGame game;
        MenuManager::CheckMap = map;
        MenuManager::Checkstage = 11;
        ASSERT_EQ(game.load(kMapScenes[map - 1]), "");
        auto* spawner = game.engine().world().find_first_live<EnemySpawner>();
        const auto first = static_cast<int32_t>(placed_enemies(game.engine()).templates.size());
        spawner->SpawnWave2();
        EXPECT_EQ(EnemySpawner::RandVal, 7);

        const auto names = placed_enemies(game.engine()).templates;
        ASSERT_EQ(static_cast<int32_t>(names.size()), first + 7);
        // The snow map has a single prefab, wrapped here in a one-element vector so that the three
        // cases share a type. The const reference keeps the resulting temporary alive for the loop
        // below.
        const auto& templates = map == 1 ? spawner->Dushman : map == 2 ? spawner->Terrorist
                                                                       : std::vector<const Prefab*>{spawner->SnowEnemies};
        // The index runs on across both waves, so the turn must not start over with the second.
        // After a first wave of 5, the next enemy has i = 5 and must come from template 1.
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i], templates[map == 3 ? 0 : i % 2]->root.name) << "map " << map << ", enemy " << i;
    }
}

TEST(SecondWave, HasSevenEnemiesWhateverTheSeed) {
    for (int32_t map = 1; map <= 3; ++map)
        for (uint64_t seed = 1; seed <= 24; ++seed) {
            testing::MapGame game(seed);
            MenuManager::CheckMap = map;
            MenuManager::Checkstage = 11;
            ASSERT_EQ(game.load(kMapScenes[map - 1]), "");
            // The first wave varies with the seed and is still in the world after the second, so
            // the check is on the growth and not on the total.
            const std::size_t first = placed_enemies(game.engine()).templates.size();
            game.engine().world().find_first_live<EnemySpawner>()->SpawnWave2();
            EXPECT_EQ(EnemySpawner::RandVal, 7) << "map " << map << " seed " << seed;
            EXPECT_EQ(placed_enemies(game.engine()).templates.size(), first + 7) << "map " << map << " seed " << seed;
        }
}

TEST(SpawnPoints, EveryPointIsUsedOverManyWavesAndPointsRepeatWithinAWave) {
    testing::MapGame game;
    ASSERT_EQ(game.load("IndustryScene"), "");
    auto* spawner = game.engine().world().find_first_live<EnemySpawner>();
    std::set<std::tuple<float, float, float>> points;
    for (const Object* p : spawner->Enemypositions) {
        const Vec3 at = p->world_position();
        points.insert({at.x, at.y, at.z});
    }
    // With fewer than 8 distinct points the count of used points at the end could not reach 8, so
    // the test stops here with a clearer message.
    ASSERT_GE(points.size(), 8u) << "map 1 needs 8 distinct spawn points";

    std::set<std::tuple<float, float, float>> used;
    bool repeated_within_a_wave = false;
    // Waves pile up, as nothing removes enemies between rounds; `before` marks where the new ones
    // begin. At 7 enemies a wave, 30 waves make 210 draws.
    for (int wave = 0; wave < 30; ++wave) {
        const std::size_t before = placed_enemies(game.engine()).positions.size();
        spawner->SpawnWave2();
        const auto positions = placed_enemies(game.engine()).positions;
        std::set<std::tuple<float, float, float>> this_wave;
        for (std::size_t i = before; i < positions.size(); ++i) {
            const std::tuple key{positions[i].x, positions[i].y, positions[i].z};
            EXPECT_TRUE(points.contains(key));
            // insert reports false when the position is already taken in this wave. The set is new
            // for each wave, so a point shared by two different waves doesn't count as a repeat.
            repeated_within_a_wave |= !this_wave.insert(key).second;
            used.insert(key);
        }
    }
    EXPECT_EQ(used.size(), 8u);
    EXPECT_TRUE(repeated_within_a_wave);
}

}  // namespace
}  // namespace tharvos
