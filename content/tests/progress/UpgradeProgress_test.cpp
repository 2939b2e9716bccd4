/*
 * Checks one car's upgrade record: a stage mask and an all-unlocked flag for each upgrade, and the
 * points and ratio each stat gets from the masks. Bit n of a mask stands for stage n, and only
 * bits 1 to 4 earn points. The point tables live in static UPGRADES state, so the fixture resets
 * and fills them before each test and clears them afterwards. The tests go from an empty record
 * through purchases and raw masks to indices outside the tables, where reads fall back to index 0
 * and writes are dropped, each with a warning.
 */
#include "content/progress/UpgradeProgress.h"

#include "content/progress/UPGRADES.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LogLevel;

// Has to be extended by hand when a stat is added, or the empty-record test will not look at the
// new one.
constexpr eUpgradeType kAllTypes[] = {eUpgradeType::Acceleration, eUpgradeType::TopSpeed, eUpgradeType::Handling,
                                      eUpgradeType::Braking};

// GoogleTest builds a new fixture object for each test, so m_progress starts fresh, while the
// UPGRADES tables are static and need the explicit reset.
class UpgradeProgressTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The reset comes before InitValues so that the tables are filled from a clean state,
        // whatever ran earlier in the process.
        UPGRADES::ResetForTesting();
        UPGRADES::InitValues();
    }
    void TearDown() override {
        UPGRADES::ResetForTesting();
        GameTest::TearDown();
    }

    // Buys Stage1..Stage4 of every upgrade of the stat.
    static void BuyEveryStageOf(UpgradeProgress& progress, eUpgradeType type) {
        // Walks all the upgrades and filters by stat, so the helper needs no list of its own when
        // an upgrade moves to another stat. Stages start at 1 because stage 0 is the stock part
        // and has no points.
        for (int u = 0; u < UPGRADES::kUpgradeCount; ++u) {
            const auto upgrade = static_cast<eUpgrade>(u);
            if (UPGRADES::GetUpgradeType(upgrade) != type) continue;
            for (int s = 1; s < UPGRADES::kStageCount; ++s)
                progress.SetUpgradeStagePurchased(upgrade, static_cast<eUpgradeStage>(s));
        }
    }

    UpgradeProgress m_progress;
};

TEST_F(UpgradeProgressTest, NothingBoughtGivesZeroEverywhere) {
    for (eUpgradeType type : kAllTypes) {
        EXPECT_EQ(m_progress.GetUpgradeValueSum(type), 0);
        // The comparison is exact on purpose: a sum of 0 divided by a nonzero total is exactly
        // 0.0f.
        EXPECT_EQ(m_progress.GetUpgradeValueRatio(type), 0.0f);
    }
    for (int u = 0; u < UPGRADES::kUpgradeCount; ++u) {
        EXPECT_EQ(m_progress.GetUpgradeStageBits(static_cast<eUpgrade>(u)), 0);
        EXPECT_FALSE(m_progress.IsUpgradeAllUnlocked(static_cast<eUpgrade>(u)));
    }
}

TEST_F(UpgradeProgressTest, EveryStageOfAStatGivesRatioExactlyOneAndLeavesTheOthersAlone) {
    BuyEveryStageOf(m_progress, eUpgradeType::Acceleration);
    // 464 is the total of all Acceleration points, so changing any stage's points for that stat
    // means changing this number too.
    EXPECT_EQ(m_progress.GetUpgradeValueSum(eUpgradeType::Acceleration), 464);
    // Exact equality holds because the sum and the total are the same number, 464 / 464.
    EXPECT_EQ(m_progress.GetUpgradeValueRatio(eUpgradeType::Acceleration), 1.0f);
    EXPECT_EQ(m_progress.GetUpgradeValueRatio(eUpgradeType::TopSpeed), 0.0f);
    EXPECT_EQ(m_progress.GetUpgradeValueRatio(eUpgradeType::Handling), 0.0f);
    EXPECT_EQ(m_progress.GetUpgradeValueRatio(eUpgradeType::Braking), 0.0f);

    BuyEveryStageOf(m_progress, eUpgradeType::Braking);
    EXPECT_EQ(m_progress.GetUpgradeValueRatio(eUpgradeType::Braking), 1.0f);
}

TEST_F(UpgradeProgressTest, PurchaseSetsTheStagesBit) {
    m_progress.SetUpgradeStagePurchased(eUpgrade::Clutch, eUpgradeStage::Stage2);
    // Stage2 sets bit 2, giving 4. Buying Stage4 then adds 16 and keeps the earlier bit, giving
    // 20, so a purchase never fills in the skipped Stage3.
    EXPECT_EQ(m_progress.GetUpgradeStageBits(eUpgrade::Clutch), 1 << 2);
    m_progress.SetUpgradeStagePurchased(eUpgrade::Clutch, eUpgradeStage::Stage4);
    EXPECT_EQ(m_progress.GetUpgradeStageBits(eUpgrade::Clutch), (1 << 2) | (1 << 4));
    EXPECT_TRUE(m_progress.IsUpgradeStagePurchased(eUpgrade::Clutch, eUpgradeStage::Stage2));
    EXPECT_FALSE(m_progress.IsUpgradeStagePurchased(eUpgrade::Clutch, eUpgradeStage::Stage3));
    EXPECT_FALSE(m_progress.IsUpgradeStagePurchased(eUpgrade::Flywheel, eUpgradeStage::Stage2));
}

