// The lifecycle rules the game relies on: hook order, routines in scaled time, delayed calls,
// deferred scene loads, process-wide fields across loads, template copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

std::vector<std::string> trace;

// Records its hooks as "label:hook".
class Probe : public Behaviour {
public:
    std::string label;
    float wait_seconds = -1.0f;  // >= 0: a routine started at scene start waits this long
    static inline int32_t survivor = 5;

    void ping() { trace.push_back(label + ":ping"); }
    void ping_later(double seconds) { invoke("ping", seconds); }

protected:
    void on_create() override { trace.push_back(label + ":create"); }
    void on_start() override {
        trace.push_back(label + ":start");
        if (wait_seconds >= 0.0f) start(wait_then_record());
    }
    void on_frame() override { trace.push_back(label + ":frame"); }
    void on_enable() override { trace.push_back(label + ":enable"); }
    void on_disable() override { trace.push_back(label + ":disable"); }
    void on_destroy() override { trace.push_back(label + ":destroy"); }
    void on_background() override { trace.push_back(label + ":background"); }
    void on_return() override { trace.push_back(label + ":return"); }

private:
    Routine wait_then_record() {
        trace.push_back(label + ":routine-begin");
        co_await wait(wait_seconds);
        trace.push_back(label + ":routine-end");
    }
};

class EarlyProbe : public Probe {};

// Removes its own object from inside a routine, as an enemy removes its body.
class SelfRemover : public Behaviour {
protected:
    void on_start() override { start(remove_self()); }

private:
    Routine remove_self() {
        co_await wait(0.1);
        engine().world().destroy(object());
        trace.push_back("removed:" + object().name());  // the object lives until the frame ends
        co_await wait(0.1);
        trace.push_back("never");
    }
};
THARVOS_BEHAVIOUR(SelfRemover) {}

THARVOS_BEHAVIOUR(Probe) {
    type.field("label", &Probe::label)
        .field("wait_seconds", &Probe::wait_seconds)
        .op("ping", &Probe::ping)
        .static_field("survivor", &Probe::survivor);
}
THARVOS_BEHAVIOUR(EarlyProbe) { type.order(-100).field("label", &EarlyProbe::label); }

std::vector<std::string> take_trace() { return std::exchange(trace, {}); }

std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& hook) {
    std::vector<std::string> kept;
    for (const auto& line : lines)
        if (line.ends_with(":" + hook)) kept.push_back(line);
    return kept;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        trace.clear();
        game.write_scene("One", R"({"objects": [
            {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]},
            {"name": "B", "components": [{"type": "EarlyProbe", "label": "b"}]}
        ], "templates": [{"name": "Copy", "components": [{"type": "Probe", "label": "copy"}]}]})");
        game.write_scene("Two", R"({"objects": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]})");
        ASSERT_EQ(game.engine().load_now("One"), "");
    }
    testing::TempGame game;
};

TEST_F(Lifecycle, SceneLoadCreatesAllThenStartsLiveOnesByExecutionOrder) {
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:create", "a:create", "hidden:create", "b:enable", "a:enable",
                                                      "b:start", "a:start"}));
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:frame", "a:frame"}));
}

TEST_F(Lifecycle, HiddenBehaviourStartsWhenFirstShownBeforeItsFirstFrame) {
    take_trace();
    game.engine().world().find("Hidden")->show();
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"hidden:enable"}));
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"hidden:start", "b:frame", "a:frame", "hidden:frame"}));
    game.engine().world().find("Hidden")->hide();
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"hidden:disable", "b:frame", "a:frame"}));
}

TEST_F(Lifecycle, CopyGetsCreationAtOnceAndStartBeforeNextFrame) {
    take_trace();
    Engine& engine = game.engine();
    Object* copy = engine.instantiate(*engine.active_scene()->prefab("Copy"), Vec3{1, 2, 3}, Quat{1, 0, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->world_position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"copy:create", "copy:enable"}));
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"copy:start", "b:frame", "a:frame", "copy:frame"}));
}

TEST_F(Lifecycle, RoutineRunsAtOnceToItsFirstWaitAndStandsStillAtScaleZero) {
    game.write_scene("Waiting", R"({"objects": [{"name": "W", "components": [
        {"type": "Probe", "label": "w", "wait_seconds": 1.0}]}]})");
    ASSERT_EQ(game.engine().load_now("Waiting"), "");
    EXPECT_EQ(only(take_trace(), "routine-begin").size(), 1u);

    game.engine().time().set_scale(0.0);
    game.frames(600);  // ten seconds of unscaled time
    EXPECT_TRUE(only(take_trace(), "routine-end").empty());

    game.engine().time().set_scale(1.0);
    game.frames(59);
    EXPECT_TRUE(only(take_trace(), "routine-end").empty());
    game.frames(2);
    EXPECT_EQ(only(take_trace(), "routine-end").size(), 1u);
}

