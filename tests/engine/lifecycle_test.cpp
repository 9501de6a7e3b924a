// The lifecycle rules the game relies on: hook order, every-frame hooks at time scale 0,
// routines in scaled time and their order against delayed calls, liveness through parents,
// deferred scene loads, objects kept across loads, process-wide fields, template copies, and
// routines that end with their owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/ui_rect.hpp"
#include "support/temp_game.hpp"

namespace tharvos {

namespace {

// Shared by every behaviour in the tests and not tied to a game, so it outlives each test. Tests
// drain it with take_trace(), and an expected list covers just the hooks run since the last drain.
std::vector<std::string> trace;

// Records its hooks as "label:hook".
class Probe : public Behaviour {
public:
    std::string label;
    // The negative default keeps most probes free of routines; 0 would still start one, with a
    // wait of no length.
    float wait_seconds = -1.0f;  // >= 0: a routine started at scene start waits this long
    // One value for the whole process. A test that changes it has to put it back, because a new
    // game or scene does not.
    static inline int32_t survivor = 5;

    // Starts at a value no frame time can have, so a reading of 0.0 proves that a frame ran and
    // saw zero.
    double seen_delta = -1.0;  // the scaled frame time its last frame saw

    void ping() { record("ping"); }
    // The call is made by name, so the string has to match the name given to .op() where Probe is
    // registered.
    void ping_later(double seconds) { invoke("ping", seconds); }
    // A routine that records "label:resumed" each time a wait of `seconds` is over.
    void resume_after(double seconds, int waits = 1) { start(record_resumes(seconds, waits)); }

protected:
    void on_create() override { trace.push_back(label + ":create"); }
    void on_start() override {
        // Recorded before the routine starts: a routine runs at once up to its first wait, so
        // "routine-begin" comes after "start".
        trace.push_back(label + ":start");
        if (wait_seconds >= 0.0f) start(wait_then_record());
    }
    void on_frame() override {
        trace.push_back(label + ":frame");
        seen_delta = time().delta();
    }
    void on_enable() override { trace.push_back(label + ":enable"); }
    void on_disable() override { trace.push_back(label + ":disable"); }
    void on_destroy() override { trace.push_back(label + ":destroy"); }
    void on_background() override { trace.push_back(label + ":background"); }
    void on_return() override { trace.push_back(label + ":return"); }

private:
    void record(const char* what) { trace.push_back(label + ":" + what); }
    // The routines record through record(): clang 14 crashes on a coroutine whose own code makes
    // and drops a string after a wait, when it builds wasm's own exceptions (the web build).
    Routine wait_then_record() {
        record("routine-begin");
        co_await wait(wait_seconds);
        record("routine-end");
    }
    Routine record_resumes(double seconds, int waits) {
        // Waits first and records after, so a call with 0 seconds and 3 waits gives three lines,
        // one for each time the routine is resumed.
        for (int i = 0; i < waits; ++i) {
            co_await wait(seconds);
            record("resumed");
        }
    }
};

// Same hooks as Probe but registered as a type of its own with a lower order, which lets the tests
// tell execution order from scene order.
class EarlyProbe : public Probe {};

// Ends its owner from inside a routine, as an enemy removes its body: its own object, or the
// object above it. A second routine of the same owner falls due in the same frame.
class SelfRemover : public Behaviour {
public:
    bool ends_parent = false;

protected:
    void on_start() override {
        // Started first so that it also resumes first. The other way round, the second routine
        // would record its line before the owner had been ended.
        start(remove_self());
        start(due_with_it());
    }

private:
    Routine remove_self() {
        co_await wait(0.1);
        // With ends_parent set the object must have a parent, since the pointer is dereferenced
        // unchecked; the scene that sets it puts the object under another one.
        engine().world().destroy(ends_parent ? *object().parent() : object());
        trace.push_back("removed:" + object().path());  // the object lives until the frame ends
        // The owner is gone by the time this wait is over, so the line after it would show up in
        // the trace only if a routine outlived its owner.
        co_await wait(0.1);
        trace.push_back("never");
    }
    Routine due_with_it() {
        co_await wait(0.1);
        trace.push_back("never: the second routine");
    }
};
THARVOS_BEHAVIOUR(SelfRemover) { type.field("ends_parent", &SelfRemover::ends_parent); }

// Removes its own object as it is created, as a second copy of a singleton does.
class RemovedAtCreation : public Behaviour {
protected:
    // Runs while the object is still being built, so components listed after this one have not
    // been created yet.
    void on_create() override { engine().world().destroy(object()); }
};
THARVOS_BEHAVIOUR(RemovedAtCreation) {}

THARVOS_BEHAVIOUR(Probe) {
    // These strings are what scene data, invoke() and the registry look up; renaming a member is
    // harmless, renaming a string breaks the scenes below.
    type.field("label", &Probe::label)
        .field("wait_seconds", &Probe::wait_seconds)
        .op("ping", &Probe::ping)
        .static_field("survivor", &Probe::survivor);
}
// Probe sets no order, and -100 puts this type ahead of it: "b" creates, starts and runs its
// frames before "a" although B is listed last in its scene.
THARVOS_BEHAVIOUR(EarlyProbe) { type.order(-100).field("label", &EarlyProbe::label); }

// Hands over the lines and leaves the trace empty in one step, so calling it and ignoring the
// result is how a test discards earlier hooks.
std::vector<std::string> take_trace() { return std::exchange(trace, {}); }

// The colon is part of the match, so "ping" keeps "a:ping", while "end" would not keep
// "a:routine-end". Used on take_trace(), it throws the other lines away for good.
std::vector<std::string> only(const std::vector<std::string>& lines, const std::string& hook) {
    std::vector<std::string> kept;
    for (const auto& line : lines)
        if (line.ends_with(":" + hook)) kept.push_back(line);
    return kept;
}

// Each test gets a new fixture and so a new game, already in scene "One". What carries over
// between tests is the process-wide state: the trace and Probe::survivor.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the load, which fills the trace itself; the first test checks exactly
        // the lines that load leaves.
        trace.clear();
        // B comes last but has the early type, Hidden starts inactive, and the template "Copy"
        // makes no object until a test instantiates it.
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
    // The hooks run in whole passes, so everything is created before anything is enabled or
    // started. The hidden probe is created too, but gets neither of the other two.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:create", "a:create", "hidden:create", "b:enable", "a:enable",
                                                      "b:start", "a:start"}));
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:frame", "a:frame"}));
}

