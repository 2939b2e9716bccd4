#include "foundation/patterns/VxRandomIndexArray.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace {

using VxPlugin::VxPattern::VxRandomIndexArray;

// The order the array must produce from the shared generator: every position, in order,
// swaps with a position drawn from the whole array.
std::vector<int> WholeArraySwaps(int capacity, int seed) {
    engine::Random::InitState(seed);
    std::vector<int> order(static_cast<std::size_t>(capacity));
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < capacity; ++i) {
        const int j = engine::Random::Range(0, capacity);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

std::vector<int> Draw(VxRandomIndexArray& array, int count) {
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i) drawn.push_back(array.GetNextIndex());
    return drawn;
}

struct ShuffleCase {
    int capacity;
    int seed;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const ShuffleCase& c, std::ostream* os) { *os << "capacity " << c.capacity << ", seed " << c.seed; }

class VxRandomIndexArrayTest : public ::testing::TestWithParam<ShuffleCase> {};

TEST_P(VxRandomIndexArrayTest, HandsOutTheSeededPermutationInARepeatingCycle) {
    const auto [capacity, seed] = GetParam();
    const std::vector<int> expected = WholeArraySwaps(capacity, seed);

    engine::Random::InitState(seed);
    VxRandomIndexArray array(capacity);
    const std::vector<int> firstCycle = Draw(array, capacity);
    EXPECT_EQ(firstCycle, expected);

    std::vector<int> sorted = firstCycle;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(static_cast<std::size_t>(capacity));
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all) << "each index exactly once per cycle";

    EXPECT_EQ(Draw(array, capacity), firstCycle) << "the order is drawn once and then repeats";
}

INSTANTIATE_TEST_SUITE_P(Seeds, VxRandomIndexArrayTest,
                         ::testing::Values(ShuffleCase{1, 3}, ShuffleCase{2, 11}, ShuffleCase{5, 1}, ShuffleCase{5, 42},
                                           ShuffleCase{8, 7}, ShuffleCase{8, 2024}),
                         [](const auto& info) {
                             return "Capacity" + std::to_string(info.param.capacity) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

// Not every order is equally likely: over the 3^3 equally likely draws of a capacity of
// three, the identity order comes out 4 times in 27, while an unbiased shuffle would give
// it 1 time in 6. A fixed seed keeps the count repeatable.
TEST(VxRandomIndexArrayBias, OrdersFollowTheWholeArrayDraws) {
    engine::Random::InitState(5);
    constexpr int kRuns = 27000;
    int identity = 0;
    for (int run = 0; run < kRuns; ++run) {
        VxRandomIndexArray array(3);
        if (Draw(array, 3) == std::vector<int>{0, 1, 2}) ++identity;
    }
    EXPECT_NEAR(identity, kRuns * 4 / 27, 300) << "an unbiased shuffle would give about " << kRuns / 6;
}

TEST(VxRandomIndexArrayEmpty, CapacityBelowOneWarnsAndHandsOutNothing) {
    engine::LogCapture log;
    VxRandomIndexArray array(0);
    EXPECT_EQ(array.GetNextIndex(), -1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "VxRandomIndexArray: capacity 0 holds no index"));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "VxRandomIndexArray: no index to hand out"));
}

} // namespace
