// Random streams: one per consumer, so a draw in one never shifts another's sequence, and a
// run replays from its seed alone.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "engine/core/random.hpp"

namespace tharvos {

namespace {

std::vector<int32_t> draw(Random& random, int count) {
    std::vector<int32_t> drawn;
    for (int i = 0; i < count; ++i) drawn.push_back(random.range(0, 1'000'000));
    return drawn;
}

TEST(RandomStreams, ADrawInOneStreamDoesNotShiftAnother) {
    RandomStreams alone(7);
    const auto spawns_alone = draw(alone.stream("spawns"), 20);

    RandomStreams mixed(7);
    std::vector<int32_t> spawns_mixed;
    for (int i = 0; i < 20; ++i) {
        draw(mixed.stream("ads"), i % 3);  // another consumer draws in between, unevenly
        spawns_mixed.push_back(mixed.stream("spawns").range(0, 1'000'000));
    }
    EXPECT_EQ(spawns_mixed, spawns_alone);
}

TEST(RandomStreams, ReplayFromTheSeedWhateverOrderTheyAreFirstUsedIn) {
    RandomStreams first(42), second(42);
    const auto a = draw(first.stream("scenery"), 10);
    const auto b = draw(first.stream("spawns"), 10);
    EXPECT_EQ(draw(second.stream("spawns"), 10), b);
    EXPECT_EQ(draw(second.stream("scenery"), 10), a);
}

TEST(RandomStreams, DifferByNameAndBySeed) {
    RandomStreams one(7), other(8);
    const auto spawns = draw(one.stream("spawns"), 10);
    EXPECT_NE(draw(one.stream("enemies"), 10), spawns);
    EXPECT_NE(draw(other.stream("spawns"), 10), spawns);
}

// A seed draws the same numbers on every build: the standard library's distributions are each
// library's own, and the web build's drew other whole numbers from the same engine (other wave
// sizes, other spawn points: another stage). A range of one value still takes a draw.
struct Replay {
    const char* what;
    const char* stream;
    uint64_t seed;
    std::array<int32_t, 4> whole;  // [0, 8), [5, 7), [7, 8), every int32_t but the largest
    std::array<float, 2> fraction;  // [0, 1], [0.75, 1.25]
};

TEST(RandomStreams, ASeedDrawsTheSameNumbersOnEveryBuild) {
    constexpr int32_t kLeast = std::numeric_limits<int32_t>::min(), kMost = std::numeric_limits<int32_t>::max();
    const Replay replays[] = {
        {"spawns, seed 7", "spawns", 7, {3, 6, 7, 1419368375}, {0.361610383f, 0.796838284f}},
        {"enemies, seed 21", "enemies", 21, {4, 5, 7, 1072525009}, {0.33877638f, 1.21552861f}},
    };
    for (const Replay& r : replays) {
        SCOPED_TRACE(r.what);
        RandomStreams streams(r.seed);
        Random& random = streams.stream(r.stream);
        EXPECT_EQ(random.range(0, 8), r.whole[0]);
        EXPECT_EQ(random.range(5, 7), r.whole[1]);
        EXPECT_EQ(random.range(7, 8), r.whole[2]);
        EXPECT_EQ(random.range(kLeast, kMost), r.whole[3]);
        EXPECT_EQ(random.range(0.0f, 1.0f), r.fraction[0]);
        EXPECT_EQ(random.range(0.75f, 1.25f), r.fraction[1]);
    }
}

}  // namespace

}  // namespace tharvos
