/*
 * Checks that language codes and their names convert both ways, that certain codes keep their
 * stored numbers, and that values outside the set give an empty result. The loop relies on the
 * codes being numbered from 0 without gaps.
 */
#include "foundation/text/LanguageCode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(LanguageCode, NamesAndNumbersMatchBothWays) {
    std::set<std::string> names;
    for (int i = 0; i < kLanguageCodeCount; ++i) {
        const auto code = static_cast<LanguageCode>(i);
        const std::string_view name = LanguageCodeName(code);
        ASSERT_FALSE(name.empty()) << i;
        // emplace reports false for a name already in the set, so two codes sharing a name fail
        // here.
        EXPECT_TRUE(names.emplace(name).second) << name << " twice";
        EXPECT_EQ(LanguageCodeFromName(name), code) << name;
    }
    // The stored numbers of the game's languages, and the neighbours the order puts them between.
    const std::vector<std::pair<std::string_view, int>> stored{
        {"N", 0},   {"EN", 25}, {"FR", 34}, {"DE", 22}, {"ES", 27},  {"IT", 53}, {"RU", 98},
        {"PT", 93}, {"KO", 64}, {"ZH", 141}, {"JA", 56}, {"HI", 42}, {"HE", 43}, {"ZU", 142},
    };
    // A member inserted before DE would move it from 22 to 23 and fail here.
    for (const auto& [name, number] : stored) EXPECT_EQ(LanguageCodeName(static_cast<LanguageCode>(number)), name);
}

TEST(LanguageCode, TextsThatNameNoMember) {
    EXPECT_EQ(LanguageCodeName(static_cast<LanguageCode>(-1)), "");
    EXPECT_EQ(LanguageCodeName(static_cast<LanguageCode>(kLanguageCodeCount)), "");
    // Matching is exact: case and blanks are not normalised.
    for (std::string_view text : {"", "en", "ENG", "XX", " EN"}) EXPECT_FALSE(LanguageCodeFromName(text)) << text;
}

} // namespace
