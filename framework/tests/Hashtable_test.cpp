/*
 * Checks two rules of Hashtable: iteration follows the order in which keys were first set, and a
 * copied table owns its nested lists and tables. Keys flattens a table to its key order, so one
 * comparison covers both order and membership.
 */
#include "framework/Hashtable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using VxGameplay::Support::ArrayList;
using VxGameplay::Support::Hashtable;
using VxGameplay::Support::HashValue;

std::vector<std::string> Keys(const Hashtable& table) {
    std::vector<std::string> keys;
    for (const auto& entry : table) keys.push_back(entry.first);
    return keys;
}

TEST(HashtableTest, AKeySetAgainKeepsItsPlaceAndTakesTheNewValue) {
    Hashtable table;
    table.Set("b", 1);
    table.Set("a", 2);
    // Changes the value's kind as well as its value, from int to text: the count stays 2, and
    // asking for an int now gives null.
    table.Set("b", "three");
    EXPECT_EQ(Keys(table), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(*table["b"].TryGet<std::string>(), "three");
    EXPECT_EQ(table["b"].TryGet<int>(), nullptr);

    EXPECT_EQ(table.Find("missing"), nullptr);
    EXPECT_TRUE(table["missing"].IsNone());
    table.Set("none", nullptr);
    EXPECT_TRUE(table.ContainsKey("none")) << "a key holding nothing is still a key";
}

TEST(HashtableTest, CopiesAreIndependentDownToNestedContainers) {
    Hashtable inner;
    inner.Set("x", ArrayList{HashValue(1)});
    Hashtable outer;
    outer.Set("inner", inner);

    Hashtable copy = outer;
    // Writes two levels down, through the pointers Find returns. If copies shared the inner list,
    // outer would also see size 2.
    copy.Find("inner")->TryGet<Hashtable>()->Find("x")->TryGet<ArrayList>()->push_back(2);
    copy.Set("added", true);

    EXPECT_EQ(outer["inner"].TryGet<Hashtable>()->operator[]("x").TryGet<ArrayList>()->size(), 1u);
    EXPECT_EQ(copy["inner"].TryGet<Hashtable>()->operator[]("x").TryGet<ArrayList>()->size(), 2u);
    EXPECT_FALSE(outer.ContainsKey("added"));
    EXPECT_EQ(*copy.Find("added")->TryGet<bool>(), true);
}

} // namespace
