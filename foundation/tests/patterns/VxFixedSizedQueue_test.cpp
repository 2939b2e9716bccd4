/*
 * Checks that the queue trims its oldest items during Enqueue and at no other time. Each table row
 * gives a starting size, the steps to run and the items that must remain, and one parameterised
 * test runs them all. A negative size has its own test because it must also log a warning.
 */
#include "foundation/patterns/VxFixedSizedQueue.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Queue = VxPlugin::VxPattern::VxFixedSizedQueue<int>;

struct QueueCase {
    const char* name;
    int size;
    std::function<void(Queue&)> steps;
    std::vector<int> expected;
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

class VxFixedSizedQueueTest : public ::testing::TestWithParam<QueueCase> {};

TEST_P(VxFixedSizedQueueTest, EnqueueKeepsTheNewestItems) {
    const QueueCase& c = GetParam();
    Queue queue(c.size);
    c.steps(queue);
    // The cast to the vector base compares contents and order, oldest item first.
    EXPECT_EQ(static_cast<const std::vector<int>&>(queue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VxFixedSizedQueueTest,
    ::testing::Values(
        QueueCase{"OldestDropFirst", 3, [](Queue& q) { for (int i = 1; i <= 5; ++i) q.Enqueue(i); }, {3, 4, 5}},
        QueueCase{"UnderTheSizeNothingDrops", 3, [](Queue& q) { q.Enqueue(1); q.Enqueue(2); }, {1, 2}},
        QueueCase{"LoweredSizeWaitsForTheNextEnqueue", 3,
                  [](Queue& q) {
                      for (int i = 1; i <= 3; ++i) q.Enqueue(i);
                      q.Size = 1;
                      ASSERT_EQ(q.size(), 3u) << "lowering the size removes nothing by itself";
                      // The item is added first and the front is trimmed afterwards, so {1, 2, 3,
                      // 4} shrinks to {4} in one call.
                      q.Enqueue(4);
                  },
                  {4}},
        QueueCase{"OwnAppendIsNotTrimmed", 2,
                  [](Queue& q) {
                      // push_back comes from the vector and ignores Size, so three items fit in a
                      // queue of two. The next Enqueue removes the whole excess: {1, 2, 3, 4}
                      // becomes {3, 4}.
                      for (int i = 1; i <= 3; ++i) q.push_back(i);
                      ASSERT_EQ(q.size(), 3u);
                      q.Enqueue(4);
                  },
                  {3, 4}},
        QueueCase{"SizeZeroKeepsNothing", 0, [](Queue& q) { q.Enqueue(7); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VxFixedSizedQueueNegative, NegativeSizeWarnsAndKeepsNothing) {
    engine::LogCapture log;
    Queue queue(-2);
    queue.Enqueue(1);
    queue.Enqueue(2);
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "VxFixedSizedQueue: negative size -2 keeps nothing"));
}

} // namespace
