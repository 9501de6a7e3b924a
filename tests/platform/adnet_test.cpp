// The three ad SDKs on their simulated networks: loads answered on the unscaled clock as often as
// the fill rate says, unreachable networks, the partner's callbacks on the frame thread, the
// video network's placements, shown ads, the journal of every call, and a relaunch.
//
//   fixture and helpers · load timing and fill · unreachable · partner callbacks · video network
//   · shown ads · journal · relaunch
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "platform/adnet/partner.hpp"
#include "platform/adnet/primary.hpp"
#include "platform/adnet/video.hpp"
#include "support/case_name.hpp"
#include "support/temp_game.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

using namespace adnet;

// Notes the frame's hooks in one shared list, so a test can tell where callbacks land, and
// destroys its object in the frame a test names.
class AdProbe : public Behaviour {
public:
    // Static because the component is built from the scene's JSON, so a test has no chance to hand
    // it a pointer. Null means nothing is noted.
    static inline std::vector<std::string>* events = nullptr;
    // Zero matches no stepped frame, since the first frame after the scene loads is number 1, so a
    // probe left at zero destroys nothing.
    static inline uint64_t destroy_in_frame = 0;

protected:
    void on_frame() override {
        if (events) events->push_back(fmt::format("hooks {}", engine().time().frame()));
        // The frame is noted before the object goes, and the destruction happens among the frame's
        // hooks, ahead of the callbacks posted for the same frame.
        if (engine().time().frame() == destroy_in_frame) engine().world().destroy(object());
    }
};

THARVOS_BEHAVIOUR(AdProbe) {}

// Wrapper is the object the partner's callbacks are registered on; its probe writes one "hooks N"
// line a frame.
constexpr const char* kScene = R"({"objects": [{"name": "Wrapper", "components": [{"type": "AdProbe"}]}]})";
// Has no Wrapper, so loading this scene takes away the object a test has registered.
constexpr const char* kOtherScene = R"({"objects": [{"name": "Elsewhere"}]})";

class AdGame : public ::testing::Test {
protected:
    void SetUp() override {
        game.write_scene("MainMenu", kScene);
        game.write_scene("Other", kOtherScene);
        ASSERT_EQ(game.load("MainMenu"), "");
        // Set after the scene has loaded, so the list begins with the first frame a test steps.
        AdProbe::events = &events;
    }
    void TearDown() override {
        // Both statics outlive the fixture while `events` dies with it; a pointer left here would
        // dangle in the next test's frames.
        AdProbe::events = nullptr;
        AdProbe::destroy_in_frame = 0;
    }

    Engine& engine() { return game.engine(); }
    AdNetworks& ads() { return engine().ads(); }
    // Dereferences the lookup unchecked, so call it only while MainMenu is the loaded scene, and
    // again after a relaunch instead of keeping the old reference.
    Object& wrapper() { return *engine().world().find("Wrapper"); }
    void frames(int count) { game.frames(count); }

    // Every network on one setting, all initialised.
    void set_all(AdNetworkSettings network) {
        // The four values are fill rate, latency in seconds, reachable and seed: {1.0, 0.5, true,
        // 0} always fills, half a second after the request. The video network gets the settings
        // too but is not initialised here, because its placements begin to load at that call and
        // the tests choose the moment.
        AdSettings settings;
        settings.networks.fill(network);
        ads().configure(settings);
        primary::initialize(engine(), "app-0000000000000000~0000000000");
        partner::initialize(engine());
    }

    // The journal from entry `from` on, one "network op what id" line each.
    std::vector<std::string> journal(std::size_t from = 0) {
        // `from` is a journal size taken earlier. It stays a valid start only while the journal
        // drops nothing, since dropping old entries shifts the indices. A `from` equal to the size
        // gives an empty list.
        std::vector<std::string> lines;
        const AdJournal& entries = ads().journal();
        for (std::size_t i = from; i < entries.size(); ++i)
            lines.push_back(fmt::format("{} {} {} {}", ad_network_name(entries[i].network), entries[i].op,
                                        ad_kind_name(entries[i].what), entries[i].id));
        return lines;
    }
    // The frame of the last entry with this op.
    uint64_t frame_of_last(const std::string& op) {
        const AdJournal& entries = ads().journal();
        // Testing before decrementing lets the unsigned index stop at 0 and skips an empty
        // journal.
        for (std::size_t i = entries.size(); i-- > 0;)
            if (entries[i].op == op) return entries[i].frame;
        // ADD_FAILURE marks the test failed without returning, so the 0 below only satisfies the
        // signature.
        ADD_FAILURE() << "no \"" << op << "\" in the journal";
        return 0;
    }

