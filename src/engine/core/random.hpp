#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tharvos {

// One stream of random numbers: the same seed draws the same numbers on every build. The
// engine's sequence is fixed by the standard, but the standard library's distributions are
// each library's own (the web build's draws other whole numbers from the same engine), so the
// two draws are written out here.
class Random {
public:
    explicit Random(std::seed_seq& seeds) : engine_(seeds) {}

    // Uniform over [low, high); low when the range is empty.
    int32_t range(int32_t low, int32_t high);
    // Uniform over [low, high], both ends included.
    float range(float low, float high);

private:
    std::mt19937_64 engine_;
};

// The run's random streams, one per consumer ("spawns", "scenery", "ads", ...), each seeded from
// the run seed and its own name, so a draw in one never shifts another's sequence and a run
// replays from its seed alone, whatever order the streams are first used in.
class RandomStreams {
public:
    explicit RandomStreams(uint64_t run_seed) : run_seed_(run_seed) {}

    Random& stream(std::string_view name);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    uint64_t run_seed_;
    std::unordered_map<std::string, Random, NameHash, std::equal_to<>> streams_;
};

}  // namespace tharvos
