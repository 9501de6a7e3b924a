/*
 * Checks the store key for an unlocked stage against a table of map and stage pairs.
 */
#include <gtest/gtest.h>

#include "game/state/progress_keys.hpp"

namespace tharvos {
namespace {

TEST(StageUnlockKey, IsTheMapPrefixAndTheStageNumber) {
    struct Case {
        int32_t map, stage;
        const char* key;
    };
    // The numbers are joined without separator or padding, so map 1 with stage 21 gives Map121.
    const Case cases[] = {
        {1, 2, "Map12"}, {1, 10, "Map110"}, {1, 11, "Map111"}, {1, 21, "Map121"},
        {2, 2, "Map22"}, {3, 91, "Map391"}, {3, 101, "Map3101"},
        {0, 2, ""},      {4, 2, ""},        {-1, 2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(keys::stage_unlock_key(c.map, c.stage), c.key) << c.map << "/" << c.stage;
}

}  // namespace
}  // namespace tharvos
