// What the world draws: the maps' sky and fog as the stage controller sets them, solid
// colliders and shapes but not hit boxes or the player's own body, enemies as figures that
// flash when hit and fall when killed, and the gun's shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine.hpp"
#include "engine/render/looks.hpp"
#include "engine/render/world_view.hpp"
#include "support/map_game.hpp"

namespace tharvos {

namespace {

using testing::PrintTo;

// The lists are indexed by the numeric value of MeshKind, one list of instances per kind of mesh.
std::size_t count(const InstanceLists& lists, MeshKind kind) { return lists[static_cast<std::size_t>(kind)].size(); }

// GLM matrices are stored by column, and the fourth column of a model matrix holds its
// translation, so this is where the mesh's origin lands.
Vec3 where(const MeshInstance& instance) { return Vec3(instance.model[3]); }

// One map with what it should look like. The sky is given by material name, so the expected
// colours are read from the scene and are not repeated here.
struct MapCase {
    const char* what;
    int map;  // the stage choice that leads to the scene
    const char* scene;
    bool fog;
    const char* sky;  // the scene's sky material
};

const MapCase kMaps[] = {
    {"map 1 is clear under the day sky", 1, "IndustryScene", false, "SkyDay"},
    {"map 2 is clear under the day sky", 2, "TownScene", false, "SkyDay"},
    {"map 3 is snowy and foggy", 3, "NewSnowScene", true, "SkySnow"},
};

class Maps : public ::testing::TestWithParam<MapCase> {};

TEST_P(Maps, DrawTheirSkyFogPropsAndEnemies) {
    const MapCase& c = GetParam();
    testing::MapGame game;
    // The choice is a static field and not part of any scene object, so it can be set before the
    // load and is in place when the scene's first frames run.
    const StaticInfo* chosen_map = Registry::global().find("MenuManager")->static_field("CheckMap");
    ASSERT_EQ(chosen_map->set(c.map), "");
    ASSERT_EQ(game.load(c.scene), "");
    // The frames give the stage controller time to set sky and fog before the view is gathered.
    game.frames(2);
    WorldView view;
    gather_world(game.engine(), 16.0f / 9.0f, view);
    ASSERT_TRUE(view.has_camera);
    EXPECT_EQ(view.fog, c.fog);
    const Material* sky = game.engine().active_scene()->material(c.sky);
    ASSERT_NE(sky, nullptr);
    // Comparing both colours with the named material shows that this sky was applied, and the test
    // still holds if the material is recoloured.
    EXPECT_EQ(view.sky_zenith, sky->zenith);
    EXPECT_EQ(view.sky_horizon, sky->horizon);
    EXPECT_GE(count(view.world, MeshKind::Box), 30u) << "the ground, the walls, the rocks and the props";
    // Each enemy is a figure of one head.
    std::size_t enemies = 0;
    // The figures are counted in the running scene, so the test does not depend on a fixed number
    // of enemies. Spheres may outnumber them, as other things can be round too.
    game.engine().world().each_live<Figure>([&enemies](const Figure&) { ++enemies; });
    EXPECT_GT(enemies, 0u);
    EXPECT_EQ(count(view.world, MeshKind::Sphere) >= enemies, true);
    EXPECT_GT(count(view.held, MeshKind::Box), 0u) << "the gun in the player's hands";
}

INSTANTIATE_TEST_SUITE_P(Scenes, Maps, ::testing::ValuesIn(kMaps));

// A player with a camera and a gun, an enemy figure with a hit box, and a crate.
std::string small_scene() {
    // The hit box is centred at 1.63 with sides of 0.32, so it spans 1.47..1.79, just above the
    // body capsule's top at 1.45. Crate has a Shape without a size, and Flag a Shape without a
    // collider, which covers both ways of drawing one.
    return R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [{"type": "Collider", "shape": "capsule"}], "children": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "children": [
          {"name": "Gun", "position": [0.25, -0.2, 0.45], "components": [{"type": "GunModel", "range": 10}]}]}]},
      {"name": "Enemy", "position": [0, 0, 6], "components": [
        {"type": "Collider", "shape": "capsule", "radius": 0.4, "height": 1.45, "center": [0, 0.725, 0]},
        {"type": "Figure"}], "children": [
        {"name": "HitBox", "position": [0, 1.63, 0],
         "components": [{"type": "Collider", "shape": "box", "size": [0.32, 0.32, 0.32], "solid": false}]}]},
      {"name": "Crate", "position": [3, 0.5, 3], "components": [
        {"type": "Collider", "shape": "box", "size": [1, 1, 1]}, {"type": "Shape", "color": "#FF0000"}]},
      {"name": "Flag", "position": [-3, 2, 3], "components": [{"type": "Shape", "shape": "cylinder", "size": [0.1, 4, 0.1]}]}
    ]})";
}

class SmallWorld : public ::testing::Test {
protected:
    void SetUp() override {
        game.write_scene("Small", small_scene());
        ASSERT_EQ(game.load("Small"), "");
        game.frames(1);
    }
    // Each call returns a view of its own, so a test can keep an earlier one and compare it with
    // the state after an action.
    WorldView gather() {
        WorldView view;
        gather_world(game.engine(), 16.0f / 9.0f, view);
        return view;
    }
    Figure& figure() { return *game.engine().world().find("Enemy")->get<Figure>(); }
    // The scene has one figure, whose head is the first sphere. The reference points into the
    // view: calling this on a temporary gather() is fine while the colour or position is copied
    // within the same statement, but keeping the reference would leave it dangling.
    const MeshInstance& head(const WorldView& view) { return view.world[static_cast<std::size_t>(MeshKind::Sphere)][0]; }
    testing::TempGame game;
};

