// Random streams: one per consumer, so a draw in one never shifts another's sequence, and a
// run replays from its seed alone.
#include <gtest/gtest.h>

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

}  // namespace

}  // namespace tharvos