    testing::TempGame game;
    std::vector<std::string> events;
};

primary::AdRequest test_request() {
    // The listed test device is what makes the served ad a test ad; requests built without it get
    // ordinary ones.
    return primary::AdRequest::Builder().add_test_device(primary::kTestDeviceId).build();
}

// One ad of each network, asked to load; `loaded` says whether it holds an ad now.
struct LoadingAd {
    const char* network;
    // Starts the load and returns the question "is it loaded?". The returned function may hold the
    // engine by reference, so it must not outlive the engine.
    std::function<std::function<bool()>(Engine&)> start;
};

const LoadingAd kLoadingAds[] = {
    {"primary",
     [](Engine& e) {
         // Shared ownership keeps the ad alive inside the returned function, which std::function
         // also requires to be copyable.
         auto ad = std::make_shared<primary::InterstitialAd>(e, "unit-i");
         ad->load(test_request());
         return std::function<bool()>([ad] { return ad->is_loaded(); });
     }},
    {"partner",
     [](Engine& e) {
         auto ad = std::make_shared<partner::Interstitial>(e, "111111111111111_222222222222222");
         ad->load();
         return std::function<bool()>([ad] { return ad->is_loaded(); });
     }},
    {"video",
     [](Engine& e) {
         // There is no ad object here: initialising starts the placements' loads, and readiness is
         // asked by placement name.
         video::initialize(e, "1234567", false);
         return std::function<bool()>([&e] { return video::is_ready(e, "video"); });
     }},
};

// ---- load timing and fill ----

struct TimingCase {
    const char* what;
    double fill_rate;
    double latency_seconds;
    double time_scale;
    // At 60 frames a second, a latency of 1 s leaves 59 frames unanswered and the 60th answers;
    // 0.5 s leaves 29. Zero latency still waits for the next frame, hence 0 and not an answer
    // inside the call.
    int frames_unanswered;  // then the next frame answers
    bool filled;
};

const TimingCase kTimings[] = {
    {"answered once its latency has passed", 1.0, 1.0, 1.0, 59, true},
    {"answered while time stands still", 1.0, 1.0, 0.0, 59, true},
    {"no fill answered as late", 0.0, 0.5, 1.0, 29, false},
    {"without latency in the next frame", 1.0, 0.0, 1.0, 0, true},
};

