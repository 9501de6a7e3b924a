#pragma once
// A game on a scene of the test's own that carries ad wrappers, with the networks' settings in
// reach and the ad journal read back by what the game asked for.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.hpp"
#include "engine/engine.hpp"
#include "support/temp_game.hpp"

namespace tharvos::testing {

// One row of the ad journal, as the tests name it: "partner show interstitial".
inline std::string journal_line(const AdJournalEntry& e) {
    return std::string(ad_network_name(e.network)) + " " + std::string(e.op) + " " + std::string(ad_kind_name(e.what));
}

class GameWithAds : public TempGame {
public:
    // Every network answers a load after one second and always fills, unless a test says otherwise.
    static constexpr double kLatency = 1.0;

    GameWithAds() { Registry::global().reset_statics(); }
    ~GameWithAds() {
        stop();
        Registry::global().reset_statics();
    }

    AdSettings& settings() { return settings_; }
    // Writes a scene of one object "Ads" with these components (JSON of each, without brackets)
    // and loads it under the settings as they are now.
    std::string load_with(const std::string& components, const std::string& scene = "Ads Test") {
        write_scene(scene, R"({"objects": [{"name": "Ads", "components": [)" + components + "]}]}");
        for (AdNetworkSettings& network : settings_.networks) network.latency_seconds = kLatency;
        engine().ads().configure(settings_);
        return load(scene);
    }
    Object& ads_object() { return *engine().world().find("Ads"); }

    // The game's calls to the networks from journal entry `from` on, each as journal_line
    // writes it: the networks' events and the readiness queries (the video network is asked
    // every frame) left out.
    std::vector<std::string> journal(std::size_t from = 0) {
        std::vector<std::string> lines;
        const AdJournal& entries = engine().ads().journal();
        for (std::size_t i = from; i < entries.size(); ++i)
            if (entries[i].op != "ready?" && !is_event(entries[i].op)) lines.push_back(journal_line(entries[i]));
        return lines;
    }
    // The tests stay well within the entries the journal keeps, so positions in it hold.
    std::size_t journal_size() { return engine().ads().journal().size(); }
    // Calls and events alike.
    std::size_t count(std::string_view line, std::size_t from = 0) {
        const AdJournal& entries = engine().ads().journal();
        std::size_t found = 0;
        for (std::size_t i = from; i < entries.size(); ++i) found += journal_line(entries[i]) == line;
        return found;
    }
    bool logged(std::string_view line) {
        const auto lines = engine().log().tail(Log::kKeptLines);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Full-screen ads on screen now, as "network kind".
    std::vector<std::string> on_screen() {
        std::vector<std::string> shown;
        for (const auto& ad : engine().ads().on_screen())
            shown.push_back(std::string(ad_network_name(ad->network())) + " " + std::string(ad_kind_name(ad->kind())));
        return shown;
    }
    void answer_loads() { seconds(kLatency + 0.05); }

private:
    static bool is_event(std::string_view op) {
        for (AdEvent event : {AdEvent::Loaded, AdEvent::Failed, AdEvent::Impression, AdEvent::Clicked, AdEvent::Closed})
            if (op == ad_event_name(event)) return true;
        return false;
    }

    AdSettings settings_;
};

}  // namespace tharvos::testing
