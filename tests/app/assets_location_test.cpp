// Where the game looks for its assets: --assets, else next to the executable (the build
// tree's link, then an installed game's share folder), never the working directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/assets_location.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

namespace fs = std::filesystem;
using testing::PrintTo;

struct AssetsCase {
    const char* what;
    std::vector<const char*> scene_folders;  // made under the temporary root
    std::optional<std::string> given;        // relative to the root
    const char* found;                       // relative to the root; empty: none
};

const AssetsCase kAssetsCases[] = {
    {"given folder", {"mine/scenes", "bin/assets/scenes"}, "mine", "mine"},
    {"build tree link next to the executable", {"bin/assets/scenes", "share/tharvos/assets/scenes"}, {}, "bin/assets"},
    {"installed share folder", {"share/tharvos/assets/scenes"}, {}, "share/tharvos/assets"},
    {"nothing next to the executable", {"assets/scenes"}, {}, ""},
    {"given folder without scenes", {"bin/assets/scenes"}, "bin", ""},
};

class AssetsLocationCases : public ::testing::TestWithParam<AssetsCase> {};

TEST_P(AssetsLocationCases, FollowTheSearchOrder) {
    const AssetsCase& c = GetParam();
    testing::TempDir root;
    fs::create_directories(root.path() / "bin");  // the executable's own folder
    for (const char* folder : c.scene_folders) fs::create_directories(root.path() / folder);
    const auto given = c.given ? std::optional((root.path() / *c.given).string()) : std::nullopt;
    const AssetsLocation found = find_assets(given, root.path() / "bin");
    if (*c.found) {
        EXPECT_EQ(found.error, "");
        EXPECT_EQ(found.dir, (root.path() / c.found).lexically_normal());
    } else {
        EXPECT_EQ(found.dir, fs::path());
        EXPECT_NE(found.error, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AssetsLocationCases, ::testing::ValuesIn(kAssetsCases));

TEST(AssetsLocation, SaysWhereItLookedWhenNothingIsThere) {
    EXPECT_EQ(find_assets({}, "/nowhere/bin").error,
              "no assets next to the executable (looked in /nowhere/bin/assets and /nowhere/share/tharvos/assets); "
              "name them with --assets DIR");
    EXPECT_EQ(find_assets("/nowhere/mine", "/nowhere/bin").error, "--assets /nowhere/mine: no scenes folder in it");
}

}  // namespace

}  // namespace tharvos