TEST_F(SmallWorld, DrawsSolidThingsButNotHitBoxesOrThePlayersBody) {
    const WorldView view = gather();
    const auto& boxes = view.world[static_cast<std::size_t>(MeshKind::Box)];
    const auto crate = std::ranges::count_if(boxes, [](const MeshInstance& i) { return i.color == Color{1, 0, 0, 1}; });
    EXPECT_EQ(crate, 1) << "a Shape without a size colours its collider";
    // Colliders of the player and the enemy are capsules, and neither may add to this list.
    EXPECT_EQ(count(view.world, MeshKind::Cylinder), 1u) << "the flag alone: the player's capsule is not drawn";
    // The first column's length is the box's scale along its own x axis; zero would mean a box
    // flattened to nothing.
    for (const MeshInstance& box : boxes)
        EXPECT_GT(glm::length(Vec3(box.model[0])), 0.0f);
    // The hit box would be at the enemy's (0, 0, 6) plus (0, 1.63, 0), with a width of 0.32. Both
    // place and width must match, so a part of the figure that is merely near the head does not
    // count.
    const bool hit_box_drawn = std::ranges::any_of(boxes, [](const MeshInstance& i) {
        return glm::distance(where(i), Vec3{0.0f, 1.63f, 6.0f}) < 0.01f && std::abs(glm::length(Vec3(i.model[0])) - 0.32f) < 0.01f;
    });
    EXPECT_FALSE(hit_box_drawn);
}

TEST_F(SmallWorld, AHitFlashesTheFigureBriefly) {
    const Color before = head(gather()).color;
    figure().flash();
    const Color flashed = head(gather()).color;
    // The three channels are summed, so the flash has to brighten the head clearly, by more than
    // 0.5 in total, whatever the figure's own colour is.
    EXPECT_GT(flashed.r + flashed.g + flashed.b, before.r + before.g + before.b + 0.5f);
    // The extra 0.05 seconds take the clock safely past the end, after which the colour must be
    // exactly the old one and not a faded remainder.
    game.seconds(Figure::kFlashSeconds + 0.05);
    EXPECT_EQ(head(gather()).color, before);
}

TEST_F(SmallWorld, ADeathLaysTheFigureDown) {
    const float standing = where(head(gather())).y;
    EXPECT_NEAR(standing, 1.62f, 0.05f);
    figure().fall();
    // The halfway sample shows that the fall is gradual. The full length added after it makes one
    // and a half falls in all, so the last sample is taken with the figure at rest.
    game.seconds(Figure::kFallSeconds / 2);
    const float halfway = where(head(gather())).y;
    game.seconds(Figure::kFallSeconds);
    const float lying = where(head(gather())).y;
    EXPECT_LT(halfway, standing);
    EXPECT_GT(halfway, lying);
    EXPECT_LT(lying, 0.3f);
}

TEST_F(SmallWorld, AShotKicksTheGunAndShowsItsMuzzleFlashForAMoment) {
    // Counts glowing instances over all mesh kinds, so the test does not depend on which mesh the
    // flash uses.
    const auto glowing = [](const WorldView& view) {
        std::size_t n = 0;
        for (const auto& list : view.held) n += std::ranges::count_if(list, [](const MeshInstance& i) { return i.glow > 0.0f; });
        return n;
    };
    const WorldView still = gather();
    EXPECT_EQ(glowing(still), 0u);
    game.engine().world().find("Player/Camera/Gun")->get<GunModel>()->fire();
    const WorldView shot = gather();
    EXPECT_EQ(glowing(shot), 1u) << "the muzzle flash; the rounds' tracers are the weapon's";
    // The gun sits ahead of the camera along +z, so moving back towards the player lowers z. The
    // same instance is compared in both views, which needs the drawing order to stay the same.
    EXPECT_LT(where(shot.held[0][0]).z, where(still.held[0][0]).z) << "kicked back towards the player";
    game.seconds(GunModel::kKickSeconds + 0.05);
    const WorldView after = gather();
    EXPECT_EQ(glowing(after), 0u);
    // The kick must be fully undone; a gun that kept a little of it would creep backwards with
    // repeated shots.
    EXPECT_NEAR(where(after.held[0][0]).z, where(still.held[0][0]).z, 1e-4f);
}

TEST(DefaultColors, AreStableForANameAndVaryAcrossNames) {
    EXPECT_EQ(default_color("Wall North"), default_color("Wall North"));
    std::size_t distinct = 0;
    const Color first = default_color("Wall North");
    // One different colour among the five is enough, because separate names may share a colour;
    // what is ruled out is the same colour for all of them.
    for (const char* name : {"Wall South", "Wall East", "Wall West", "Crate", "House"})
        if (!(default_color(name) == first)) ++distinct;
    EXPECT_GT(distinct, 0u);
}

}  // namespace

}  // namespace tharvos
