#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ad_settings.hpp"

namespace tharvos {

// One thing that happened between the game and an ad network: an SDK call ("load", "show",
// "ready?", "release", ...) or a network event ("loaded", "failed", "impression", "clicked",
// "closed"). `id` is the ad unit or the placement. Both texts belong to the journal.
struct AdJournalEntry {
    uint64_t frame = 0;
    AdNetwork network = AdNetwork::Primary;
    std::string_view op;
    AdKind what = AdKind::Interstitial;
    std::string_view id;
};

// What the QA driver reads back as `ads`, oldest first. The video network's readiness is asked
// every frame, so only the newest entries are kept, in room taken once, and each text is kept
// once: a steady frame that asks allocates nothing here, however long its placement's name (a
// copy per entry would fit the string's own room natively but not on the web, whose strings
// hold fewer characters in place).
class AdJournal {
public:
    static constexpr std::size_t kKeptEntries = 2000;

    AdJournal() { ring_.reserve(kKeptEntries); }
    // Entries point into the journal's own texts.
    AdJournal(const AdJournal&) = delete;
    AdJournal& operator=(const AdJournal&) = delete;

    void add(uint64_t frame, AdNetwork network, std::string_view op, AdKind what, std::string_view id) {
        const AdJournalEntry entry{frame, network, kept(op), what, kept(id)};
        if (ring_.size() < kKeptEntries) {
            ring_.push_back(entry);
            return;
        }
        ring_[oldest_] = entry;  // the newest takes the oldest one's place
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
    // Operations, ad units and placements are few: each is copied the first time it is seen.
    std::string_view kept(std::string_view text) {
        auto it = texts_.find(text);
        if (it == texts_.end()) it = texts_.emplace(text).first;
        return *it;
    }

    std::set<std::string, std::less<>> texts_;
    std::vector<AdJournalEntry> ring_;
    std::size_t oldest_ = 0;
    uint64_t dropped_ = 0;
};

}  // namespace tharvos
