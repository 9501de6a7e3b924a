// A frame on a host: the phases in their order, the input hook before every frame, fixed steps
// in scaled time, work posted from outside the frame, and waits in unscaled time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "engine/host/headless_host.hpp"
#include "engine/host/host.hpp"
#include "support/temp_game.hpp"
#include "support/not_on_web.hpp"

namespace tharvos {

namespace {

using testing::PrintTo;

// Probe behaviours and a test host append short labels to one shared list, and the tests compare
// that list with the order the engine has to keep. The fixture loads a scene holding the probe, a
// test then runs frames through a host or steps the engine directly, and take_frame_trace hands
// over what was recorded. The list outlives a single test, so it is cleared before a test that
// reads it begins recording. Posted work and the input hook are checked by what they leave in
// captured locals or in the engine's input.
std::vector<std::string> frame_trace;

// Empties the list as it returns it, so the next comparison sees only what was recorded since this
// call.
std::vector<std::string> take_frame_trace() { return std::exchange(frame_trace, {}); }

// Records the engine's phases as they reach it: fixed steps, frames (with what the input hook
// wrote), its routine and its delayed call, each once a frame.
class PhaseProbe : public Behaviour {
public:
    void Ping() { frame_trace.push_back("delayed call"); }

protected:
    void on_start() override { start(every_frame()); }
    void on_fixed_step() override { frame_trace.push_back("fixed step"); }
    void on_frame() override {
        frame_trace.push_back(engine().input().key_pressed("P") ? "frame sees P pressed" : "frame");
        // Asked for again in each frame, with no delay: the call comes due in the same frame,
        // after the routine, which is why the expected trace holds it once per frame.
        invoke("Ping", 0.0);
    }

private:
    Routine every_frame() {
        while (true) {
            // The suspension is what ends the loop's turn. Without it the loop would never hand
            // control back; with it a zero wait is over by the same frame's routine phase, and the
            // next one lasts until the following frame.
            co_await wait(0.0);
            frame_trace.push_back("routine");
        }
    }
};
THARVOS_BEHAVIOUR(PhaseProbe) { type.op("Ping", &PhaseProbe::Ping); }

class LoadedProbe : public Behaviour {
protected:
    // Recorded at creation, not at the first frame, so the label marks the point within a frame at
    // which a requested scene is brought in.
    void on_create() override { frame_trace.push_back("scene loaded"); }
};
THARVOS_BEHAVIOUR(LoadedProbe) {}

// A host that records its own phases around the engine's frame.
class RecordingHost final : public Host {
public:
    // Keeps only a reference: the engine belongs to the fixture's game, which outlives a host made
    // inside a test body.
    explicit RecordingHost(Engine& engine) : engine_(engine) {}
    Engine& engine() override { return engine_; }
    void run_seconds(double seconds) override { run_frames(HeadlessHost::frames_for(seconds)); }

protected:
    void pump_events() override { frame_trace.push_back("pump events"); }
    // A constant frame length, so that one frame at normal speed holds exactly one fixed step and
    // the trace doesn't depend on the machine.
    double frame_seconds() override { return 1.0 / 60.0; }
    void draw() override { frame_trace.push_back("draw"); }
    void present() override { frame_trace.push_back("present"); }

private:
    Engine& engine_;
};

class HostFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame_trace.clear();
        game.write_scene("Phases", R"({"objects": [{"name": "P", "components": [{"type": "PhaseProbe"}]}]})");
        game.write_scene("Next", R"({"objects": [{"name": "N", "components": [{"type": "LoadedProbe"}]}]})");
        // An empty string means the load succeeded. As a fatal assertion in SetUp, a failure here
        // also keeps the test body from running.
        ASSERT_EQ(game.engine().load_now("Phases"), "");
    }
    testing::TempGame game;
};

