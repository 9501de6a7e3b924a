#include "engine/core/random.hpp"

#include <cmath>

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

constexpr uint64_t kLow32 = 0xffff'ffffull;

// The top 64 bits of the 96-bit product a * b.
uint64_t high_bits(uint64_t a, uint32_t b) {
    const uint64_t low_part = (a & kLow32) * b;
    const uint64_t high_part = (a >> 32) * b;
    return (high_part + (low_part >> 32)) >> 32;
}

}  // namespace

// Multiply and keep the top bits, drawing again in the rare case the product lands in the
// slice that would favour some values (Lemire's method): the same draws as the native build
// has always made, so saved seeds replay as before.
int32_t Random::range(int32_t low, int32_t high) {
    if (high <= low) return low;
    const auto span = static_cast<uint32_t>(static_cast<uint64_t>(high) - static_cast<uint64_t>(low));
    uint64_t draw = engine_();
    if (draw * span < span) {
        const uint64_t unfair = (0 - static_cast<uint64_t>(span)) % span;
        while (draw * span < unfair) draw = engine_();
    }
    return static_cast<int32_t>(static_cast<int64_t>(low) + static_cast<int64_t>(high_bits(draw, span)));
}

// One draw scaled into [0, 1), then stretched over the range with its top end let in.
float Random::range(float low, float high) {
    if (high <= low) return low;
    constexpr float kTwoTo64 = 18446744073709551616.0f;
    float unit = static_cast<float>(engine_()) / kTwoTo64;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);  // a draw near the top rounds up to 1
    return unit * (std::nextafter(high, high + 1.0f) - low) + low;
}

Random& RandomStreams::stream(std::string_view name) {
    if (auto it = streams_.find(name); it != streams_.end()) return it->second;
    const uint64_t hash = name_hash(name);
    std::seed_seq seeds{static_cast<uint32_t>(run_seed_), static_cast<uint32_t>(run_seed_ >> 32),
                        static_cast<uint32_t>(hash), static_cast<uint32_t>(hash >> 32)};
    return streams_.emplace(std::string(name), Random(seeds)).first->second;
}

}  // namespace tharvos
