#pragma once
// The ad networks as this device reaches them. None can be reached from this build, so all three
// are simulated: each answers a load with an ad or a failure once its latency has passed on the
// engine's unscaled clock (an ad asked for while the game stands still still loads), fills as
// often as its settings say, and draws from a random stream of its own, so ads never shift the
// game's sequences and a run replays from its seed. The SDKs the game calls (platform/adnet) are
// written against this; every call they make and every event lands in the journal.
//
//   NetworkAd    one ad object at a network: its load, its state, whom it tells of its events
//   ShownAd      a full-screen ad on the screen, until it closes
//   AdNetworks   the three networks: settings, loads, the screen, the journal
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/ad_journal.hpp"
#include "engine/services/ad_settings.hpp"

namespace tharvos {

class FrameQueue;
class RandomStreams;
class Time;

enum class AdEvent : uint8_t { Loaded, Failed, Impression, Clicked, Closed };
// "loaded", "failed", "impression", "clicked", "closed", as the journal writes them.
std::string_view ad_event_name(AdEvent event);

// One ad object at a network (an interstitial, a rewarded video, a banner, a placement). The
// SDK object that asked for it shares it, and so does the network while it loads or shows, so an
// ad on screen outlives whatever dropped it.
class NetworkAd : public std::enable_shared_from_this<NetworkAd> {
public:
    enum class State : uint8_t { Idle, Loading, Loaded, Failed, Shown, Released };
    // Told of each event of this ad on the frame thread, through the frame's work queue, never
    // from inside the call that caused it; not at all once the ad is released.
    using Listener = std::function<void(AdEvent event, const std::string& error)>;

    NetworkAd(AdNetwork network, AdKind kind, std::string unit)
        : network_(network), kind_(kind), unit_(std::move(unit)) {}

    AdNetwork network() const { return network_; }
    AdKind kind() const { return kind_; }
    const std::string& unit() const { return unit_; }
    // The unit of the loads from now on (the primary's shared rewarded video names one per load).
    void set_unit(std::string unit) { unit_ = std::move(unit); }
    State state() const { return state_; }
    bool loaded() const { return state_ == State::Loaded; }
    bool released() const { return state_ == State::Released; }
    // Why the last load failed: "No fill", "Network unreachable" or "Not initialised".
    const std::string& error() const { return error_; }
    // Loaded for a test device, or from a network in test mode: a test ad.
    bool test() const { return test_; }
    // Unscaled time of the last answer to a load.
    double answered_at() const { return answered_at_; }
    // A banner is on screen once it is loaded and asked to show, until it is hidden.
    bool visible() const { return kind_ == AdKind::Banner && shown_ && state_ == State::Loaded; }
    // Which edge of the screen a banner runs along, as its SDK placed it.
    enum class Edge : uint8_t { Top, Bottom };
    Edge edge() const { return edge_; }
    void set_edge(Edge edge) { edge_ = edge; }

    void listen(Listener listener) { listener_ = std::move(listener); }

private:
    friend class AdNetworks;

    AdNetwork network_;
    AdKind kind_;
    std::string unit_;
    State state_ = State::Idle;
    std::string error_;
    bool test_ = false;
    bool shown_ = false;       // a banner asked to show, or seen by the player
    Edge edge_ = Edge::Bottom;
    double answered_at_ = 0.0;
    Listener listener_;
};

// A full-screen ad on the screen. A desktop host draws it as a card over the game: the network,
// the placement, the close control once it shows, the countdown of a rewarded video. Headless
// nobody can close it, so it closes by itself once it has run.
class ShownAd {
public:
    static constexpr double kCloseControlAfter = 3.0;

    NetworkAd& ad() const { return *ad_; }
    AdNetwork network() const { return ad_->network(); }
    AdKind kind() const { return ad_->kind(); }
    const std::string& placement() const { return ad_->unit(); }
    bool test() const { return test_; }
    double duration() const { return duration_; }
    double elapsed(double unscaled_now) const { return unscaled_now - shown_at_; }
    bool close_control_shown(double unscaled_now) const { return elapsed(unscaled_now) >= kCloseControlAfter; }
    // A rewarded video's countdown: whole seconds until it has run, rounded up; none on the others.
    std::optional<int> countdown(double unscaled_now) const;
    bool closed() const { return closed_; }

private:
    friend class AdNetworks;
    ShownAd(std::shared_ptr<NetworkAd> ad, double shown_at, double duration, bool test)
        : ad_(std::move(ad)), shown_at_(shown_at), duration_(duration), test_(test) {}

