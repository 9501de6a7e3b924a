// The world keeps a list per hook with only the behaviours whose type has that hook, and each
// object keeps its own liveness: which hooks a type is found to have, behaviours with a single
// hook keeping the lifecycle rules, and liveness following shows, new parents and destruction.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

std::vector<std::string> hooks_seen;

// Each has one hook and records it as "label:hook".
class OnlyFrame : public Behaviour {
public:
    std::string label;

protected:
    void on_frame() override { hooks_seen.push_back(label + ":frame"); }
};
class EarlyOnlyFrame : public OnlyFrame {};
class OnlyFixedStep : public Behaviour {
public:
    std::string label;

private:
    void on_fixed_step() override { hooks_seen.push_back(label + ":fixed"); }
};
class OnlyStart : public Behaviour {
public:
    std::string label;
    void on_start() override { hooks_seen.push_back(label + ":start"); }
};
class OnlyReturn : public Behaviour {
public:
    std::string label;

protected:
    void on_return() override { hooks_seen.push_back(label + ":return"); }
};
class NoHook : public Behaviour {};

THARVOS_BEHAVIOUR(OnlyFrame) { type.field("label", &OnlyFrame::label); }
THARVOS_BEHAVIOUR(EarlyOnlyFrame) { type.order(-100).field("label", &EarlyOnlyFrame::label); }
THARVOS_BEHAVIOUR(OnlyFixedStep) { type.field("label", &OnlyFixedStep::label); }
THARVOS_BEHAVIOUR(OnlyStart) { type.field("label", &OnlyStart::label); }
THARVOS_BEHAVIOUR(OnlyReturn) { type.field("label", &OnlyReturn::label); }
THARVOS_BEHAVIOUR(NoHook) {}

std::vector<std::string> take_hooks() { return std::exchange(hooks_seen, {}); }

struct HookCase {
    const char* what;
    unsigned found;
    unsigned expected;
};

TEST(HookLists, ATypeHasTheHooksItOverridesHoweverItDeclaresThem) {
    const HookCase cases[] = {
        {"none", HookProbe::hooks_of<NoHook>(), 0u},
        {"protected frame", HookProbe::hooks_of<OnlyFrame>(), kFrameHook},
        {"frame inherited from a type that overrides it", HookProbe::hooks_of<EarlyOnlyFrame>(), kFrameHook},
        {"private fixed step", HookProbe::hooks_of<OnlyFixedStep>(), kFixedStepHook},
        {"public start", HookProbe::hooks_of<OnlyStart>(), kStartHook},
        {"return alone", HookProbe::hooks_of<OnlyReturn>(), kBackgroundHooks},
    };
    for (const HookCase& c : cases) EXPECT_EQ(c.found, c.expected) << c.what;
    EXPECT_EQ(Registry::global().find("OnlyFixedStep")->hooks, kFixedStepHook);
}

class HookListsInAScene : public ::testing::Test {
protected:
    void SetUp() override {
        hooks_seen.clear();
        game.write_scene("Hooks", R"({"objects": [
            {"name": "Frame", "components": [{"type": "OnlyFrame", "label": "frame"}, {"type": "NoHook"}]},
            {"name": "Box", "active": false, "children": [
                {"name": "Inside", "components": [{"type": "OnlyFrame", "label": "inside"}]}]},
            {"name": "Shelf", "children": [{"name": "Spare"}]},
            {"name": "Early", "components": [{"type": "EarlyOnlyFrame", "label": "early"}]},
            {"name": "Fixed", "components": [{"type": "OnlyFixedStep", "label": "fixed"}]},
            {"name": "Return", "components": [{"type": "OnlyReturn", "label": "return"}]},
            {"name": "Start", "active": false, "components": [{"type": "OnlyStart", "label": "start"}]}
        ], "templates": [
            {"name": "FrameCopy", "components": [{"type": "OnlyFrame", "label": "copy"}]},
            {"name": "EarlyCopy", "components": [{"type": "EarlyOnlyFrame", "label": "early copy"}]}]})");
        ASSERT_EQ(game.engine().load_now("Hooks"), "");
        game.frames(1);
        take_hooks();
    }
    Object& object(const char* path) { return *game.engine().world().find(path); }
    // The hooks of one more frame that end in `suffix`.
    std::vector<std::string> next_frame(const char* suffix = ":frame") {
        game.frames(1);
        std::vector<std::string> kept;
        for (auto& line : take_hooks())
            if (line.ends_with(suffix)) kept.push_back(std::move(line));
        return kept;
    }
    testing::TempGame game;
};

TEST_F(HookListsInAScene, EachHookReachesItsOwnBehavioursByExecutionOrderThenCreation) {
    EXPECT_EQ(next_frame(""), (std::vector<std::string>{"fixed:fixed", "early:frame", "frame:frame"}));
    // Copies made during play join each list in its place, from the next frame on.
    Engine& engine = game.engine();
    engine.instantiate(*engine.active_scene()->prefab("FrameCopy"), {}, {1, 0, 0, 0});
    engine.instantiate(*engine.active_scene()->prefab("EarlyCopy"), {}, {1, 0, 0, 0});
    EXPECT_EQ(next_frame(), (std::vector<std::string>{"early:frame", "early copy:frame", "frame:frame", "copy:frame"}));
    engine.set_background(true);
    engine.set_background(false);
    EXPECT_EQ(take_hooks(), (std::vector<std::string>{"return:return"}));
}

TEST_F(HookListsInAScene, ABehaviourWithoutAStartHookStillWaitsForTheFrameAfterItIsShown) {
    object("Box").show();
    EXPECT_EQ(next_frame(), (std::vector<std::string>{"early:frame", "frame:frame", "inside:frame"}));
    object("Start").show();
    EXPECT_EQ(next_frame(":start"), (std::vector<std::string>{"start:start"}));
}

TEST_F(HookListsInAScene, LivenessFollowsANewParentAndDestruction) {
    Object& inside = object("Box/Inside");
    Object& shelf = object("Shelf");
    EXPECT_FALSE(inside.live());

    // Taken out of the hidden box: live at once, started before its next frame.
    inside.set_parent(&shelf);
    EXPECT_TRUE(inside.live());
    EXPECT_EQ(next_frame(), (std::vector<std::string>{"early:frame", "frame:frame", "inside:frame"}));
    // And back in: no longer live, no more frames.
    inside.set_parent(&object("Box"));
    EXPECT_FALSE(inside.live());
    EXPECT_EQ(next_frame(), (std::vector<std::string>{"early:frame", "frame:frame"}));

    // What is under a destroyed object is not live, though it lasts to the end of the frame.
    Object& spare = object("Shelf/Spare");
    game.engine().world().destroy(shelf);
    EXPECT_FALSE(shelf.live());
    EXPECT_FALSE(spare.live());
}

}  // namespace

}  // namespace tharvos
