#pragma once
// The video ad network's SDK. The network keeps its placements (named in config/ads.json, each
// of a kind) loaded by itself once initialised: a placement is ready when it holds an ad, loads
// its next one as soon as it is shown, and tries again a while after a failed load. Two paths:
// the placement-content path (initialise, readiness, a placement's content, showing a content)
// and the plain path (readiness by name or of the default placement, showing the default).
// Every call lands in the ad journal (network "video"); readiness queries as "ready?".
//
//   video::initialize(engine(), gameId, testMode);
//   if (video::is_ready(engine(), "video"))
//       if (auto content = video::placement_content(engine(), "video"); content && content->kind() == video::ContentKind::ShowAd)
//           video::show(engine(), *content);
#include <functional>
#include <optional>
#include <string>

namespace tharvos {
class Engine;
}  // namespace tharvos

namespace tharvos::adnet::video {

// The placement-content path.

// Starts the network for this game; in test mode its ads are test ads. Again from a later scene:
// the placements carry on, in the new mode.
void initialize(Engine& engine, const std::string& game_id, bool test_mode);
bool is_ready(Engine& engine, const std::string& placement);

// A showable ad (a video, a rewarded video) or anything else a placement may hold (a banner).
enum class ContentKind { ShowAd, Banner };

class PlacementContent {
public:
    const std::string& placement() const { return placement_; }
    ContentKind kind() const { return kind_; }

private:
    friend std::optional<PlacementContent> placement_content(Engine&, const std::string&);
    PlacementContent(std::string placement, ContentKind kind) : placement_(std::move(placement)), kind_(kind) {}
    std::string placement_;
    ContentKind kind_;
};

// None for a placement the network does not have, or before initialisation.
std::optional<PlacementContent> placement_content(Engine& engine, const std::string& placement);

// Told when a shown content starts and when it has closed.
struct ShowListener {
    std::function<void()> on_start;
    std::function<void()> on_finish;
};

// Shows a ready content of the showable-ad kind; anything else shows nothing. The listener's
// calls come on the frame thread, through the frame's work queue.
void show(Engine& engine, const PlacementContent& content, ShowListener listener = {});

// The plain path.
namespace plain {

bool is_ready(Engine& engine, const std::string& placement);
// The default placement: the one the network itself designates.
bool is_ready(Engine& engine);
// Shows the default placement if it is ready, with no notification.
void show(Engine& engine);

}  // namespace plain

}  // namespace tharvos::adnet::video
