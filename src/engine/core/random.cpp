#include "engine/core/random.hpp"

namespace tharvos {

namespace {

// FNV-1a: fixed on every platform, unlike std::hash, so a seed replays anywhere.
uint64_t name_hash(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

Random& RandomStreams::stream(std::string_view name) {
    if (auto it = streams_.find(name); it != streams_.end()) return it->second;
    const uint64_t hash = name_hash(name);
    std::seed_seq seeds{static_cast<uint32_t>(run_seed_), static_cast<uint32_t>(run_seed_ >> 32),
                        static_cast<uint32_t>(hash), static_cast<uint32_t>(hash >> 32)};
    return streams_.emplace(std::string(name), Random(seeds)).first->second;
}

}  // namespace tharvos
