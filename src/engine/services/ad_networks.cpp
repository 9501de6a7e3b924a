/*
 * Simulates loading, showing and closing ads against the engine's unscaled clock. A load decides
 * its outcome at once but queues it as an answer; frame() delivers the answer when it falls due,
 * which moves the ad to loaded or failed. show() then puts a loaded full-screen ad on the screen
 * list, which close() or frame() later takes it off. Changes an ad reports go through event(),
 * which journals them and posts the listener call to the work queue. attach() must come first,
 * since the clock, random streams and queue are borrowed pointers.
 */
#include "engine/services/ad_networks.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/frame_queue.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

namespace tharvos {

namespace {

// Indexed by the value of AdEvent, so the order here must match the enum's.
constexpr std::array<std::string_view, 5> kEventNames{"loaded", "failed", "impression", "clicked", "closed"};

// How long each kind of full-screen ad runs before it closes by itself.
struct RunLength {
    AdKind kind;
    double seconds;
};
constexpr RunLength kRunLengths[] = {{AdKind::Interstitial, 5.0}, {AdKind::Video, 5.0}, {AdKind::Rewarded, 15.0}};

double run_length(AdKind kind) {
    for (const RunLength& r : kRunLengths)
        if (r.kind == kind) return r.seconds;
    // A kind without a row runs 5 seconds; show() returns for banners before it gets here.
    return kRunLengths[0].seconds;
}

// 1/60 s frames add up to a hair under whole seconds; a time counts as reached within this.
constexpr double kSlack = 1e-6;
// The fill rate is compared in whole steps: a rate of 0.25 becomes 250000, and a draw below that
// fills.
constexpr int32_t kFillSteps = 1'000'000;

}  // namespace

std::string_view ad_event_name(AdEvent event) { return kEventNames[static_cast<std::size_t>(event)]; }

std::optional<int> ShownAd::countdown(double unscaled_now) const {
    if (kind() != AdKind::Rewarded) return std::nullopt;
    // With a duration of 15 and 4.2 seconds elapsed, 10.8 rounds up to 11. The slack keeps a
    // remainder a hair over 10 from showing as 11, and the clamp holds the count at 0 once the
    // time has run out.
    return static_cast<int>(std::max(0.0, std::ceil(duration_ - elapsed(unscaled_now) - kSlack)));
}

AdNetworks::~AdNetworks() = default;

void AdNetworks::attach(const Time& time, RandomStreams& random, FrameQueue& work) {
    time_ = &time;
    random_ = &random;
    work_ = &work;
}

void AdNetworks::detach() {
    relaunch();
    time_ = nullptr;
    random_ = nullptr;
    work_ = nullptr;
}

void AdNetworks::make_unreachable() {
    // configure() replaces the settings whole, so it would undo this if called afterwards.
    for (AdNetworkSettings& network : settings_.networks) network.reachable = false;
}

void AdNetworks::initialise(AdNetwork network, bool test_mode) {
    initialised_[static_cast<std::size_t>(network)] = true;
    test_mode_[static_cast<std::size_t>(network)] = test_mode;
}

bool AdNetworks::initialised(AdNetwork network) const { return initialised_[static_cast<std::size_t>(network)]; }

std::shared_ptr<NetworkAd> AdNetworks::create(AdNetwork network, AdKind kind, std::string unit) {
    // event() calls shared_from_this(), so an ad has to be owned by a shared_ptr from the start.
    return std::make_shared<NetworkAd>(network, kind, std::move(unit));
}

std::shared_ptr<NetworkAd> AdNetworks::process_wide(AdNetwork network, AdKind kind, const std::string& key) {
    // The lookup inserts an empty pointer for a new key, filled just below. The kind counts only
    // then; later calls get the existing ad whatever kind they pass.
    auto& ad = process_wide_[static_cast<std::size_t>(network)][key];
    if (!ad) ad = create(network, kind, key);
    return ad;
}

std::shared_ptr<NetworkAd> AdNetworks::find_process_wide(AdNetwork network, std::string_view key) const {
    const auto& ads = process_wide_[static_cast<std::size_t>(network)];
    const auto it = ads.find(key);
    return it == ads.end() ? nullptr : it->second;
}

// Dereferences the clock unchecked, so callers test time_ first.
double AdNetworks::now() const { return time_->unscaled_now(); }

void AdNetworks::note(AdNetwork network, std::string_view op, AdKind what, std::string_view id) {
    if (!time_) return;
    journal_.add(time_->frame(), network, op, what, id);
}

void AdNetworks::load(const std::shared_ptr<NetworkAd>& ad, bool test_device) {
    if (!time_ || !ad) return;
    note(ad->network_, "load", ad->kind_, ad->unit_);
    if (ad->state_ == NetworkAd::State::Released || ad->state_ == NetworkAd::State::Loading) return;
    const AdNetworkSettings& settings = settings_[ad->network_];
    const auto index = static_cast<std::size_t>(ad->network_);
    // The due time is fixed here: asked at 10.0 with a latency of 0.5, the answer is due at 10.5
    // even if the settings change meanwhile. Failures wait out the latency too.
    Answer answer{ad, now() + settings.latency_seconds, test_device || test_mode_[index], {}};
    if (!settings.reachable) {
        answer.error = "Network unreachable";
    } else if (!initialised_[index]) {
        answer.error = "Not initialised";
    } else {
        // Each network draws from its own stream, so its fills never move the game's numbers.
        Random& random = random_->stream(fmt::format("ads.{}.{}", ad_network_name(ad->network_), settings.seed));
        if (random.range(0, kFillSteps) >= std::lround(settings.fill_rate * kFillSteps)) answer.error = "No fill";
    }
    ad->state_ = NetworkAd::State::Loading;
    on_their_way_.push_back(std::move(answer));
}

void AdNetworks::answer(const Answer& answer) {
    NetworkAd& ad = *answer.ad;
    if (ad.state_ != NetworkAd::State::Loading) return;  // released meanwhile
    ad.answered_at_ = now();
    ad.error_ = answer.error;
    if (!answer.error.empty()) {
        ad.state_ = NetworkAd::State::Failed;
        event(ad, AdEvent::Failed);
        return;
    }
    ad.state_ = NetworkAd::State::Loaded;
    ad.test_ = answer.test;
    event(ad, AdEvent::Loaded);
    if (ad.visible()) event(ad, AdEvent::Impression);  // a banner asked to show before it loaded
}

bool AdNetworks::show(const std::shared_ptr<NetworkAd>& ad, std::optional<AdKind> what) {
    if (!time_ || !ad) return false;
    note(ad->network_, "show", what.value_or(ad->kind_), ad->unit_);
    if (ad->kind_ == AdKind::Banner) {
        if (ad->released()) return false;
        const bool was_visible = ad->visible();
        ad->shown_ = true;
        // Each banner is listed once. Hiding leaves it in the list, so a banner shown again keeps
        // its earlier place.
        if (std::none_of(banners_.begin(), banners_.end(), [&](const auto& b) { return b.lock() == ad; }))
            banners_.push_back(ad);
        if (!was_visible && ad->visible()) event(*ad, AdEvent::Impression);
        return ad->visible();
    }
    if (!ad->loaded()) return false;
    // Leaving Loaded uses the ad up: a second show() returns false until another load succeeds.
    ad->state_ = NetworkAd::State::Shown;
    // The constructor is private to this friend class, so make_shared could not call it.
    on_screen_.push_back(std::shared_ptr<ShownAd>(new ShownAd(ad, now(), run_length(ad->kind_), ad->test_)));
    event(*ad, AdEvent::Impression);
    return true;
}

void AdNetworks::hide(NetworkAd& banner) {
    note(banner.network_, "hide", banner.kind_, banner.unit_);
    banner.shown_ = false;
}

void AdNetworks::release(NetworkAd& ad, std::string_view op) {
    note(ad.network_, op, ad.kind_, ad.unit_);
    // A queued answer is left in place; answer() discards it on seeing this state.
    ad.state_ = NetworkAd::State::Released;
    ad.shown_ = false;
}

bool AdNetworks::close(ShownAd& shown) {
    if (!time_ || shown.closed_ || !shown.close_control_shown(now())) return false;
    close_now(shown);
    return true;
}

void AdNetworks::close_now(ShownAd& shown) {
    shown.closed_ = true;
    const auto keep = shown.ad_;  // the entry below may hold the last reference to `shown`
    std::erase_if(on_screen_, [&](const auto& s) { return s.get() == &shown; });
    // Comes after the erase, when `shown` may already be destroyed, so only `keep` is used.
    event(*keep, AdEvent::Closed);
}

std::vector<std::shared_ptr<NetworkAd>> AdNetworks::visible_banners() const {
    std::vector<std::shared_ptr<NetworkAd>> visible;
    for (const auto& weak : banners_)
        if (auto banner = weak.lock(); banner && banner->visible()) visible.push_back(std::move(banner));
    return visible;
}

void AdNetworks::click(NetworkAd& ad) {
    const bool on_screen =
        ad.visible() || std::any_of(on_screen_.begin(), on_screen_.end(), [&](const auto& s) { return &s->ad() == &ad; });
    if (on_screen) event(ad, AdEvent::Clicked);
}

void AdNetworks::event(NetworkAd& ad, AdEvent event) {
    // Journaled before the listener check, so an ad nobody listens to still leaves its events in
    // the journal.
    note(ad.network_, ad_event_name(event), ad.kind_, ad.unit_);
    if (!ad.listener_ || !work_) return;
    // The posted work keeps the ad alive: one dropped while it loaded still tells its answer. One
    // released before the work runs tells nothing.
    work_->post([ad = ad.shared_from_this(), event, error = ad.error_] {
        if (!ad->released() && ad->listener_) ad->listener_(event, error);
    });
}

void AdNetworks::frame() {
    if (!time_) return;
    std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
    const double t = now();
    const auto is_due = [t](const Answer& a) { return a.due <= t + kSlack; };
    if (std::any_of(on_their_way_.begin(), on_their_way_.end(), is_due)) {
        // The stable partition keeps answers that fall due in the same frame in the order they
        // were asked for, and leaves the waiting ones in order too.
        const auto waiting = std::stable_partition(on_their_way_.begin(), on_their_way_.end(), is_due);
        std::vector<Answer> due(std::make_move_iterator(on_their_way_.begin()), std::make_move_iterator(waiting));
        on_their_way_.erase(on_their_way_.begin(), waiting);
        for (const Answer& a : due) answer(a);
    }
    if (screen_ != Screen::ClosesByItself) return;
    // Collected first because close_now() erases from on_screen_, which would invalidate the
    // loop's iterators. The copies also keep each shown ad alive through its closing.
    std::vector<std::shared_ptr<ShownAd>> done;
    for (const auto& shown : on_screen_)
        if (shown->elapsed(t) >= shown->duration() - kSlack) done.push_back(shown);
    for (const auto& shown : done) close_now(*shown);
}

void AdNetworks::relaunch() {
    // Everything is dropped without events: a cleared load is never answered, and a cleared shown
    // ad reports no "closed".
    on_their_way_.clear();
    on_screen_.clear();
    banners_.clear();
    for (auto& ads : process_wide_) ads.clear();
    initialised_ = {};
    test_mode_ = {};
}

}  // namespace tharvos