TEST_F(Lifecycle, HiddenBehaviourStartsWhenFirstShownBeforeItsFirstFrame) {
    take_trace();
    game.engine().world().find("Hidden")->show();
    // Showing enables at once, but the start hook waits for the next frame.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"hidden:enable"}));
    game.frames(1);
    // The pending start runs ahead of all frame hooks, even those of the earlier type, and
    // "hidden" still gets its own frame hook in the same frame.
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
    // Both hooks have already run when instantiate() returns. A caller can therefore set up the
    // copy after creation and still be ahead of its start.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"copy:create", "copy:enable"}));
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"copy:start", "b:frame", "a:frame", "copy:frame"}));
}

TEST_F(Lifecycle, RoutineRunsAtOnceToItsFirstWaitAndStandsStillAtScaleZero) {
    game.write_scene("Waiting", R"({"objects": [{"name": "W", "components": [
        {"type": "Probe", "label": "w", "wait_seconds": 1.0}]}]})");
    ASSERT_EQ(game.engine().load_now("Waiting"), "");
    // No frame has run yet: the load itself started the behaviour and carried its routine to the
    // first wait.
    EXPECT_EQ(only(take_trace(), "routine-begin").size(), 1u);

    game.engine().time().set_scale(0.0);
    game.frames(600);  // ten seconds of unscaled time
    EXPECT_TRUE(only(take_trace(), "routine-end").empty());

    game.engine().time().set_scale(1.0);
    // 59 frames of 1/60 s make about 0.983 s, just short of the wait. This also shows that the 600
    // frames at scale 0 counted for nothing.
    game.frames(59);
    EXPECT_TRUE(only(take_trace(), "routine-end").empty());
    // Two frames rather than one: 61/60 is about 1.017 s, clearly past 1 s, so the check does not
    // hang on how sixty small steps add up.
    game.frames(2);
    EXPECT_EQ(only(take_trace(), "routine-end").size(), 1u);
}