class LoadTiming : public AdGame, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(LoadTiming, FollowsTheNetworksLatencyOnTheUnscaledClock) {
    const TimingCase& c = GetParam();
    for (const LoadingAd& network : kLoadingAds) {
        SCOPED_TRACE(network.network);
        set_all({c.fill_rate, c.latency_seconds, true, 0});
        // Set after the networks are configured and before the load starts, so the whole wait runs
        // at the case's scale. At scale 0 a wait measured in game time would not end.
        engine().time().set_scale(c.time_scale);
        const uint64_t asked_at = engine().time().frame();
        const auto loaded = network.start(engine());
        frames(c.frames_unanswered);
        EXPECT_FALSE(loaded());
        frames(1);
        EXPECT_EQ(loaded(), c.filled);
        // The journal pins the exact frame: asked in frame 0 with 59 unanswered, the entry must
        // carry frame 60. The networks take turns, so the last entry with this op belongs to the
        // current one.
        EXPECT_EQ(frame_of_last(c.filled ? "loaded" : "failed"), asked_at + c.frames_unanswered + 1);
        frames(60);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadTiming, ::testing::ValuesIn(kTimings), testing::case_name<TimingCase>);

// How many of `count` primary interstitials got an ad.
int fills_of(Engine& engine, int count) {
    // The vector grows without a reserve, so handles are relocated while their loads are under
    // way; a load must not depend on its handle's address.
    std::vector<primary::InterstitialAd> loads;
    for (int i = 0; i < count; ++i) {
        loads.emplace_back(engine, "unit-i");
        loads.back().load(test_request());
    }
    // Callers set zero latency, which answers in the next frame; three frames leave some room.
    for (int i = 0; i < 3; ++i) engine.step(1.0 / 60.0);
    int filled = 0;
    for (const auto& ad : loads) filled += ad.is_loaded();
    return filled;
}

TEST_F(AdGame, FillRateIsTheShareOfLoadsThatGetAnAd) {
    struct Case {
        double fill_rate;
        // Both bounds are inclusive. At 0.25 the expected count is 250 with a standard deviation
        // near 14, and at 0.9 it is 900 with one near 9.5, so the margins of 50 and 40 are over
        // three deviations wide. Rates 0 and 1 must be exact.
        int low, high;  // of 1000
    };
    for (const Case c : {Case{0.0, 0, 0}, Case{0.25, 200, 300}, Case{0.9, 860, 940}, Case{1.0, 1000, 1000}}) {
        set_all({c.fill_rate, 0.0, true, 0});
        const int filled = fills_of(engine(), 1000);
        EXPECT_GE(filled, c.low) << c.fill_rate;
        EXPECT_LE(filled, c.high) << c.fill_rate;
    }
}

// Builds its own games instead of using the fixture, because each run needs its own run seed.
TEST(AdFill, RepeatsWithTheSeedsAndNeverMovesTheGamesNumbers) {
    struct Run {
        uint64_t run_seed, network_seed;
    };
    // Which of 64 loads got an ad, and the game's next spawn draw after them.
    const auto play = [](Run run, int loads) {
        testing::TempGame game({}, run.run_seed);
        AdSettings settings;
        // A rate of one half makes the 64 results differ most between seeds; at 0 or 1 all
        // sequences would look alike.
        settings[AdNetwork::Primary] = {0.5, 0.0, true, run.network_seed};
        game.engine().ads().configure(settings);
        primary::initialize(game.engine(), "app");
        std::vector<primary::InterstitialAd> ads;
        for (int i = 0; i < loads; ++i) {
            ads.emplace_back(game.engine(), "unit-i");
            ads.back().load(test_request());
        }
        game.frames(1);
        std::string fills;
        for (const auto& ad : ads) fills += ad.is_loaded() ? '1' : '0';
        // The draw comes after the loads, so a load that consumed a number from the game's
        // "spawns" stream would shift it.
        return std::pair{fills, game.engine().random("spawns").range(0, 1'000'000)};
    };
    const auto first = play({7, 1}, 64);
    EXPECT_EQ(play({7, 1}, 64), first) << "the same seeds, the same fills";
    EXPECT_NE(play({7, 2}, 64).first, first.first) << "the network's seed picks its own sequence";
    EXPECT_NE(play({8, 1}, 64).first, first.first) << "and so does the run's";
    // With no loads the fills are an empty string, so only the second half of the pair is
    // compared: 64 loads and none must leave the same next number.
    EXPECT_EQ(play({7, 1}, 0).second, first.second) << "ad loads draw nothing from the game's streams";
}

// ---- unreachable ----

TEST_F(AdGame, UnreachableNetworksFailEveryLoadAndPlacementsNeverGetReady) {
    for (const LoadingAd& network : kLoadingAds) {
        SCOPED_TRACE(network.network);
        set_all({1.0, 1.0, true, 0});
        // Must follow set_all, whose settings make the networks reachable again on each pass.
        ads().make_unreachable();
        // Taken after the setup, so that only entries from this network's turn are searched for a
        // failure.
        const std::size_t from = ads().journal().size();
        const auto loaded = network.start(engine());
        // With a latency of 1 s and the video network's wait of 30 s after a failure, 90 s covers
        // more than one new attempt. Asking loaded() each second is what lets those attempts
        // begin.
        for (int second = 0; second < 90; ++second) {  // the video network tries again meanwhile
            frames(60);
            ASSERT_FALSE(loaded()) << "after " << second + 1 << " s";
        }
        const auto lines = journal(from);
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.starts_with(std::string(network.network) + " failed"); }),
                  lines.end());
    }
    std::string error;
    // The last pass left the networks unreachable and the partner initialised, so this load fails
    // for that reason and no other. One second of latency is 60 frames.
    partner::RewardedVideo video(engine(), "rewarded-1");
    video.register_object(wrapper());
    video.on_failed([&](const std::string& e) { error = e; });
    video.load();
    frames(60);
    EXPECT_EQ(error, "Network unreachable");
}

// ---- partner callbacks ----

