/*
 * Reads the simulated ad networks' settings from JSON, checks them, and writes them back in the
 * same shape. Loading a file is the same operation as changing existing settings: the file's
 * object is applied to a default AdSettings. The helpers edit a working copy and throw at the
 * first fault, so the caller's settings are replaced only after every check has passed. The
 * placements are read after the networks.
 */
#include "engine/services/ad_settings.hpp"

#include <algorithm>
#include <initializer_list>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/json_file.hpp"

namespace tharvos {

using nlohmann::json;

namespace {

// Indexed by the enum's value, as kKindNames is, so both follow the order of their enums: a name
// missing at the end would still compile and read as empty.
constexpr std::array<std::string_view, kAdNetworks.size()> kNetworkNames{"primary", "partner", "video"};
constexpr std::array<std::string_view, 5> kKindNames{"interstitial", "rewarded", "banner", "video", "default"};
// What a video placement may hold, as the file names it.
constexpr std::array kPlacementKinds{AdKind::Video, AdKind::Rewarded, AdKind::Banner, AdKind::Interstitial};

// Thrown inside the reader only; parse_ad_settings turns it into the one-line error.
struct SettingsError {
    std::string message;
};

// Being noreturn lets read_placement_kind end in a call to it without returning a kind.
[[noreturn]] void fail(std::string message) { throw SettingsError{std::move(message)}; }

// A misspelt key is refused, since ignoring it would leave the old value in force unnoticed.
void check_keys(const json& j, std::initializer_list<std::string_view> allowed, std::string_view where) {
    if (const auto key = unknown_key(j, allowed)) fail(fmt::format("{}: unknown key \"{}\"", where, *key));
}

// `fallback` is the value already in the settings, so a missing key changes nothing. Both bounds
// are allowed values.
double read_number(const json& j, const char* key, double fallback, double low, double high, std::string_view where) {
    if (!j.contains(key)) return fallback;
    const json& value = j[key];
    // The type is tested first: get<double>() on a string throws nlohmann's own exception, which
    // the catch for SettingsError does not take.
    if (!value.is_number() || value.get<double>() < low || value.get<double>() > high)
        fail(fmt::format("{}: \"{}\" must be a number from {} to {}", where, key, low, high));
    return value.get<double>();
}

void read_network(const json& j, AdNetwork network, AdSettings& settings) {
    const std::string_view where = ad_network_name(network);
    if (!j.is_object()) fail(fmt::format("{}: must be an object", where));
    // Only the video network may name placements; their contents are checked later, in
    // read_placements.
    if (network == AdNetwork::Video)
        check_keys(j, {"fill_rate", "latency_seconds", "reachable", "seed", "placements", "default_placement"}, where);
    else
        check_keys(j, {"fill_rate", "latency_seconds", "reachable", "seed"}, where);
    // Written field by field, so a fault further down leaves this entry half changed; the caller
    // then drops the whole copy.
    AdNetworkSettings& s = settings[network];
    s.fill_rate = read_number(j, "fill_rate", s.fill_rate, 0.0, 1.0, where);
    // A day is far beyond any load; the bound keeps due times finite.
    s.latency_seconds = read_number(j, "latency_seconds", s.latency_seconds, 0.0, 86400.0, where);
    if (j.contains("reachable")) {
        if (!j["reachable"].is_boolean()) fail(fmt::format("{}: \"reachable\" must be true or false", where));
        s.reachable = j["reachable"].get<bool>();
    }
    if (j.contains("seed")) {
        // The parser stores 7 as unsigned but -7 as signed and 7.0 as floating point, so the last
        // two are refused.
        if (!j["seed"].is_number_unsigned()) fail(fmt::format("{}: \"seed\" must be a whole number >= 0", where));
        s.seed = j["seed"].get<uint64_t>();
    }
}

AdKind read_placement_kind(const json& value, std::string_view where) {
    // "default" is refused too, because kPlacementKinds leaves it out.
    if (value.is_string())
        for (AdKind kind : kPlacementKinds)
            if (value.get<std::string>() == ad_kind_name(kind)) return kind;
    fail(fmt::format("{}: must be \"video\", \"rewarded\", \"banner\" or \"interstitial\"", where));
}

void read_placements(const json& video, AdSettings& settings) {
    if (video.contains("placements")) {
        const json& placements = video["placements"];
        if (!placements.is_object() || placements.empty())
            fail("video: \"placements\" must be an object naming each placement's kind");
        // The given list replaces the old one instead of adding to it: {"placements": {"a":
        // "rewarded"}} leaves "a" as the only placement.
        settings.video_placements.clear();
        for (const auto& [name, kind] : placements.items())
            settings.video_placements.push_back(
                {name, read_placement_kind(kind, fmt::format("video: placement \"{}\"", name))});
    }
    if (video.contains("default_placement")) {
        if (!video["default_placement"].is_string()) fail("video: \"default_placement\" must be a placement's name");
        settings.video_default_placement = video["default_placement"].get<std::string>();
    }
    // Checked even when only one of the two keys was given, since either can break the pair:
    // replacing the placements with just "a" while the default is still "video" fails, unless the
    // same change sets default_placement to "a".
    for (const VideoPlacement& p : settings.video_placements)
        if (p.name == settings.video_default_placement) {
            if (p.kind == AdKind::Banner)
                fail(fmt::format("video: the default placement \"{}\" is a banner, which cannot be shown by itself",
                                 p.name));
            return;
        }
    fail(fmt::format("video: the default placement \"{}\" is not among the placements",
                     settings.video_default_placement));
}

}  // namespace

std::string_view ad_network_name(AdNetwork network) { return kNetworkNames[static_cast<std::size_t>(network)]; }
std::string_view ad_kind_name(AdKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string change_ad_settings(AdSettings& settings, const json& changes) {
    try {
        if (!changes.is_object()) fail("the file must hold one JSON object");
        // Unknown names are looked for first, because the loop over kAdNetworks below would pass
        // over them.
        for (const auto& [key, value] : changes.items())
            if (std::find(kNetworkNames.begin(), kNetworkNames.end(), key) == kNetworkNames.end())
                fail(fmt::format("unknown ad network \"{}\"", key));
        AdSettings changed = settings;
        for (AdNetwork network : kAdNetworks) {
            const std::string name(ad_network_name(network));
            if (changes.contains(name)) read_network(changes[name], network, changed);
        }
        // By now read_network has refused a "video" that is not an object, so the keys can be
        // looked up directly.
        if (changes.contains("video")) read_placements(changes["video"], changed);
        // The only write to the caller's settings; every failure leaves by a throw before it.
        settings = std::move(changed);
        return {};
    } catch (const SettingsError& e) {
        return e.message;
    }
}

// The result can be given back to change_ad_settings. Placements become keys of a JSON object,
// which nlohmann sorts by name, so their order in the list is not kept.
json ad_settings_json(const AdSettings& settings) {
    json all = json::object();
    for (AdNetwork network : kAdNetworks) {
        const AdNetworkSettings& s = settings[network];
        all[std::string(ad_network_name(network))] = {
            {"fill_rate", s.fill_rate}, {"latency_seconds", s.latency_seconds}, {"reachable", s.reachable}, {"seed", s.seed}};
    }
    json placements = json::object();
    for (const VideoPlacement& p : settings.video_placements) placements[p.name] = ad_kind_name(p.kind);
    // Added after the loop, whose assignment would otherwise replace the whole "video" object and
    // lose them.
    all["video"]["placements"] = std::move(placements);
    all["video"]["default_placement"] = settings.video_default_placement;
    return all;
}

std::optional<AdSettings> parse_ad_settings(const std::string& text, const std::string& file, std::string& error) {
    const auto parsed = parse_data_json(text, file, error);
    if (!parsed) return std::nullopt;
    const json& root = *parsed;
    AdSettings settings;
    // An empty string means the change was applied; otherwise the file's name is put before the
    // message.
    if (auto wrong = change_ad_settings(settings, root); !wrong.empty()) {
        error = fmt::format("{}: {}", file, wrong);
        return std::nullopt;
    }
    return settings;
}

std::optional<AdSettings> read_ad_settings(const std::string& file, std::string& error) {
    const auto text = read_data_file(file, error);
    return text ? parse_ad_settings(*text, file, error) : std::nullopt;
}

}  // namespace tharvos