TEST_F(Lifecycle, EveryFrameHooksKeepRunningAtTimeScaleZero) {
    // This frame at normal scale leaves a nonzero time in seen_delta, so the 0.0 checked below
    // must come from the frames at scale 0.
    game.frames(1);
    take_trace();
    game.engine().time().set_scale(0.0);
    game.frames(2);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:frame", "a:frame", "b:frame", "a:frame"}));
    EXPECT_EQ(game.engine().world().find("A")->get<Probe>()->seen_delta, 0.0);
    EXPECT_EQ(game.engine().time().unscaled_delta(), 1.0 / 60.0);
}

// Two probes whose start order below is the reverse of their creation order, so the order
// that hooks run in, the order things were started and the order of the rule all differ.
constexpr const char* kPair = R"({"objects": [
    {"name": "X", "components": [{"type": "Probe", "label": "x"}]},
    {"name": "Y", "components": [{"type": "Probe", "label": "y"}]}]})";

TEST_F(Lifecycle, AfterTheFrameHooksDueRoutinesResumeThenDueDelayedCallsRunEachInStartOrder) {
    game.write_scene("Pair", kPair);
    ASSERT_EQ(game.engine().load_now("Pair"), "");
    auto* x = game.engine().world().find("X")->get<Probe>();
    auto* y = game.engine().world().find("Y")->get<Probe>();
    // y asks before x, and each asks for its delayed call before its routine. Going purely by the
    // order of requests would put "y:ping" first, which is not the rule expected here.
    y->ping_later(0.5);
    y->resume_after(0.5);
    x->ping_later(0.5);
    x->resume_after(0.5);
    // 29 frames make about 0.483 s, so nothing is due yet; the lines so far are dropped to leave
    // frame 30 alone in the trace.
    game.frames(29);
    take_trace();
    game.frames(1);  // all four fall due in this frame
    // Frame hooks go x, y as created; the resumed routines and then the delayed calls go y, x as
    // started.
    EXPECT_EQ(take_trace(),
              (std::vector<std::string>{"x:frame", "y:frame", "y:resumed", "x:resumed", "y:ping", "x:ping"}));
}

TEST_F(Lifecycle, RoutinesResumeInStartOrderOnceAFrame) {
    game.write_scene("Pair", kPair);
    ASSERT_EQ(game.engine().load_now("Pair"), "");
    auto* x = game.engine().world().find("X")->get<Probe>();
    auto* y = game.engine().world().find("Y")->get<Probe>();
    // Both fall due in frame 60; x's wait ends first (0.99 s against 1 s) but y started first.
    y->resume_after(1.0);
    game.frames(30);
    // Started after 30 frames, at 0.5 s, so it ends at 0.99 s: after frame 59 (about 0.983 s) and
    // before frame 60 (1 s).
    x->resume_after(0.49);
    game.frames(29);
    EXPECT_TRUE(only(take_trace(), "resumed").empty());
    game.frames(1);
    EXPECT_EQ(only(take_trace(), "resumed"), (std::vector<std::string>{"y:resumed", "x:resumed"}));

    // A routine that waits no time resumes once a frame, not again and again within one.
    x->resume_after(0.0, 3);
    // Three waits give one line in each of three frames, and the fourth frame shows that the
    // routine has finished. Resuming whatever is due until nothing is left would give all three
    // lines in the first frame.
    for (std::size_t expected : {1u, 1u, 1u, 0u}) {
        game.frames(1);
        EXPECT_EQ(only(take_trace(), "resumed").size(), expected);
    }
}