TEST_F(AdGame, PartnerCallbacksComeAfterTheFramesHooksNeverInsideTheCall) {
    set_all({1.0, 0.5, true, 0});
    partner::Interstitial ad(engine(), "111111111111111_222222222222222");
    ad.register_object(wrapper());
    // Callback notes go into the same list as the probe's hooks, which makes their order within a
    // frame visible.
    const auto note = [this](const char* what) {
        return [this, what] { events.push_back(fmt::format("{} {}", what, engine().time().frame())); };
    };
    ad.on_loaded(note("loaded"));
    ad.on_impression(note("impression"));
    ad.on_closed(note("closed"));
    ad.load();
    frames(30);
    // Asked in frame 0 with 0.5 s of latency, the answer falls in frame 30.
    ASSERT_EQ(events.back(), "loaded 30");
    EXPECT_EQ(events[events.size() - 2], "hooks 30") << "the frame's own hooks run first";
    // Called between frames, so a callback run inside show() would already be the last event on
    // the next line.
    ad.show();
    EXPECT_EQ(events.back(), "loaded 30") << "the impression waits for the frame";
    frames(1);
    EXPECT_EQ(events.back(), "impression 31");
    // Shown at frame 30, the ad closes 300 frames later, in frame 330. The run goes on to frame
    // 331, so "closed" is followed by another hooks line and has to be searched for.
    frames(5 * 60);
    EXPECT_NE(std::find(events.begin(), events.end(), "closed 330"), events.end())
        << "an interstitial runs 5 s from its show";
}

TEST_F(AdGame, PartnerCallbacksReachOnlyARegisteredObjectThatIsStillThere) {
    set_all({1.0, 0.25, true, 0});
    // One counter for each way a callback can be bound: no object registered, released before the
    // answer, left in place, and a handle destroyed while loading.
    int unregistered = 0, released = 0, registered = 0, dropped = 0;
    partner::Interstitial a(engine(), "a"), b(engine(), "b"), c(engine(), "c");
    a.on_loaded([&] { ++unregistered; });
    b.register_object(wrapper());
    b.on_loaded([&] { ++released; });
    c.register_object(wrapper());
    c.on_loaded([&] { ++registered; });
    for (partner::Interstitial* ad : {&a, &b, &c}) ad->load();
    {
        partner::Interstitial d(engine(), "d");
        d.register_object(wrapper());
        d.on_loaded([&] { ++dropped; });
        d.load();
    }  // dropped without a release: it still tells its answer
    // The load is still under way, as 0.25 s takes 15 frames. An explicit release silences the
    // callback, while merely destroying the handle, as with `d`, does not.
    b.release();
    frames(30);
    EXPECT_EQ(unregistered, 0);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(dropped, 1);

    partner::Interstitial e(engine(), "e");
    e.register_object(wrapper());
    e.on_loaded([&] { ++registered; });
    e.load();
    // Loaded between request and answer, so the callback's object is gone when the answer comes.
    // The shared counter must stay at the 1 that `c` left.
    ASSERT_EQ(game.load("Other"), "");  // the registered object goes
    frames(30);
    EXPECT_EQ(registered, 1);
    EXPECT_TRUE(e.is_loaded()) << "the ad itself loaded";
}

TEST_F(AdGame, NoCallbackReachesAnObjectDestroyedEarlierInTheFrame) {
    set_all({1.0, 0.5, true, 0});
    partner::Interstitial ad(engine(), "i");
    int loaded = 0;
    ad.register_object(wrapper());
    ad.on_loaded([&] { ++loaded; });
    ad.load();
    // The latency of 0.5 s also ends in frame 30. The hook destroys the object first and the
    // callback posted for that frame must then find it gone, though the ad still counts as loaded.
    AdProbe::destroy_in_frame = 30;  // the frame whose posted work tells the answer
    frames(30);
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(ad.is_loaded());
}

TEST_F(AdGame, AReleaseStopsACallbackAlreadyOnItsWay) {
    set_all({1.0, 0.0, true, 0});
    partner::RewardedVideo video(engine(), "r");
    int impressions = 0;
    video.register_object(wrapper());
    video.on_impression([&] { ++impressions; });
    video.load();
    frames(1);
    video.show();  // between frames: the impression waits for the next
    // The impression is already waiting when the release comes, so whether to tell it has to be
    // decided at delivery, not when it was queued.
    video.release();
    frames(1);
    EXPECT_EQ(impressions, 0);
}

TEST_F(AdGame, AnAdOnScreenOutlivesItsHandle) {
    set_all({1.0, 1.0, true, 0});
    int closed = 0;
    {
        partner::RewardedVideo video(engine(), "rewarded-1");
        video.register_object(wrapper());
        video.on_closed([&] { ++closed; });
        video.load();
        frames(60);
        // The handle goes out of scope right after this, leaving the screen list to keep the ad
        // and its callback alive.
        video.show();
    }
    ASSERT_EQ(ads().on_screen().size(), 1u);
    // A rewarded video runs 15 s, or 900 frames from its show, and the closed callback arrives
    // within the last of them.
    frames(15 * 60);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ads().on_screen().empty());
}