TEST_F(Lifecycle, DelayedCallRunsByNameAfterScaledSecondsAndEndsWithItsOwner) {
    auto* a = game.engine().world().find("A")->get<Probe>();
    a->ping_later(0.5);
    game.frames(29);
    EXPECT_TRUE(only(take_trace(), "ping").empty());
    game.frames(2);
    EXPECT_EQ(only(take_trace(), "ping").size(), 1u);

    a->ping_later(0.5);
    game.engine().request_load("Two");
    game.frames(60);
    EXPECT_TRUE(only(take_trace(), "ping").empty());
}

TEST_F(Lifecycle, RequestedLoadHappensAtTheEndOfTheFrameAndKeepsStatics) {
    take_trace();
    Probe::survivor = 42;
    game.engine().request_load("Two");
    EXPECT_EQ(game.engine().scene_name(), "One");
    EXPECT_NE(game.engine().world().find("A"), nullptr);
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:frame", "a:frame", "a:disable", "a:destroy", "hidden:destroy",
                                                      "b:disable", "b:destroy", "c:create", "c:enable",
                                                      "c:start"}));
    EXPECT_EQ(game.engine().scene_name(), "Two");
    EXPECT_EQ(game.engine().world().find("A"), nullptr);
    EXPECT_EQ(Probe::survivor, 42);
    Registry::global().reset_statics();
    EXPECT_EQ(Probe::survivor, 5);
}

TEST_F(Lifecycle, FindFirstLiveLooksAtLiveObjectsInCreationOrder) {
    game.frames(1);
    EXPECT_EQ(game.engine().world().find_first_live<Probe>()->label, "a");
    game.engine().world().find("A")->hide();
    EXPECT_EQ(game.engine().world().find_first_live<Probe>(), nullptr);  // an EarlyProbe is not looked up as a Probe
    EXPECT_EQ(game.engine().world().find_first_live<EarlyProbe>()->label, "b");
    game.engine().world().find("Hidden")->show();
    EXPECT_EQ(game.engine().world().find_first_live<Probe>()->label, "hidden");
}

TEST_F(Lifecycle, RoutineMayEndItsOwnObject) {
    game.write_scene("Removing", R"({"objects": [{"name": "R", "components": [{"type": "SelfRemover"}]}]})");
    ASSERT_EQ(game.engine().load_now("Removing"), "");
    take_trace();
    game.frames(30);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"removed:R"}));
    EXPECT_EQ(game.engine().world().find("R"), nullptr);
}

TEST_F(Lifecycle, BackgroundAndReturnReachLiveBehavioursInExecutionOrderOnce) {
    take_trace();
    game.engine().set_background(true);
    game.engine().set_background(true);  // already there
    game.engine().set_background(false);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:background", "a:background", "b:return", "a:return"}));
}

TEST(UiRect, BoxesFollowAnchorsThroughParentRects) {
    testing::TempGame game;
    game.write_scene("Ui", R"({"objects": [{"name": "Panel", "components": [
        {"type": "UiRect", "anchor": [1, 0], "offset": [-200, 100], "size": [400, 200]}],
        "children": [{"name": "Button", "components": [
          {"type": "UiRect", "anchor": [0.5, 1], "offset": [0, -20], "size": [100, 40]}]}]}]})");
    ASSERT_EQ(game.load("Ui"), "");
    const auto panel = game.engine().world().find("Panel")->get<UiRect>()->canvas_box(CanvasScaler::kReference);
    EXPECT_EQ(panel.min, (Vec2{880, 0}));
    EXPECT_EQ(panel.max, (Vec2{1280, 200}));
    const auto button = game.engine().world().find("Panel/Button")->get<UiRect>()->canvas_box(CanvasScaler::kReference);
    EXPECT_EQ(button.min, (Vec2{1030, 160}));
    EXPECT_EQ(button.max, (Vec2{1130, 200}));
    EXPECT_TRUE(button.contains({1080, 180}));
    EXPECT_FALSE(button.contains({1080, 210}));
}

TEST(Registry, KnowsFieldsOperationsAndStaticsByName) {
    const TypeInfo* probe = Registry::global().find("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(probe->field("label"), nullptr);
    EXPECT_EQ(probe->field("nope"), nullptr);
    ASSERT_NE(probe->op("ping"), nullptr);
    EXPECT_EQ(probe->op("ping")->arg, ArgKind::None);
    ASSERT_NE(probe->static_field("survivor"), nullptr);
    EXPECT_EQ(probe->static_field("survivor")->initial, 5);
    EXPECT_EQ(Registry::global().find("EarlyProbe")->order, -100);
    EXPECT_EQ(Registry::global().find("NoSuchType"), nullptr);
}

}  // namespace
}  // namespace tharvos