// For checks where the order among parents and children is not part of the rule. It works on its
// own copy, so the caller's lines keep their order.
std::vector<std::string> sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(Lifecycle, HidingAParentReachesItsChildrenHooksAndLiveness) {
    game.write_scene("Family", R"({"objects": [{"name": "Parent",
        "components": [{"type": "Probe", "label": "parent"}], "children": [{"name": "Child",
            "components": [{"type": "Probe", "label": "child"}], "children": [
            {"name": "Grand", "components": [{"type": "Probe", "label": "grand"}]},
            {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]}]}]}]})");
    ASSERT_EQ(game.engine().load_now("Family"), "");
    World& world = game.engine().world();
    Object& parent = *world.find("Parent");
    Object& child = *world.find("Parent/Child");
    Object& grand = *world.find("Parent/Child/Grand");
    game.frames(1);
    take_trace();

    parent.hide();
    // "off" is missing because it was not live before, so there was nothing to disable.
    EXPECT_EQ(sorted(take_trace()), (std::vector<std::string>{"child:disable", "grand:disable", "parent:disable"}));
    // active() is the object's own setting and stays true under a hidden parent; live() also needs
    // every object above it to be active.
    EXPECT_TRUE(child.active());
    EXPECT_FALSE(child.live());
    EXPECT_FALSE(grand.live());
    game.frames(1);
    EXPECT_EQ(take_trace(), std::vector<std::string>{});

    parent.show();
    EXPECT_EQ(sorted(take_trace()), (std::vector<std::string>{"child:enable", "grand:enable", "parent:enable"}));
    EXPECT_TRUE(grand.live());
    // Showing the parent does not touch the object's own setting, so a child that was switched off
    // by itself stays off.
    EXPECT_FALSE(world.find("Parent/Child/Off")->live());
    game.frames(1);
    // No start lines: behaviours that have started once are not started again when they come back.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"parent:frame", "child:frame", "grand:frame"}));

    // A child hidden on its own hears nothing more of its parent.
    child.hide();
    EXPECT_EQ(sorted(take_trace()), (std::vector<std::string>{"child:disable", "grand:disable"}));
    parent.hide();
    parent.show();
    // The child's own setting keeps its whole branch out, so neither call reaches "child" or
    // "grand". With one behaviour left to report, the order can be checked without sorting.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"parent:disable", "parent:enable"}));
    EXPECT_FALSE(grand.live());
}

TEST_F(Lifecycle, ObjectsKeptAcrossLoadsSurviveALoadWithTheirRoutines) {
    game.write_scene("Keeping", R"({"objects": [
        {"name": "Keeper", "keep": true, "components": [{"type": "Probe", "label": "keeper", "wait_seconds": 1.0}],
         "children": [{"name": "Part", "components": [{"type": "Probe", "label": "part"}]}]},
        {"name": "Gone", "components": [{"type": "Probe", "label": "gone"}]}]})");
    ASSERT_EQ(game.engine().load_now("Keeping"), "");
    take_trace();
    game.engine().request_load("Two");
    game.frames(1);
    // The old scene finishes its frame before the load. The keeper and its child get no disable,
    // destroy or second enable, and "c" starts within this frame but has its first frame hook in
    // the next.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"keeper:frame", "part:frame", "gone:frame", "gone:disable",
                                                      "gone:destroy", "c:create", "c:enable", "c:start"}));
    ASSERT_NE(game.engine().world().find("Keeper/Part"), nullptr);
    EXPECT_TRUE(game.engine().world().find("Keeper/Part")->live());
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"keeper:frame", "part:frame", "c:frame"}));
    // With the two frames before, 62 frames have passed since the keeper started, about 1.033 s
    // against its wait of 1 s.
    game.frames(60);  // the keeper's routine, started in the scene that went, goes on
    EXPECT_EQ(only(take_trace(), "routine-end"), std::vector<std::string>{"keeper:routine-end"});
}

// One way for a behaviour to lose its object. The action is a plain function pointer, so the
// lambdas can capture nothing and get the engine as an argument.
struct OwnerEnd {
    const char* what;
    void (*end)(Engine&);
};
const OwnerEnd kOwnerEnds[] = {
    {"its object is destroyed", [](Engine& e) { e.world().destroy(*e.world().find("Parent/Child")); }},
    {"its parent is destroyed", [](Engine& e) { e.world().destroy(*e.world().find("Parent")); }},
    {"a scene load replaces it", [](Engine& e) { e.request_load("Two"); }},
};