TEST_F(AdGame, PartnerFailuresCarryTheNetworksErrorText) {
    struct Case {
        const char* what;
        AdNetworkSettings settings;
        bool initialised;
        const char* error;
    };
    const Case cases[] = {
        {"no fill", {0.0, 0.1, true, 0}, true, "No fill"},
        {"unreachable", {1.0, 0.1, false, 0}, true, "Network unreachable"},
        {"not initialised", {1.0, 0.1, true, 0}, false, "Not initialised"},
    };
    for (const Case& c : cases) {
        // A relaunch also replaces the scene's objects, so the wrapper is looked up again below
        // for each case.
        ASSERT_EQ(engine().relaunch(), "");  // forgets the initialisation
        AdSettings settings;
        settings[AdNetwork::Partner] = c.settings;
        // set_all would initialise the partner, which the last case must do without.
        ads().configure(settings);
        if (c.initialised) partner::initialize(engine());
        // Starts as "none" so that a callback that did not come can be told from one with an empty
        // text.
        std::string error = "none";
        partner::BannerView banner(engine(), "banner-1", 50);
        banner.register_object(wrapper());
        banner.on_failed([&](const std::string& e) { error = e; });
        banner.load();
        // Ten frames are about 0.17 s, past the latency of 0.1 s, which ends after six.
        frames(10);
        EXPECT_EQ(error, c.error) << c.what;
    }
}

TEST_F(AdGame, PartnerBannerShowsWhereItsLoadedCallbackPutsIt) {
    set_all({1.0, 1.0, true, 0});
    partner::BannerView banner(engine(), "banner-1", 50);
    banner.register_object(wrapper());
    // Showing from inside the callback takes effect in the same frame: hidden after 59 frames,
    // visible after 60. The lambda holds the banner by reference, so the banner has to live until
    // the answer.
    banner.on_loaded([&] { banner.show(0, 100, partner::BannerView::kFullWidth); });
    banner.load();
    frames(59);
    EXPECT_FALSE(banner.visible());
    frames(1);
    EXPECT_TRUE(banner.visible());
    EXPECT_EQ(banner.y(), 100);
    EXPECT_EQ(banner.width(), partner::BannerView::kFullWidth);
    // Hides the banner at once, without waiting for a frame.
    banner.release();
    EXPECT_FALSE(banner.visible());
}

TEST_F(AdGame, ClicksOnAShownAdAreTold) {
    set_all({1.0, 0.0, true, 0});
    partner::Interstitial ad(engine(), "i");
    int clicks = 0;
    ad.register_object(wrapper());
    ad.on_clicked([&] { ++clicks; });
    ad.load();
    // A click on an unrelated partner ad of the same kind; it must not reach this handle's
    // callback, so the final count stays 1 rather than 2.
    ads().click(*ads().create(AdNetwork::Partner, AdKind::Interstitial, "elsewhere"));
    frames(1);
    ad.show();
    ads().click(ads().on_screen().back()->ad());
    EXPECT_EQ(clicks, 0) << "told in the frame";
    frames(1);
    EXPECT_EQ(clicks, 1);
}

// ---- video network ----

TEST_F(AdGame, VideoPlacementsAreReadyWhileTheyHoldAnAdAndReloadOnceShown) {
    set_all({1.0, 3.0, true, 0});
    EXPECT_FALSE(video::placement_content(engine(), "video")) << "nothing before initialisation";
    video::initialize(engine(), "1234567", false);
    EXPECT_FALSE(video::is_ready(engine(), "rewardedVideo"));
    frames(180);
    EXPECT_TRUE(video::is_ready(engine(), "rewardedVideo"));
    // Without a name the plain call asks for the default placement.
    EXPECT_TRUE(video::plain::is_ready(engine()));
    EXPECT_FALSE(video::is_ready(engine(), "nowhere"));
    EXPECT_FALSE(video::placement_content(engine(), "nowhere"));

    const auto content = video::placement_content(engine(), "rewardedVideo");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->kind(), video::ContentKind::ShowAd);
    int started = 0, finished = 0;
    // The callbacks are passed with the show itself, started first and finished second, and need
    // no registered object.
    video::show(engine(), *content, {[&] { ++started; }, [&] { ++finished; }});
    EXPECT_FALSE(video::is_ready(engine(), "rewardedVideo")) << "used up; the next one is on its way";
    EXPECT_TRUE(video::plain::is_ready(engine())) << "other placements are untouched";
    frames(1);
    EXPECT_EQ(started, 1);
    // The next load takes 3 s, or 180 frames, and begins at the show. The placement is therefore
    // ready again while the first ad still has most of its 15 s to run.
    frames(180);
    EXPECT_TRUE(video::is_ready(engine(), "rewardedVideo"));
    frames(15 * 60);
    EXPECT_EQ(finished, 1);
}

