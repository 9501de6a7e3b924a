#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
// every frame, so only the newest entries are kept, in room taken once: a steady frame that asks
// allocates nothing here.
class AdJournal {
public:
    static constexpr std::size_t kKeptEntries = 2000;

    AdJournal() { ring_.reserve(kKeptEntries); }

    void add(AdJournalEntry entry) {
        if (ring_.size() < kKeptEntries) {
            ring_.push_back(std::move(entry));
            return;
        }
        ring_[oldest_] = std::move(entry);  // the newest takes the oldest one's place
        oldest_ = (oldest_ + 1) % kKeptEntries;
        ++dropped_;
    }

    std::size_t size() const { return ring_.size(); }
    // Oldest first.
    const AdJournalEntry& operator[](std::size_t i) const { return ring_[(oldest_ + i) % ring_.size()]; }
    const AdJournalEntry& back() const { return (*this)[size() - 1]; }
    // Entries let go to keep the newest kKeptEntries.
    uint64_t dropped() const { return dropped_; }

private:
    std::vector<AdJournalEntry> ring_;
    std::size_t oldest_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace tharvos