    std::shared_ptr<NetworkAd> ad_;
    double shown_at_;
    double duration_;
    bool test_;
    bool closed_ = false;
};

class AdNetworks {
public:
    // Headless, ads close by themselves once they have run; on a desktop they wait for the player's
    // close control.
    enum class Screen : uint8_t { ClosesByItself, ClosedByPlayer };

    explicit AdNetworks(Screen screen = Screen::ClosesByItself) : screen_(screen) {}
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    // The engine whose clock, random streams and work queue the networks run on; it attaches
    // itself while it lives. Detached, every call does nothing.
    void attach(const Time& time, RandomStreams& random, FrameQueue& work);
    void detach();

    // The run's settings (config/ads.json); loads already on their way keep their answers.
    void configure(AdSettings settings) { settings_ = std::move(settings); }
    // --ads off: no network can be reached this run.
    void make_unreachable();
    const AdSettings& settings() const { return settings_; }

    // A network serves loads once initialised in this process; in test mode it serves test ads.
    void initialise(AdNetwork network, bool test_mode = false);
    bool initialised(AdNetwork network) const;

    std::shared_ptr<NetworkAd> create(AdNetwork network, AdKind kind, std::string unit);
    // The network's one ad object under `key` for the whole process (the shared rewarded video, a
    // placement), made on first use; a relaunch forgets it.
    std::shared_ptr<NetworkAd> process_wide(AdNetwork network, AdKind kind, const std::string& key);
    std::shared_ptr<NetworkAd> find_process_wide(AdNetwork network, std::string_view key) const;

    // Journals "load" and asks the network; its answer, "loaded" or "failed", comes after the
    // network's latency. A load while one is on its way, or of a released ad, is only journaled.
    void load(const std::shared_ptr<NetworkAd>& ad, bool test_device = false);
    // Journals "show" (as `what`, the ad's kind by default). A loaded full-screen ad goes on screen
    // and is used up; a banner shows once loaded, until hidden. True when something went on screen.
    bool show(const std::shared_ptr<NetworkAd>& ad, std::optional<AdKind> what = std::nullopt);
    void hide(NetworkAd& banner);
    // Journals `op` ("release", "destroy"); the ad tells nothing more, and an answer on its way is
    // dropped. A full-screen ad on screen stays there until it closes.
    void release(NetworkAd& ad, std::string_view op = "release");
    // Any other SDK call: readiness queries ("ready?"), banner moves.
    void note(AdNetwork network, std::string_view op, AdKind what, std::string_view id);

    Screen screen() const { return screen_; }
    // Full-screen ads on screen, oldest first (the newest is on top).
    const std::vector<std::shared_ptr<ShownAd>>& on_screen() const { return on_screen_; }
    // The banners on screen now, in the order they were first asked to show.
    std::vector<std::shared_ptr<NetworkAd>> visible_banners() const;
    // The player's close control: false, and nothing happens, until it shows.
    bool close(ShownAd& shown);
    // The player's click on an ad on screen or a visible banner; elsewhere nothing.
    void click(NetworkAd& ad);

    // Once a frame, after the routines: answers the loads that are due and closes the shown ads
    // that have run (headless), each event handed to the work queue.
    void frame();
    // The process ends (a relaunch): loads on their way, ads on screen, process-wide ads and
    // initialisation go; the settings and the journal stay, as the run's own.
    void relaunch();

    const AdJournal& journal() const { return journal_; }

private:
    struct Answer {
        std::shared_ptr<NetworkAd> ad;
        double due;
        bool test;
        std::string error;  // empty: filled
    };

    double now() const;
    void event(NetworkAd& ad, AdEvent event);
    void answer(const Answer& answer);
    void close_now(ShownAd& shown);

    Screen screen_;
    AdSettings settings_;
    const Time* time_ = nullptr;
    RandomStreams* random_ = nullptr;
    FrameQueue* work_ = nullptr;
    std::array<bool, kAdNetworks.size()> initialised_{};
    std::array<bool, kAdNetworks.size()> test_mode_{};
    std::array<std::map<std::string, std::shared_ptr<NetworkAd>, std::less<>>, kAdNetworks.size()> process_wide_;
    std::vector<Answer> on_their_way_;  // by the order they were asked for
    std::vector<std::shared_ptr<ShownAd>> on_screen_;
    std::vector<std::weak_ptr<NetworkAd>> banners_;  // every banner asked to show that may still be there
    AdJournal journal_;
};

}  // namespace tharvos