TEST_F(HostFrame, RunsEveryPhaseInOrder) {
    THARVOS_NOT_ON_WEB(testing::kNeedsThreads);
    RecordingHost host(game.engine());
    // The key goes down inside the hook, so the label "frame sees P pressed" proves that the
    // hook's writes are taken into the same frame's input and not the next one's.
    host.set_input_hook([](Input& input) {
        frame_trace.push_back("input hook");
        input.press_key(InputSource::Bot, "P");
    });
    // Handed in from another thread between frames, as a network callback is.
    std::thread([this] {
        game.engine().post([this] {
            frame_trace.push_back("posted work");
            // The load is requested from posted work and still finishes before this frame's draw,
            // as "scene loaded" stands between "posted work" and "draw" in the expected trace.
            game.engine().request_load("Next");
        });
    }).join();
    // The thread has been joined by now, so the work is certainly queued; an empty list shows that
    // posting only queues it and runs nothing on the calling thread.
    EXPECT_TRUE(frame_trace.empty()) << "posted work waits for the frame";

    host.run_frame();
    EXPECT_EQ(take_frame_trace(), (std::vector<std::string>{"pump events", "input hook", "fixed step",
                                                            "frame sees P pressed", "routine", "delayed call",
                                                            "posted work", "scene loaded", "draw", "present"}));
}

// The hook writes its own running count to an axis, so reading 1, 2, 3 shows one call before each
// frame. After the hook is removed, two more frames must leave the count at 3.
TEST_F(HostFrame, InputHookWritesBeforeEveryFrameAndCanBeRemoved) {
    HeadlessHost host(game.engine());
    int frames_seen = 0;
    host.set_input_hook(
        [&](Input& input) { input.set_axis(InputSource::Bot, "Count", static_cast<float>(++frames_seen)); });
    for (int frame = 1; frame <= 3; ++frame) {
        host.run_frame();
        EXPECT_EQ(game.engine().input().axis("Count"), static_cast<float>(frame)) << "frame " << frame;
    }
    host.set_input_hook({});
    host.run_frames(2);
    EXPECT_EQ(frames_seen, 3);
}

TEST_F(HostFrame, WorkPostedByPostedWorkWaitsForTheNextFrame) {
    THARVOS_NOT_ON_WEB(testing::kNeedsThreads);
    HeadlessHost host(game.engine());
    host.run_frame();
    // Needs no lock: the threads only post, and the pushes happen later, inside run_frame on the
    // test's own thread.
    std::vector<int> ran;
    static constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each number carries its origin: thread 2 with i = 7 gives 2 * 50 + 7 = 107, and
            // below 107 / 50 = 2 and 107 % 50 = 7. The loop variables are captured by value, since
            // they have changed or gone when the work runs.
            for (int i = 0; i < kEach; ++i) game.engine().post([&ran, t, i] { ran.push_back(t * kEach + i); });
        });
    for (auto& thread : threads) thread.join();
    // The outer work runs in the next frame and posts the inner one from there. If the engine
    // drained its queue until empty, the -1 would arrive in that same frame and the size check
    // would find 201.
    game.engine().post([&] { game.engine().post([&ran] { ran.push_back(-1); }); });

    host.run_frame();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kEach));
    for (int t = 0; t < kThreads; ++t) {  // each thread's work in the order it was posted
        std::vector<int> of_thread;
        for (int n : ran)
            if (n / kEach == t) of_thread.push_back(n % kEach);
        EXPECT_TRUE(std::is_sorted(of_thread.begin(), of_thread.end())) << "thread " << t;
    }
    host.run_frame();
    EXPECT_EQ(ran.back(), -1);
}

// The posted lambda would set the flag if it survived the relaunch, so one frame is run afterwards
// to give it the chance.
TEST_F(HostFrame, RelaunchDropsWorkPostedForTheProcessThatWent) {
    bool ran = false;
    game.write_scene("MainMenu", R"({"objects": []})");
    game.engine().post([&ran] { ran = true; });
    ASSERT_EQ(game.engine().relaunch(), "");
    game.frames(1);
    EXPECT_FALSE(ran);
}

struct FixedStepCase {
    const char* what;
    double time_scale;
    double frame_seconds;
    int frames;
    int fixed_steps;
};

