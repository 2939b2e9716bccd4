/*
 * Checks how score records are stored, through the score functions and by reading the store
 * beneath them. Each record sits under one text key, reads 0 until it is written, and is refused
 * with a warning when the arguments name no record. Table rows wrap their calls in lambdas, so
 * that functions with different arguments fit one loop.
 */
#include "vehicle/SCORE.h"

#include "foundation/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

class ScoreTest : public drift::testing::GameTest {};

TEST_F(ScoreTest, RecordsLiveUnderTheirScoreKeysAndReadZeroUntilWritten) {
    struct Case {
        const char* label;
        std::string key;
        std::function<std::int64_t()> read;
        std::function<void()> write;
        std::int64_t written;
    };
    // The values pin the stored form: a career total past the 32-bit range, a medal as its enum
    // number (silver is 2) and a reward flag as 1.
    const std::vector<Case> cases = {
        {"career total", "SCORE_careertotal", [] { return SCORE::CareerTotal(); },
         [] { SCORE::SetCareerTotal(9'000'000'001); }, 9'000'000'001},
        {"events won", "SCORE_eventwon", [] { return SCORE::EventWon(); }, [] { SCORE::SetEventWon(17); }, 17},
        {"medal", "SCORE_japan3medal", [] { return static_cast<std::int64_t>(SCORE::GetMedalByTrack(eTrack::japan3)); },
         [] { SCORE::SetMedalByTrack(eTrack::japan3, eMedal::silver); }, 2},
        {"car park medal", "SCORE_parkingmedal",
         [] { return static_cast<std::int64_t>(SCORE::GetMedalByTrack(eTrack::parking)); },
         [] { SCORE::SetMedalByTrack(eTrack::parking, eMedal::bronze); }, 1},
        {"upgrade reward flag", "SCORE_canyon2upgrade_unlockgold",
         [] { return static_cast<std::int64_t>(SCORE::GetUpgradeUnlockByTrack(eTrack::canyon2, eMedal::gold)); },
         [] { SCORE::SetUpgradeUnlockByTrack(eTrack::canyon2, eMedal::gold); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.read(), 0);
        c.write();
        EXPECT_EQ(c.read(), c.written);
        // Reads the key directly with a fallback of -1, which no row writes, so a value stored
        // under another key is noticed.
        EXPECT_EQ(PlayerPrefsExt::GetLong(c.key, -1), c.written);
    }
    // A flag belongs to one track and medal only.
    EXPECT_EQ(SCORE::GetUpgradeUnlockByTrack(eTrack::canyon2, eMedal::silver), 0);
    EXPECT_EQ(SCORE::GetUpgradeUnlockByTrack(eTrack::canyon1, eMedal::gold), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(ScoreTest, AStoredMedalOnlyEverImproves) {
    // Pairs of the medal written and the medal then expected, applied in order to one track: once
    // gold is stored, silver and none no longer change it.
    const std::vector<std::pair<eMedal, eMedal>> steps = {
        {eMedal::bronze, eMedal::bronze}, {eMedal::gold, eMedal::gold}, {eMedal::silver, eMedal::gold},
        {eMedal::none, eMedal::gold}};
    for (const auto& [medal, best] : steps) {
        SCORE::SetMedalByTrack(eTrack::alps2, medal);
        EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::alps2), best) << MedalName(medal);
    }
    EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::alps1), eMedal::none);
}

TEST_F(ScoreTest, ArgumentsThatNameNoRecordReadTheDefaultAndWriteNothing) {
    struct Case {
        const char* label;
        std::function<void()> call;
    };
    // The members current and qty exist in the enums but name no track or medal to store under.
    // One warning is expected per call, hence the log is cleared for each row.
    const std::vector<Case> cases = {
        {"medal of the current track", [] { EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::current), eMedal::none); }},
        {"medal past the tracks", [] { SCORE::SetMedalByTrack(eTrack::qty, eMedal::gold); }},
        {"medal past gold", [] { SCORE::SetMedalByTrack(eTrack::japan1, eMedal::qty); }},
        {"flag of the current track", [] { SCORE::SetUpgradeUnlockByTrack(eTrack::current, eMedal::gold); }},
        {"flag of no medal", [] { EXPECT_EQ(SCORE::GetUpgradeUnlockByTrack(eTrack::japan1, eMedal::qty), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        c.call();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::japan1), eMedal::none);
    // These are the keys that would appear if a refused track or medal simply added nothing to the
    // name.
    for (const char* key : {"SCORE_medal", "SCORE_upgrade_unlockgold", "SCORE_japan1upgrade_unlock"})
        EXPECT_FALSE(PlayerPrefsExt::HasKey(key)) << key;

    // A stored number that is no medal (an edited store) reads as none and is replaced by
    // the next medal.
    PlayerPrefsExt::SetInt("SCORE_japan2medal", 9);
    log.Clear();
    EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::japan2), eMedal::none);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    // The stored 9 is numerically above bronze (1) but must not count as the better medal.
    SCORE::SetMedalByTrack(eTrack::japan2, eMedal::bronze);
    EXPECT_EQ(SCORE::GetMedalByTrack(eTrack::japan2), eMedal::bronze);
}

} // namespace
