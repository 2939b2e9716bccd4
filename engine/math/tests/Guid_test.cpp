/*
 * Checks that generated identifiers are lower-case version 4 UUIDs, do not repeat within or across
 * threads, and do not follow the seedable Random.
 */
#include "engine/math/Guid.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

TEST(Guid, CanonicalVersion4Format) {
    // The literal 4 is the version digit; [89ab] are the digits whose top two bits are 10, the
    // variant.
    const std::regex canonical("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (int i = 0; i < 500; ++i) {
        const std::string guid = NewGuid();
        ASSERT_EQ(guid.size(), 36u);
        ASSERT_TRUE(std::regex_match(guid, canonical)) << guid;
    }
}

TEST(Guid, ThousandsAreAllDifferent) {
    std::unordered_set<std::string> seen;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(seen.insert(NewGuid()).second) << "repeat after " << i;
    }
}

TEST(Guid, SeedingRandomDoesNotRepeatThem) {
    Random::InitState(7);
    const std::string first = NewGuid();
    // With the same seed restored, a generator drawing on Random's state would produce the first
    // value again.
    Random::InitState(7);
    EXPECT_NE(NewGuid(), first);
}

TEST(Guid, ThreadsDrawDifferentGuids) {
    // Each thread fills its own vector, read only after both joins, so no lock is needed.
    std::vector<std::string> a, b;
    std::thread one([&] { for (int i = 0; i < 1000; ++i) a.push_back(NewGuid()); });
    std::thread two([&] { for (int i = 0; i < 1000; ++i) b.push_back(NewGuid()); });
    one.join();
    two.join();
    std::unordered_set<std::string> seen(a.begin(), a.end());
    for (const std::string& guid : b) {
        EXPECT_TRUE(seen.insert(guid).second) << guid;
    }
}

} // namespace
} // namespace engine