TEST_F(Lifecycle, RoutinesAndDelayedCallsEndWithTheirOwner) {
    game.write_scene("Owners", R"({"objects": [{"name": "Parent", "children": [
        {"name": "Child", "components": [{"type": "Probe", "label": "child", "wait_seconds": 0.5}]}]}]})");
    for (const OwnerEnd& c : kOwnerEnds) {
        SCOPED_TRACE(c.what);
        // Loading again gives each case a new owner with a new routine; the lines from replacing
        // the previous case's scene are dropped before the owner is ended.
        ASSERT_EQ(game.engine().load_now("Owners"), "");
        game.engine().world().find("Parent/Child")->get<Probe>()->ping_later(0.5);
        take_trace();
        c.end(game.engine());
        // The routine and the delayed call would both fall due at 0.5 s, around frame 30, so one
        // second leaves ample time for a stray one to show.
        game.frames(60);
        const auto lines = take_trace();
        // Exactly one line, so the owner is destroyed once, whichever of the three ways was used.
        EXPECT_EQ(only(lines, "destroy"), std::vector<std::string>{"child:destroy"});
        EXPECT_EQ(only(lines, "routine-end"), std::vector<std::string>{});
        EXPECT_EQ(only(lines, "ping"), std::vector<std::string>{});
    }
}

TEST_F(Lifecycle, DelayedCallRunsByNameAfterScaledSecondsAndEndsWithItsOwner) {
    auto* a = game.engine().world().find("A")->get<Probe>();
    a->ping_later(0.5);
    game.frames(29);
    EXPECT_TRUE(only(take_trace(), "ping").empty());
    game.frames(2);
    EXPECT_EQ(only(take_trace(), "ping").size(), 1u);

    a->ping_later(0.5);
    // The load destroys "a" at the end of the next frame, long before its call is due at 0.5 s.
    game.engine().request_load("Two");
    game.frames(60);
    EXPECT_TRUE(only(take_trace(), "ping").empty());
}

TEST_F(Lifecycle, RequestedLoadHappensAtTheEndOfTheFrameAndKeepsStatics) {
    take_trace();
    // Differs from the registered 5, so the check after the load can tell a kept value from a
    // reset one.
    Probe::survivor = 42;
    game.engine().request_load("Two");
    // A request changes nothing by itself: the old scene and its objects stay usable for the rest
    // of the frame.
    EXPECT_EQ(game.engine().scene_name(), "One");
    EXPECT_NE(game.engine().world().find("A"), nullptr);
    game.frames(1);
    // Objects go in scene order, A, Hidden, B, and not in execution order, each one disabled just
    // before it is destroyed. The hidden probe was never enabled, so it gets no disable.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:frame", "a:frame", "a:disable", "a:destroy", "hidden:destroy",
                                                      "b:disable", "b:destroy", "c:create", "c:enable",
                                                      "c:start"}));
    EXPECT_EQ(game.engine().scene_name(), "Two");
    EXPECT_EQ(game.engine().world().find("A"), nullptr);
    EXPECT_EQ(Probe::survivor, 42);
    // Resetting is a separate step from loading, and here it also restores the value for the tests
    // that follow.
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
    // Being shown is enough to be found; no frame has run since, so its start hook is still
    // pending.
    EXPECT_EQ(game.engine().world().find_first_live<Probe>()->label, "hidden");
}

struct EndingCase {
    const char* what;
    const char* scene;
    const char* removed;  // what the routine records once it has ended its owner
    const char* gone;     // the object it ended
};
// The expected path "P/R" still names the parent that was just destroyed, since both objects stay
// in place until the frame ends.
const EndingCase kEndings[] = {
    {"its own object", R"({"objects": [{"name": "R", "components": [{"type": "SelfRemover"}]}]})", "removed:R", "R"},
    {"the parent of its object", R"({"objects": [{"name": "P", "children": [
        {"name": "R", "components": [{"type": "SelfRemover", "ends_parent": true}]}]}]})",
     "removed:P/R", "P"},
};

