#pragma once
// Counting that stops at the limits of a 32-bit value instead of wrapping: coins, kits and the
// stage number can reach them (a long-kept store, a value set by hand), and a wrapped count
// would turn a rich player poor or a stage into a negative one.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace tharvos::counters {

inline constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();

// `value + amount`, or nothing when a 32-bit value cannot hold it.
constexpr std::optional<int32_t> added(int32_t value, int32_t amount) {
    const int64_t sum = int64_t{value} + amount;
    if (sum < kLowest || sum > kHighest) return std::nullopt;
    return static_cast<int32_t>(sum);
}

// `value + amount`, held at the nearer limit when a 32-bit value cannot hold it.
constexpr int32_t added_capped(int32_t value, int32_t amount) {
    return static_cast<int32_t>(std::clamp(int64_t{value} + amount, kLowest, kHighest));
}

}  // namespace tharvos::counters
