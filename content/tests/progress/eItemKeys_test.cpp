/*
 * Pins the number and the name of every item key, since the numbers are stored and must not move.
 * One test spells out the ends of each block of keys by hand, a second rebuilds the whole list
 * from position rules, and a third checks that numbers outside it give an empty name.
 */
#include "content/progress/eItemKeys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Formats with only one conversion ignore b, which printf allows. The buffer has room for the
// longest text built here, "Car21_Spoiler_" with 14 characters.
std::string Numbered(const char* format, int a, int b = 0) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

TEST(ItemKeysTest, LandmarkValuesAndNames) {
    struct Case {
        eItemKeys item;
        int value;
        const char* name;
    };
    // The first and last key of each block, so an insertion inside a block shows as a shift at its
    // end and in all later blocks.
    const std::vector<Case> cases = {
        {eItemKeys::None, 0, "None"},
        {eItemKeys::Car01_Default, 1, "Car01_Default"},
        {eItemKeys::Car21_Default, 21, "Car21_Default"},
        {eItemKeys::Car01_Stage1, 22, "Car01_Stage1"},
        {eItemKeys::Car21_Stage3, 84, "Car21_Stage3"},
        {eItemKeys::Wheel01, 85, "Wheel01"},
        {eItemKeys::Wheel42, 126, "Wheel42"},
        {eItemKeys::Car01_Spoiler_Default, 127, "Car01_Spoiler_Default"},
        {eItemKeys::Car21_Spoiler_Stage3, 210, "Car21_Spoiler_Stage3"},
        {eItemKeys::Track01, 211, "Track01"},
        {eItemKeys::Track13, 223, "Track13"},
        {eItemKeys::MAX_COUNT, 224, "MAX_COUNT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int>(c.item), c.value);
        EXPECT_EQ(ItemKeyName(c.item), c.name);
    }
    static_assert(sizeof(eItemKeys) == 4, "stored as a 32-bit integer");
}

// Every value of the list from the position rules of the cars, stages, wheels, spoilers and
// tracks, so that a missing, doubled or misspelt name anywhere shifts a name and fails here.
TEST(ItemKeysTest, EveryValueFollowsItsPositionRule) {
    // 224 keys, 0 to 223, plus MAX_COUNT, which has a name as well.
    std::vector<std::string> expected(225);
    expected[0] = "None";
    const char* spoilers[] = {"Default", "Stage1", "Stage2", "Stage3"};
    for (int p = 0; p < 21; ++p) {
        expected[static_cast<std::size_t>(p + 1)] = Numbered("Car%02d_Default", p + 1);
        // The three stages of a car stand together: car 2, stage 3 is 22 + 3 x 1 + 2 = 27, and car
        // 21, stage 3 is 84, just before the wheels.
        for (int s = 1; s <= 3; ++s)
            expected[static_cast<std::size_t>(22 + 3 * p + (s - 1))] = Numbered("Car%02d_Stage%d", p + 1, s);
        // Spoilers take four places per car because their default is part of the block: car 21,
        // Stage3 is 127 + 80 + 3 = 210.
        for (int i = 0; i < 4; ++i)
            expected[static_cast<std::size_t>(127 + 4 * p + i)] = Numbered("Car%02d_Spoiler_", p + 1) + spoilers[i];
    }
    for (int w = 0; w < 42; ++w) expected[static_cast<std::size_t>(85 + w)] = Numbered("Wheel%02d", w + 1);
    for (int t = 0; t < 13; ++t) expected[static_cast<std::size_t>(211 + t)] = Numbered("Track%02d", t + 1);
    expected[224] = "MAX_COUNT";

    for (int value = 0; value < 225; ++value)
        EXPECT_EQ(ItemKeyName(static_cast<eItemKeys>(value)), expected[static_cast<std::size_t>(value)])
            << "value " << value;
}

TEST(ItemKeysTest, NumbersOutsideTheListHaveNoName) {
    // 225 is the first number after MAX_COUNT, which itself still has a name.
    for (const int value : {-1, 225, 100000})
        EXPECT_EQ(ItemKeyName(static_cast<eItemKeys>(value)), "") << value;
}

} // namespace