// The routine goes on to its next wait and stops there; the owner's other routine, due in
// the same frame, never runs.
TEST_F(Lifecycle, RoutineMayEndItsOwnObject) {
    int scene_number = 0;
    for (const EndingCase& c : kEndings) {
        SCOPED_TRACE(c.what);
        const std::string scene = "Removing" + std::to_string(scene_number++);  // scenes are read once per name
        game.write_scene(scene, c.scene);
        ASSERT_EQ(game.engine().load_now(scene), "");
        take_trace();
        // The first waits end at 0.1 s and the remover's second would end at 0.2 s, so half a
        // second is enough for either forbidden line to appear.
        game.frames(30);
        EXPECT_EQ(take_trace(), (std::vector<std::string>{c.removed}));
        EXPECT_EQ(game.engine().world().find(c.gone), nullptr);
    }
}

TEST_F(Lifecycle, ACreationHookMayRemoveItsOwnObject) {
    game.write_scene("Doomed", R"({"objects": [
        {"name": "D", "components": [{"type": "Probe", "label": "before"}, {"type": "RemovedAtCreation"},
                                     {"type": "Probe", "label": "after"}]},
        {"name": "E", "components": [{"type": "Probe", "label": "e"}]}]})");
    take_trace();
    ASSERT_EQ(game.engine().load_now("Doomed"), "");
    // Neither enabled nor started; the behaviour not yet created never is.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"a:disable", "a:destroy", "hidden:destroy", "b:disable",
                                                      "b:destroy", "before:create", "before:destroy", "e:create",
                                                      "e:enable", "e:start"}));
    game.frames(1);
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"e:frame"}));
    EXPECT_EQ(game.engine().world().find("D"), nullptr);
    EXPECT_EQ(game.engine().world().find_first_live<Probe>()->label, "e");
}

TEST_F(Lifecycle, BackgroundAndReturnReachLiveBehavioursInExecutionOrderOnce) {
    take_trace();
    game.engine().set_background(true);
    game.engine().set_background(true);  // already there
    game.engine().set_background(false);
    // The repeated call adds no lines, and the hidden probe hears neither change because it is not
    // live.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"b:background", "a:background", "b:return", "a:return"}));
}

TEST(UiRect, BoxesFollowAnchorsThroughParentRects) {
    testing::TempGame game;
    game.write_scene("Ui", R"({"objects": [{"name": "Panel", "components": [
        {"type": "UiRect", "anchor": [1, 0], "offset": [-200, 100], "size": [400, 200]}],
        "children": [{"name": "Button", "components": [
          {"type": "UiRect", "anchor": [0.5, 1], "offset": [0, -20], "size": [100, 40]}]}]}]})");
    ASSERT_EQ(game.load("Ui"), "");
    // The anchor picks a point of the parent box and the offset moves the centre from there. Here
    // x is 1280 - 200 = 1080 and y is 0 + 100, and half of 400 by 200 either way gives 880..1280
    // and 0..200.
    const auto panel = game.engine().world().find("Panel")->get<UiRect>()->canvas_box(CanvasScaler::kReference);
    EXPECT_EQ(panel.min, (Vec2{880, 0}));
    EXPECT_EQ(panel.max, (Vec2{1280, 200}));
    // Anchored to the panel's box, not the canvas: x is 880 + 0.5 * 400 = 1080 and y is 200 - 20 =
    // 180, so 100 by 40 around it gives 1030..1130 and 160..200.
    const auto button = game.engine().world().find("Panel/Button")->get<UiRect>()->canvas_box(CanvasScaler::kReference);
    EXPECT_EQ(button.min, (Vec2{1030, 160}));
    EXPECT_EQ(button.max, (Vec2{1130, 200}));
    EXPECT_TRUE(button.contains({1080, 180}));
    // Lies 10 past the box's upper y of 200, while x is in range, so y alone decides.
    EXPECT_FALSE(button.contains({1080, 210}));
}

// Needs no game, since the types register themselves through THARVOS_BEHAVIOUR. Unknown type and
// field names give null, so a caller has to check before using the result.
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