TEST_F(UpgradeProgressTest, SumCountsSetBitsOnly) {
    // One raw mask for one Handling upgrade, with the points it should be worth.
    struct MaskCase {
        const char* label;
        eUpgrade upgrade;
        int bits;
        int expectedSum;
    };
    // For Tires, stage 1 is worth 10 points, stage 3 is worth 45 and all four stages 150. The mask
    // -1 has every bit set, yet it gives 150 as well, because only bits 1 to 4 are looked at.
    const std::vector<MaskCase> cases = {
        {"stage 3 alone counts only its points", eUpgrade::Tires, 1 << 3, 45},
        {"bit 0, the stock part, adds nothing", eUpgrade::Tires, 1 << 0, 0},
        {"bits above stage 4 add nothing", eUpgrade::Tires, (1 << 5) | (1 << 30) | (1 << 1), 10},
        {"a negative mask counts its low bits", eUpgrade::Tires, -1, 150},
        {"stages 2 and 4 without 1 and 3", eUpgrade::WeightReduction, (1 << 2) | (1 << 4), 65},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Tires and WeightReduction both feed Handling, so without this reset the 150 points of
        // the -1 case would carry into the last one and give 215 instead of 65.
        m_progress.Reset();
        m_progress.SetUpgradeStageBits(c.upgrade, c.bits);
        // The mask is stored just as given, stray bits included; they are ignored only when points
        // are summed.
        EXPECT_EQ(m_progress.GetUpgradeStageBits(c.upgrade), c.bits);
        EXPECT_EQ(m_progress.GetUpgradeValueSum(eUpgradeType::Handling), c.expectedSum);
        // 400 is the Handling total over all its upgrades, so stage 3 of Tires alone gives 45 /
        // 400 = 0.1125.
        EXPECT_FLOAT_EQ(m_progress.GetUpgradeValueRatio(eUpgradeType::Handling),
                        static_cast<float>(c.expectedSum) / 400.0f);
    }
}

TEST_F(UpgradeProgressTest, ResetClearsMasksAndFlags) {
    BuyEveryStageOf(m_progress, eUpgradeType::TopSpeed);
    // Set on an upgrade of its own, apart from the purchases, to show that the flag belongs to a
    // single upgrade and that Reset clears flags as well as masks.
    m_progress.SetUpgradeAllUnlocked(eUpgrade::Suspension, true);
    EXPECT_TRUE(m_progress.IsUpgradeAllUnlocked(eUpgrade::Suspension));
    EXPECT_FALSE(m_progress.IsUpgradeAllUnlocked(eUpgrade::Tires));
    m_progress.Reset();
    EXPECT_EQ(m_progress.GetUpgradeValueSum(eUpgradeType::TopSpeed), 0);
    EXPECT_FALSE(m_progress.IsUpgradeAllUnlocked(eUpgrade::Suspension));
}

TEST_F(UpgradeProgressTest, OutOfRangeReadsUseIndexZeroAndWritesChangeNothing) {
    // Gives index 0 a mask of 1 and a raised flag, so that a read falling back to it can be told
    // from a read of an untouched entry, which gives 0 and false.
    m_progress.SetUpgradeStageBits(eUpgrade::AirFilter, 1 << 0);
    m_progress.SetUpgradeAllUnlocked(eUpgrade::AirFilter, true);
    engine::LogCapture capture;

    // Reads: index 0 (AirFilter, stage None), and never a shift by a bad count.
    EXPECT_EQ(m_progress.GetUpgradeStageBits(static_cast<eUpgrade>(12)), 1);
    EXPECT_TRUE(m_progress.IsUpgradeAllUnlocked(static_cast<eUpgrade>(-1)));
    // Stage 40 falls back to stage 0, whose bit was set above, hence true.
    EXPECT_TRUE(m_progress.IsUpgradeStagePurchased(eUpgrade::AirFilter, static_cast<eUpgradeStage>(40)));
    EXPECT_TRUE(m_progress.IsUpgradeStagePurchased(eUpgrade::AirFilter, static_cast<eUpgradeStage>(-1)));
    EXPECT_TRUE(capture.Has(LogLevel::Warning,
                            "UpgradeProgress.IsUpgradeStagePurchased: stage 40 is out of range 0..4; using 0."));
    // The only bit set in the record is bit 0, which has no points, so the sum is 0 whichever stat
    // is used.
    EXPECT_EQ(m_progress.GetUpgradeValueSum(static_cast<eUpgradeType>(4)), 0);
    // One warning for each of the five out-of-range reads above.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 5u);

    // Writes: nothing changes, AirFilter's entries included.
    capture.Clear();
    // 31 sets bits 0 to 4. Had this write fallen back to index 0 as the reads do, AirFilter's mask
    // would be 31 below instead of 1.
    m_progress.SetUpgradeStageBits(static_cast<eUpgrade>(12), 31);
    m_progress.SetUpgradeStagePurchased(static_cast<eUpgrade>(-2), eUpgradeStage::Stage1);
    // The upgrade is valid here and only the stage is wrong; a fallback to stage 0 would leave
    // Exhaust with mask 1 instead of 0.
    m_progress.SetUpgradeStagePurchased(eUpgrade::Exhaust, static_cast<eUpgradeStage>(33));
    m_progress.SetUpgradeStagePurchased(eUpgrade::Exhaust, static_cast<eUpgradeStage>(-1));
    // Passes false because AirFilter's flag is true: a write that landed on index 0 would clear it
    // and fail the last check.
    m_progress.SetUpgradeAllUnlocked(static_cast<eUpgrade>(99), false);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "UpgradeProgress.SetUpgradeStageBits: upgrade 12 is out of range "
                                               "0..11; nothing is changed."));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 5u);
    EXPECT_EQ(m_progress.GetUpgradeStageBits(eUpgrade::AirFilter), 1);
    EXPECT_EQ(m_progress.GetUpgradeStageBits(eUpgrade::Exhaust), 0);
    EXPECT_TRUE(m_progress.IsUpgradeAllUnlocked(eUpgrade::AirFilter));
}

} // namespace