TEST_F(AdGame, ABannerPlacementIsNoShowableAd) {
    set_all({1.0, 0.0, true, 0});
    video::initialize(engine(), "1234567", false);
    frames(1);
    ASSERT_TRUE(video::plain::is_ready(engine(), "Banner"));
    const auto content = video::placement_content(engine(), "Banner");
    ASSERT_TRUE(content);
    EXPECT_EQ(content->kind(), video::ContentKind::Banner);
    // A banner placement holds content and reports ready, yet showing it puts nothing on screen;
    // callers have to check the kind.
    video::show(engine(), *content);
    EXPECT_TRUE(ads().on_screen().empty());
}

TEST_F(AdGame, AFailedPlacementTriesAgainAWhileLaterWhenAsked) {
    set_all({0.0, 1.0, true, 0});
    video::initialize(engine(), "1234567", false);
    frames(60);
    // Copied and changed in one field, so the latency and the other networks stay as they were.
    // The next attempt picks up the new fill rate without another initialisation.
    AdSettings settings = ads().settings();
    settings[AdNetwork::Video].fill_rate = 1.0;
    ads().configure(settings);
    // The load failed at 1 s. Asking at 2 s to 30 s, which is 1 to 29 s after the failure, must
    // not start a new load.
    for (int second = 1; second < 30; ++second) {
        frames(60);
        ASSERT_FALSE(video::is_ready(engine(), "video")) << second;
    }
    // Now 30 s have passed, and the question itself starts the load, so it still answers no. With
    // 1 s of latency the ad is there 60 frames later.
    frames(60);
    EXPECT_FALSE(video::is_ready(engine(), "video")) << "30 s after the failure: loading again";
    frames(60);
    EXPECT_TRUE(video::is_ready(engine(), "video"));
}

TEST_F(AdGame, PlainPathShowsTheDefaultPlacement) {
    set_all({1.0, 0.0, true, 0});
    video::plain::show(engine());
    EXPECT_TRUE(ads().on_screen().empty()) << "before initialisation nothing";
    AdSettings settings = ads().settings();
    // Replaces the default before initialisation, so the unnamed show below must pick this
    // placement.
    settings.video_default_placement = "rewardedVideo";
    ads().configure(settings);
    video::initialize(engine(), "1234567", true);
    frames(1);
    video::plain::show(engine());
    ASSERT_EQ(ads().on_screen().size(), 1u);
    EXPECT_EQ(ads().on_screen().back()->placement(), "rewardedVideo");
    EXPECT_TRUE(ads().on_screen().back()->test()) << "test mode serves test ads";
}

// ---- shown ads ----

TEST_F(AdGame, TestDevicesGetTestAds) {
    set_all({1.0, 0.0, true, 0});
    // Both use the same unit, so only the request can make the difference. The screen list keeps
    // the order of the shows, which the indices below rely on.
    primary::InterstitialAd with(engine(), "i"), without(engine(), "i");
    with.load(test_request());
    without.load(primary::AdRequest::Builder().build());
    frames(1);
    with.show();
    without.show();
    ASSERT_EQ(ads().on_screen().size(), 2u);
    EXPECT_TRUE(ads().on_screen()[0]->test());
    EXPECT_FALSE(ads().on_screen()[1]->test());
}

struct RunCase {
    const char* what;
    std::function<void(Engine&)> show;  // on a network whose ads load at once
    double seconds;
    bool countdown;
};

const RunCase kRuns[] = {
    {"primary interstitial",
     [](Engine& e) {
         // The handle dies when this function returns, and the ad must stay on screen without it.
         primary::InterstitialAd ad(e, "i");
         ad.load(test_request());
         e.step(1.0 / 60.0);
         ad.show();
     },
     5.0, false},
    {"primary rewarded video",
     [](Engine& e) {
         // Loaded through one handle and shown through another: instance() hands out the engine's
         // one shared rewarded video.
         auto ad = primary::RewardBasedVideoAd::instance(e);
         ad.load(primary::AdRequest::Builder().build(), "r");
         e.step(1.0 / 60.0);
         primary::RewardBasedVideoAd::instance(e).show();
     },
     15.0, true},
    {"video network's video",
     [](Engine& e) {
         video::initialize(e, "1234567", false);
         e.step(1.0 / 60.0);
         video::plain::show(e);
     },
     5.0, false},
};

