#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/services/ad_settings.hpp"

namespace tharvos {

// One thing that happened between the game and an ad network: an SDK call ("load", "show",
// "ready?", "release", ...) or a network event ("loaded", "failed", "impression", "clicked",
// "closed"). `id` is the ad unit or the placement.
struct AdJournalEntry {
    uint64_t frame = 0;
    AdNetwork network = AdNetwork::Primary;
    std::string op;
    AdKind what = AdKind::Interstitial;
    std::string id;
};

// What the QA driver reads back as `ads`, oldest first. The video network's readiness is asked
// every frame, so only the newest entries are kept.
class AdJournal {
public:
    static constexpr std::size_t kKeptEntries = 2000;

    void add(AdJournalEntry entry) {
        if (entries_.size() == kKeptEntries) {
            entries_.pop_front();
            ++dropped_;
        }
        entries_.push_back(std::move(entry));
    }
    const std::deque<AdJournalEntry>& entries() const { return entries_; }
    // Entries let go to keep the newest kKeptEntries.
    uint64_t dropped() const { return dropped_; }

private:
    std::deque<AdJournalEntry> entries_;
    uint64_t dropped_ = 0;
};

}  // namespace tharvos
