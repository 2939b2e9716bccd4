// Whole numbers on the command line: the bounds themselves, which the programs' own tests
// cannot reach without running a million frames.

#include "apps/CommandLine.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using drift::cli::ParseWholeNumber;

TEST(ParseWholeNumber, AcceptsExactlyTheDigitsOfANumberInRange) {
    EXPECT_EQ(ParseWholeNumber("1", 1, 1'000'000), 1);
    EXPECT_EQ(ParseWholeNumber("1000000", 1, 1'000'000), 1'000'000);
    EXPECT_EQ(ParseWholeNumber("007", 1, 1'000'000), 7);
    EXPECT_EQ(ParseWholeNumber("-2147483648", INT_MIN, 0), INT_MIN);
    EXPECT_EQ(ParseWholeNumber("2147483648", 0, INT_MAX), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("+5", 1, 10), std::nullopt);
    EXPECT_EQ(ParseWholeNumber(" 5", 1, 10), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("5 ", 1, 10), std::nullopt);
}

} // namespace
