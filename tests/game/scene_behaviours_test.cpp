// The turning behaviours follow scaled time and their own axes; a notice hides itself.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/registry.hpp"
#include "game/controls/rotate_gun.hpp"
#include "game/controls/rotateobject.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

// Turns the object's forward (+z) into a compass-like angle: 0 looks along +z and positive angles
// swing towards +x. atan2 gives -180 to 180, so negative results are shifted by 360; a turn of -30
// reads as 330.
float heading_degrees(const Object& o) {
    const Vec3 forward = o.world_rotation() * Vec3{0.0f, 0.0f, 1.0f};
    float degrees = glm::degrees(std::atan2(forward.x, forward.z));
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

TEST(RotateGun, TurnsAboutItsOwnAxisInScaledTime) {
    struct Case {
        float speed;
        float expected_heading;
    };
    // Sixty frames make one second of game time, so the expected heading is the speed in degrees,
    // wrapped into 0 to 360.
    for (const Case c : {Case{30.0f, 30.0f}, Case{-30.0f, 330.0f}, Case{0.0f, 0.0f}}) {
        testing::TempGame game;
        game.write_scene("Guns", R"({"objects": [{"name": "Gun", "components": [
            {"type": "RotateGun", "YSpeed": )" + std::to_string(c.speed) + "}]}]}");
        ASSERT_EQ(game.engine().load_now("Guns"), "");
        Object& gun = *game.engine().world().find("Gun");
        game.frames(60);
        EXPECT_NEAR(heading_degrees(gun), c.expected_heading, 0.05f) << c.speed;

        // Frames still run at scale zero, so a behaviour that counted frames or real time would
        // move on here.
        game.engine().time().set_scale(0.0);
        game.frames(60);
        EXPECT_NEAR(heading_degrees(gun), c.expected_heading, 0.05f) << "turned while time stood still";
    }
}

TEST(RotateGun, TurnsAboutLocalAxesOfATiltedObject) {
    testing::TempGame game;
    // The 90 degree tilt about z lays the gun's own y axis along world x. A turn about world y
    // would then swing that axis away, which tells the two apart.
    game.write_scene("Tilted", R"({"objects": [{"name": "Gun", "rotation": [0, 0, 90], "components": [
        {"type": "RotateGun", "YSpeed": 90}]}]})");
    ASSERT_EQ(game.engine().load_now("Tilted"), "");
    Object& gun = *game.engine().world().find("Gun");
    const Vec3 own_y_before = gun.world_rotation() * Vec3{0, 1, 0};
    game.frames(60);
    // Turning about its own y axis leaves that axis where it was.
    const Vec3 own_y_after = gun.world_rotation() * Vec3{0, 1, 0};
    EXPECT_NEAR(glm::length(own_y_after - own_y_before), 0.0f, 1e-3f);
    // Forward starts at +z and ends a quarter turn away; the tips of two perpendicular unit
    // vectors are the square root of 2 apart. Without this check a gun that did not turn at all
    // would pass.
    EXPECT_NEAR(glm::length(gun.world_rotation() * Vec3{0, 0, 1} - Vec3{0, 0, 1}), std::sqrt(2.0f), 1e-3f);
}

TEST(Rotateobject, StartsAtIndependentRandomHeadingsAndKeepsThemAtSpeedZero) {
    testing::TempGame game;
    game.write_scene("Fans", R"({"objects": [
        {"name": "A", "components": [{"type": "Rotateobject"}]},
        {"name": "B", "components": [{"type": "Rotateobject"}]}]})");
    ASSERT_EQ(game.engine().load_now("Fans"), "");
    Object& a = *game.engine().world().find("A");
    Object& b = *game.engine().world().find("B");
    const float a_start = heading_degrees(a);
    // The scene gives neither object a heading, so a difference can come only from separate random
    // draws.
    EXPECT_GT(std::abs(a_start - heading_degrees(b)), 0.01f);
    game.frames(120);
    EXPECT_NEAR(heading_degrees(a), a_start, 1e-3f);
}

TEST(AutoHide, HidesItsObjectSecondsAfterEachShowAlsoWhileTimeStandsStill) {
    testing::TempGame game;
    game.write_scene("Notices", R"({"objects": [{"name": "Panel", "children": [
        {"name": "Notice", "active": false, "components": [{"type": "AutoHide", "seconds": 2}]}]}]})");
    ASSERT_EQ(game.engine().load_now("Notices"), "");
    Object& panel = *game.engine().world().find("Panel");
    Object& notice = *game.engine().world().find("Panel/Notice");
    game.engine().time().set_scale(0.0);
    notice.show();
    game.seconds(1.9);
    EXPECT_TRUE(notice.live());
    game.seconds(0.2);
    EXPECT_FALSE(notice.active());

    // Shown again while its panel is away and back: the later show gets its full time.
    notice.show();
    game.seconds(1);
    panel.hide();
    panel.show();
    // This is 2.5 seconds after the first show but 1.5 after the panel came back, so a leftover 2
    // second timer would already have hidden the notice. The 0.6 below brings the later one to
    // 2.1.
    game.seconds(1.5);
    EXPECT_TRUE(notice.live()) << "the first show's hide is not carried out";
    game.seconds(0.6);
    EXPECT_FALSE(notice.active());
}

}  // namespace
}  // namespace tharvos
