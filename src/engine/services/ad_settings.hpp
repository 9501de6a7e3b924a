#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tharvos {

// The three ad networks the game asks for ads.
enum class AdNetwork : uint8_t { Primary, Partner, Video };
inline constexpr std::array kAdNetworks{AdNetwork::Primary, AdNetwork::Partner, AdNetwork::Video};
// "primary", "partner", "video": the names in config/ads.json and in the ad journal.
std::string_view ad_network_name(AdNetwork network);

// What an ad is, as the journal writes it: interstitial, rewarded, banner, video, or the video
// network's default placement (whatever that placement holds).
enum class AdKind : uint8_t { Interstitial, Rewarded, Banner, Video, Default };
std::string_view ad_kind_name(AdKind kind);

// How one simulated network behaves this run.
struct AdNetworkSettings {
    double fill_rate = 1.0;        // the share of loads that get an ad, 0 to 1
    double latency_seconds = 1.0;  // unscaled seconds from a load to its answer, so a load
                                   // finishes while the game stands still
    bool reachable = true;         // unreachable: every load fails, after the same latency
    uint64_t seed = 0;             // with the run's seed, picks which loads get an ad
};

// A placement of the video network, as the network's own dashboard lists it.
struct VideoPlacement {
    std::string name;
    AdKind kind;  // video or rewarded are showable ads; a banner is not
};

struct AdSettings {
    std::array<AdNetworkSettings, kAdNetworks.size()> networks{};
    std::vector<VideoPlacement> video_placements{
        {"video", AdKind::Video}, {"rewardedVideo", AdKind::Rewarded}, {"Banner", AdKind::Banner}};
    // What the video network's plain path shows when no placement is named.
    std::string video_default_placement = "video";

    AdNetworkSettings& operator[](AdNetwork network) { return networks[static_cast<std::size_t>(network)]; }
    const AdNetworkSettings& operator[](AdNetwork network) const {
        return networks[static_cast<std::size_t>(network)];
    }
};

// config/ads.json. On a fault: nothing, and one line in `error` naming the file and the place.
// A network or key the file leaves out keeps its default.
std::optional<AdSettings> parse_ad_settings(const std::string& text, const std::string& file, std::string& error);
std::optional<AdSettings> read_ad_settings(const std::string& file, std::string& error);

// Changes `settings` as a file of that shape would ({"partner": {"fill_rate": 0}}), keeping what
// it leaves out. On a fault returns what is wrong and where, and leaves `settings` as it was.
std::string change_ad_settings(AdSettings& settings, const nlohmann::json& changes);
// The settings in the file's shape.
nlohmann::json ad_settings_json(const AdSettings& settings);

}  // namespace tharvos