class ShownAds : public AdGame, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ShownAds, CloseByThemselvesOnceTheyHaveRunHeadless) {
    const RunCase& c = GetParam();
    set_all({1.0, 0.0, true, 0});
    video::initialize(engine(), "1234567", false);
    c.show(engine());
    ASSERT_EQ(ads().on_screen().size(), 1u);
    // Its own copy of the pointer, since closed() is still asked after the ad has left the list.
    const auto shown = ads().on_screen().back();
    // No frame is stepped after the show, so this is the moment the ad began.
    const double start = engine().time().unscaled_now();
    EXPECT_FALSE(shown->close_control_shown(start));
    EXPECT_TRUE(shown->close_control_shown(start + ShownAd::kCloseControlAfter));
    if (c.countdown) {
        // The countdown rounds up: 15 at the start and 1 with half a second left. Ads without one
        // return no value instead of 0.
        EXPECT_EQ(shown->countdown(start), static_cast<int>(c.seconds));
        EXPECT_EQ(shown->countdown(start + c.seconds - 0.5), 1);
    } else {
        EXPECT_FALSE(shown->countdown(start));
    }
    engine().time().set_scale(0.0);  // ads run on while the game stands still
    // For 15 s this is 899 frames, still open; the 900th closes the ad.
    frames(static_cast<int>(c.seconds * 60) - 1);
    EXPECT_FALSE(shown->closed());
    frames(1);
    EXPECT_TRUE(shown->closed());
    EXPECT_TRUE(ads().on_screen().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownAds, ::testing::ValuesIn(kRuns), testing::case_name<RunCase>);

TEST(ShownAdOnADesktop, WaitsForThePlayersCloseControl) {
    // The engine is assembled by hand to pass in ad networks that wait for the player. It refers
    // to the services, so they are declared before it and destroyed after it.
    testing::TempDir dir;
    RecordingUrlOpener urls;
    FixedClock clock(kReplayClockStart);
    RecordingNotifier notifications;
    RecordingSoundOutput sounds;
    AdNetworks ads(AdNetworks::Screen::ClosedByPlayer);
    EngineOptions options;
    options.assets_dir = (dir.path() / "assets").string();
    options.data_dir = dir.path().string();
    options.echo_log = false;
    Engine engine(options, Services{urls, clock, notifications, ads, sounds});
    AdSettings settings;
    settings[AdNetwork::Primary].latency_seconds = 0.0;
    ads.configure(settings);
    primary::initialize(engine, "app");
    primary::InterstitialAd ad(engine, "i");
    ad.load(test_request());
    engine.step(1.0 / 60.0);
    ad.show();
    ASSERT_EQ(ads.on_screen().size(), 1u);
    ShownAd& shown = *ads.on_screen().back();
    // 179 frames are just under 3 s, when the close control is still missing and close() refuses
    // with false.
    for (int i = 0; i < 179; ++i) engine.step(1.0 / 60.0);
    EXPECT_FALSE(ads.close(shown)) << "before its close control shows";
    // Another minute, far beyond the 5 s after which a headless run would have closed the ad.
    for (int i = 0; i < 60 * 60; ++i) engine.step(1.0 / 60.0);
    EXPECT_FALSE(shown.closed()) << "long after its run";
    // `shown` refers into the screen list, so it is not used again once the ad has been closed.
    EXPECT_TRUE(ads.close(shown));
    EXPECT_TRUE(ads.on_screen().empty());
}

// ---- journal ----

struct JournalCase {
    const char* what;
    std::function<void(Engine&)> act;  // on networks whose ads load in 1 s
    std::vector<std::string> entries;
};

const JournalCase kJournal[] = {
    {"primary banner",
     [](Engine& e) {
         primary::BannerView banner(e, "unit-b", primary::AdSize::kBanner, primary::AdPosition::Bottom);
         banner.load(test_request());
         // Shown before it has loaded: the banner's impression follows as soon as the load is
         // answered.
         banner.show();
         e.step(1.0);
         banner.set_position(primary::AdPosition::TopLeft);
         banner.hide();
         banner.destroy();
         // The call is still journalled after the destruction, but no impression follows.
         banner.show();
     },
     {"primary load banner unit-b", "primary show banner unit-b", "primary loaded banner unit-b",
      "primary impression banner unit-b", "primary position banner unit-b", "primary hide banner unit-b",
      "primary destroy banner unit-b", "primary show banner unit-b"}},
    {"primary interstitial and the shared rewarded video",
     [](Engine& e) {
         primary::InterstitialAd ad(e, "unit-i");
         ad.load(test_request());
         // Unlike the banner, an interstitial shown too early does not appear later; the expected
         // entries hold no impression for it.
         ad.show();
         auto rewarded = primary::RewardBasedVideoAd::instance(e);
         rewarded.load(primary::AdRequest::Builder().build(), "unit-r");
         e.step(1.0);
         rewarded.show();
         e.step(15.0);
     },
     {"primary load interstitial unit-i", "primary show interstitial unit-i", "primary load rewarded unit-r",
      "primary loaded interstitial unit-i", "primary loaded rewarded unit-r", "primary show rewarded unit-r",
      "primary impression rewarded unit-r", "primary closed rewarded unit-r"}},
    {"partner ads",
     [](Engine& e) {
         partner::Interstitial ad(e, "111111111111111_222222222222222");
         partner::BannerView banner(e, "banner-1", 50);
         ad.load();
         banner.load();
         e.step(1.0);
         ad.show();
         banner.show(0, 100, partner::BannerView::kFullWidth);
         banner.release();
         ad.release();
     },
     {"partner load interstitial 111111111111111_222222222222222", "partner load banner banner-1",
      "partner loaded interstitial 111111111111111_222222222222222", "partner loaded banner banner-1",
      "partner show interstitial 111111111111111_222222222222222",
      "partner impression interstitial 111111111111111_222222222222222", "partner show banner banner-1",
      "partner impression banner banner-1", "partner release banner banner-1",
      "partner release interstitial 111111111111111_222222222222222"}},
    {"video network, both paths",
     [](Engine& e) {
         AdSettings settings = e.ads().settings();
         // Two placements in a fixed order keep the list of expected loads short and exact.
         settings.video_placements = {{"video", AdKind::Video}, {"Banner", AdKind::Banner}};
         e.ads().configure(settings);
         video::initialize(e, "1234567", false);
         e.step(1.0);
         video::is_ready(e, "video");
         video::plain::is_ready(e, "Banner");
         video::plain::is_ready(e);
         // Showing uses the ad up, so the placement's next load is journalled right behind the
         // impression.
         video::plain::show(e);
     },
     {"video load video video", "video load banner Banner", "video loaded video video", "video loaded banner Banner",
      "video ready? video video", "video ready? banner Banner", "video ready? default video",
      "video show default video", "video impression video video", "video load video video"}},
};

class Journal : public AdGame, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(Journal, HoldsEveryCallAndEvent) {
    set_all({1.0, 1.0, true, 0});
    const std::size_t from = ads().journal().size();
    GetParam().act(engine());
    // The whole list is compared, so an extra entry or a changed order fails as surely as a
    // missing one.
    EXPECT_EQ(journal(from), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, Journal, ::testing::ValuesIn(kJournal), testing::case_name<JournalCase>);

TEST_F(AdGame, JournalKeepsTheNewestEntries) {
    // Writes ids from 0 up to five past the limit, so ids 0 to 4 fall out and 5 becomes the
    // oldest. The exact count of dropped entries needs a journal that starts empty.
    for (std::size_t i = 0; i < AdJournal::kKeptEntries + 5; ++i)
        ads().note(AdNetwork::Video, "ready?", AdKind::Video, std::to_string(i));
    ASSERT_EQ(ads().journal().size(), AdJournal::kKeptEntries);
    EXPECT_EQ(ads().journal()[0].id, "5");
    EXPECT_EQ(ads().journal().back().id, std::to_string(AdJournal::kKeptEntries + 4));
    EXPECT_EQ(ads().journal().dropped(), 5u);
}

// ---- relaunch ----

TEST_F(AdGame, ARelaunchEndsWhatWasOnItsWayButKeepsTheJournalAndSettings) {
    // The seed of 3 serves as a mark to recognise the settings by after the relaunch.
    set_all({1.0, 1.0, true, 3});
    auto rewarded = primary::RewardBasedVideoAd::instance(engine());
    rewarded.load(test_request(), "unit-r");
    partner::Interstitial ad(engine(), "i");
    int loaded = 0;
    ad.register_object(wrapper());
    ad.on_loaded([&] { ++loaded; });
    ad.load();
    const std::size_t entries = ads().journal().size();
    ASSERT_EQ(engine().relaunch(), "");
    // Twice the latency of 1 s, so an answer that outlived the relaunch would show up in the
    // counter or as a new journal entry.
    frames(120);
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(primary::RewardBasedVideoAd::instance(engine()).is_loaded()) << "a new process, a new object";
    EXPECT_FALSE(ads().initialised(AdNetwork::Primary));
    EXPECT_EQ(ads().journal().size(), entries);
    EXPECT_EQ(ads().settings()[AdNetwork::Partner].seed, 3u);
}

}  // namespace
}  // namespace tharvos