// Counts follow scaled time divided by a step of 1/60 s: 6 frames at half speed make 0.05 s, so 3
// steps. The one-second frame is held to the cap instead. The 3600-frame case catches rounding in
// the accumulated time that would lose or add a step.
const FixedStepCase kFixedSteps[] = {
    {"one a frame at 1/60 s", 1.0, 1.0 / 60.0, 6, 6},
    {"none while time stands still", 0.0, 1.0 / 60.0, 6, 0},
    {"every other frame at half speed", 0.5, 1.0 / 60.0, 6, 3},
    {"two a frame at double speed", 2.0, 1.0 / 60.0, 3, 6},
    {"two a frame at 30 frames a second", 1.0, 1.0 / 30.0, 3, 6},
    {"a long stall catches up only so far", 1.0, 1.0, 1, Time::kMaxFixedSteps},
    {"1/60 s frames keep step over a long run", 1.0, 1.0 / 60.0, 3600, 3600},
};

class FixedSteps : public HostFrame, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedSteps, FollowScaledTimeWhileFramesRunAnyway) {
    const FixedStepCase& c = GetParam();
    game.engine().time().set_scale(c.time_scale);
    take_frame_trace();
    // Steps the engine without a host, so no hook presses P and the probe records the plain
    // "frame" that is counted below.
    for (int i = 0; i < c.frames; ++i) game.engine().step(c.frame_seconds);
    const auto trace = take_frame_trace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "fixed step"), c.fixed_steps);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "frame"), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps, ::testing::ValuesIn(kFixedSteps));

// Waits in both kinds of time, started at scene start: each records when it ends.
class TimerProbe : public Behaviour {
public:
    void Scaled() { frame_trace.push_back("scaled call"); }
    void Unscaled() { frame_trace.push_back("unscaled call"); }

protected:
    // Four waits of equal length begin together in the scene's first frame, two for each kind of
    // time, so only the kind can make them end apart.
    void on_start() override {
        start(wait_then(wait(0.5), "scaled routine"));
        start(wait_then(wait_unscaled(0.5), "unscaled routine"));
        invoke("Scaled", 0.5);
        invoke_unscaled("Unscaled", 0.5);
    }

private:
    // The wait is taken by value because a coroutine keeps its parameters in its own frame; a
    // reference to the temporary passed by on_start would dangle once the routine is suspended.
    // The label is a string literal, which lives on.
    Routine wait_then(WaitSeconds waiting, const char* label) {
        co_await waiting;
        frame_trace.push_back(label);
    }
};
THARVOS_BEHAVIOUR(TimerProbe) { type.op("Scaled", &TimerProbe::Scaled).op("Unscaled", &TimerProbe::Unscaled); }

TEST(UnscaledTimers, RunWhileTimeStandsStillAndScaledOnesWait) {
    testing::TempGame game;
    game.write_scene("Timers", R"({"objects": [{"name": "T", "components": [{"type": "TimerProbe"}]}]})");
    ASSERT_EQ(game.engine().load_now("Timers"), "");
    game.engine().time().set_scale(0.0);
    frame_trace.clear();
    // Half a second is about 30 frames. Checking after 29 and again after 31 leaves a frame of
    // room on either side for rounding.
    game.frames(29);
    EXPECT_TRUE(frame_trace.empty());
    game.frames(2);
    EXPECT_EQ(take_frame_trace(), (std::vector<std::string>{"unscaled routine", "unscaled call"}));
    game.frames(600);
    EXPECT_TRUE(frame_trace.empty()) << "scaled waits stand still at time scale 0";

    game.engine().time().set_scale(1.0);
    // The scaled waits made no progress during the frames at scale 0, so they need their whole
    // half second now. The routine is recorded before the call, as in the phase order above.
    game.frames(31);
    EXPECT_EQ(take_frame_trace(), (std::vector<std::string>{"scaled routine", "scaled call"}));
}

}  // namespace

}  // namespace tharvos
