#pragma once
#include <cstdint>
#include <cmath>
#include <random>

namespace tharvos {

// The game's one random generator, seeded once per run so a run can be replayed.
class Random {
public:
    explicit Random(uint64_t seed = 0) : engine_(seed) {}

    // Uniform over [low, high); low when the range is empty.
    int32_t range(int32_t low, int32_t high) {
        if (high <= low) return low;
        return std::uniform_int_distribution<int32_t>(low, high - 1)(engine_);
    }
    // Uniform over [low, high], both ends included.
    float range(float low, float high) {
        if (high <= low) return low;
        return std::uniform_real_distribution<float>(low, std::nextafter(high, high + 1.0f))(engine_);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace tharvos
