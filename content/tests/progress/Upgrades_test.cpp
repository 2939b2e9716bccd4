/*
 * Checks the upgrade records of all cars together: one UpgradeProgress per car, the gain each stat
 * adds to the car's figures, and saving and loading through PlayerPrefsExt. Each car and upgrade
 * pair has two keys in the store, one for the stage mask and one with "allunlocked" appended for
 * the flag. The gain needs the UPGRADES tables, so the fixture fills them before each test. Car
 * numbers outside the catalogue read the first car and log a warning.
 */
#include "content/progress/Upgrades.h"

#include "content/cars/CAR_SPECS.h"
#include "content/progress/UPGRADES.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::LogLevel;

// Resets the static UPGRADES tables around each test; m_upgrades itself is new for every test.
class UpgradesTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UPGRADES::ResetForTesting();
        UPGRADES::InitValues();
    }
    void TearDown() override {
        UPGRADES::ResetForTesting();
        GameTest::TearDown();
    }

    // Sets bits 1 to 4 and leaves bit 0, the stock part, alone, so the mask becomes 30.
    static void BuyAllStages(UpgradeProgress& progress, eUpgrade upgrade) {
        for (int s = 1; s < UPGRADES::kStageCount; ++s)
            progress.SetUpgradeStagePurchased(upgrade, static_cast<eUpgradeStage>(s));
    }

    // Every (car, upgrade) pair, with the two store keys the save must write.
    template <typename Check>
    static void ForEveryEntry(Check check) {
        // Calls the check 21 x 12 = 252 times. The keys are built from the save names, not the
        // enumerator names, so the loop follows whatever spelling the store uses.
        for (int c = 0; c < UPGRADES::kCarCount; ++c)
            for (int u = 0; u < UPGRADES::kUpgradeCount; ++u) {
                const auto car = static_cast<eCarType>(c);
                const auto upgrade = static_cast<eUpgrade>(u);
                const std::string mask = CAR_SPECS::GetSaveCarName(car) + UPGRADES::GetSaveUpgradeName(upgrade);
                check(car, upgrade, mask, mask + "allunlocked");
            }
    }

    // Stands for the running game's records; the restart test compares a second object loaded from
    // the store against it.
    Upgrades m_upgrades;
};

TEST_F(UpgradesTest, EachCarHasItsOwnRecord) {
    // Held by reference: the purchase made through it must show up in the totals that m_upgrades
    // reports.
    UpgradeProgress& hydra = m_upgrades.GetUpgradeProgress(eCarType::car_hydra_gsr);
    hydra.SetUpgradeStagePurchased(eUpgrade::ECU, eUpgradeStage::Stage1);
    EXPECT_EQ(m_upgrades.GetCarUpgradeValue(eCarType::car_hydra_gsr, eUpgradeType::TopSpeed), 10);
    EXPECT_EQ(m_upgrades.GetCarUpgradeValue(eCarType::car_vampire_svx, eUpgradeType::TopSpeed), 0);
    // Both calls must return the same object, since callers change a car's record through this
    // reference. A copy would lose their changes.
    EXPECT_EQ(&m_upgrades.GetUpgradeProgress(eCarType::car_hydra_gsr),
              &m_upgrades.GetUpgradeProgress(eCarType::car_hydra_gsr));

    m_upgrades.Reset();
    EXPECT_EQ(m_upgrades.GetCarUpgradeValue(eCarType::car_hydra_gsr, eUpgradeType::TopSpeed), 0);
}

TEST_F(UpgradesTest, GainIsRatioTimesCeilingTimesMaximum) {
    // car_mizuchi_srz: MaxBrake 0.71, braking ceiling 0.5.
    UpgradeProgress& progress = m_upgrades.GetUpgradeProgress(eCarType::car_mizuchi_srz);
    // With nothing bought the ratio is 0, so the product is exactly 0.
    EXPECT_EQ(m_upgrades.GetCarUpgradeAdd(eCarType::car_mizuchi_srz, eUpgradeType::Braking), 0.0f);

    progress.SetUpgradeStagePurchased(eUpgrade::Handbrake, eUpgradeStage::Stage1);
    // Stage 1 of the handbrake is worth 10 of the 150 Braking points, so the gain is 10 / 150 x
    // 0.5 x 0.71, about 0.0237.
    EXPECT_FLOAT_EQ(m_upgrades.GetCarUpgradeRatio(eCarType::car_mizuchi_srz, eUpgradeType::Braking), 10.0f / 150.0f);
    EXPECT_FLOAT_EQ(m_upgrades.GetCarUpgradeAdd(eCarType::car_mizuchi_srz, eUpgradeType::Braking),
                    10.0f / 150.0f * 0.5f * 0.71f);

    // Handbrake alone brings Braking to a ratio of 1, so its four stages hold all 150 points of
    // that stat. Stage 1, bought already, is not counted twice.
    BuyAllStages(progress, eUpgrade::Handbrake);
    EXPECT_EQ(m_upgrades.GetCarUpgradeRatio(eCarType::car_mizuchi_srz, eUpgradeType::Braking), 1.0f);
    EXPECT_FLOAT_EQ(m_upgrades.GetCarUpgradeAdd(eCarType::car_mizuchi_srz, eUpgradeType::Braking), 0.5f * 0.71f);
    // A fully upgraded car reaches its maximum: (1 - ceiling) x maximum + gain.
    const float gain = m_upgrades.GetCarUpgradeAdd(eCarType::car_mizuchi_srz, eUpgradeType::Braking);
    // Half of 0.71 is the car's stock share and the other half the full gain: 0.355 + 0.355 =
    // 0.71.
    EXPECT_FLOAT_EQ((1.0f - 0.5f) * 0.71f + gain, 0.71f);
}

TEST_F(UpgradesTest, SaveWritesEveryCarsMasksAndFlagsUnderTheirKeys) {
    // 0b10110 is 22: stages 1, 2 and 4.
    m_upgrades.GetUpgradeProgress(eCarType::car_mizuchi_srz).SetUpgradeStageBits(eUpgrade::AirFilter, 0b10110);
    m_upgrades.GetUpgradeProgress(eCarType::car_intenza_gs).SetUpgradeAllUnlocked(eUpgrade::Clutch, true);
    // With c_noForcedValue each record's own masks are written; any other value passed here, such
    // as 31 in a later test, replaces them in the store.
    m_upgrades.SaveValuesToPlayerPrefsExt(Upgrades::c_noForcedValue);

    // The default -7 is a value the save does not write here, so a missing key fails the check
    // instead of passing as a 0.
    EXPECT_EQ(PlayerPrefsExt::GetInt("mizuchiairfilter", -7), 0b10110);
    EXPECT_EQ(PlayerPrefsExt::GetInt("mizuchiairfilterallunlocked", -7), 0);
    // The save name reads "intenzia" although the enumerator has "intenza". The key is spelled as
    // the store has it, so correcting it would lose touch with saved progress.
    EXPECT_EQ(PlayerPrefsExt::GetInt("intenziaclutchallunlocked", -7), 1);
    int entries = 0;
    ForEveryEntry([&](eCarType, eUpgrade, const std::string& maskKey, const std::string& flagKey) {
        entries += PlayerPrefsExt::HasKey(maskKey) ? 1 : 0;
        entries += PlayerPrefsExt::HasKey(flagKey) ? 1 : 0;
    });
    // A mask and a flag for each of 21 cars and 12 upgrades makes 504 keys; untouched cars are
    // written as well, with zeros.
    EXPECT_EQ(entries, 2 * 21 * 12);
}

TEST_F(UpgradesTest, ProgressSurvivesARestart) {
    UpgradeProgress& kunna = m_upgrades.GetUpgradeProgress(eCarType::car_kunna_zxr);
    kunna.SetUpgradeStagePurchased(eUpgrade::Suspension, eUpgradeStage::Stage1);
    kunna.SetUpgradeStagePurchased(eUpgrade::Suspension, eUpgradeStage::Stage3);
    kunna.SetUpgradeAllUnlocked(eUpgrade::Lubricants, true);
    BuyAllStages(m_upgrades.GetUpgradeProgress(eCarType::car_namazu_gts), eUpgrade::Flywheel);
    m_upgrades.SaveValuesToPlayerPrefsExt(Upgrades::c_noForcedValue);
    // ASSERT stops the test here if saving fails, as the comparisons after the reload would mean
    // nothing.
    ASSERT_TRUE(PlayerPrefsExt::Save());
    // Both the engine's store and the layer over it are reset, so the values loaded below have to
    // come from what was saved.
    engine::PlayerPrefs::ReloadForTesting();
    PlayerPrefsExt::ResetForTesting();

    Upgrades loaded;
    loaded.LoadValuesFromPlayerPrefsExt();
    // Compares every pair, not just the ones changed, so a key shared by two cars or upgrades
    // would show up as a value in the wrong place.
    ForEveryEntry([&](eCarType car, eUpgrade upgrade, const std::string&, const std::string&) {
        const UpgradeProgress& before = m_upgrades.GetUpgradeProgress(car);
        const UpgradeProgress& after = loaded.GetUpgradeProgress(car);
        EXPECT_EQ(after.GetUpgradeStageBits(upgrade), before.GetUpgradeStageBits(upgrade))
            << "car " << static_cast<int>(car) << ", upgrade " << static_cast<int>(upgrade);
        EXPECT_EQ(after.IsUpgradeAllUnlocked(upgrade), before.IsUpgradeAllUnlocked(upgrade))
            << "car " << static_cast<int>(car) << ", upgrade " << static_cast<int>(upgrade);
    });
    // Stages 1 and 3 of Suspension give 55 Handling points.
    EXPECT_EQ(loaded.GetCarUpgradeValue(eCarType::car_kunna_zxr, eUpgradeType::Handling), 55);
    // A full Flywheel is 150 of the 464 Acceleration points, about 0.323.
    EXPECT_EQ(loaded.GetCarUpgradeRatio(eCarType::car_namazu_gts, eUpgradeType::Acceleration), 150.0f / 464.0f);
}

TEST_F(UpgradesTest, LoadReadsMissingMasksAsZeroAndOnlyOneAsAFlag) {
    // Puts a mask of 6 in memory that the load has to replace with the stored 24, stages 3 and 4,
    // and not combine with it: 6 | 24 would be 30.
    m_upgrades.GetUpgradeProgress(eCarType::car_oceana_lx).SetUpgradeStageBits(eUpgrade::Tires, 6);
    PlayerPrefsExt::SetInt("oceana_lxtires", 24);
    // A flag is raised only by a stored 1. The values 2 and -1 would both be true in a plain
    // nonzero test, and both must read as false.
    PlayerPrefsExt::SetInt("oceana_lxtiresallunlocked", 2);
    PlayerPrefsExt::SetInt("oceana_lxecuallunlocked", 1);
    PlayerPrefsExt::SetInt("oceana_lxexhaustallunlocked", -1);

    m_upgrades.LoadValuesFromPlayerPrefsExt();
    const UpgradeProgress& oceana = m_upgrades.GetUpgradeProgress(eCarType::car_oceana_lx);
    EXPECT_EQ(oceana.GetUpgradeStageBits(eUpgrade::Tires), 24);
    EXPECT_FALSE(oceana.IsUpgradeAllUnlocked(eUpgrade::Tires));
    EXPECT_TRUE(oceana.IsUpgradeAllUnlocked(eUpgrade::ECU));
    EXPECT_FALSE(oceana.IsUpgradeAllUnlocked(eUpgrade::Exhaust));
    // No key was stored for this mask, so it loads as 0.
    EXPECT_EQ(oceana.GetUpgradeStageBits(eUpgrade::Suspension), 0);
}

TEST_F(UpgradesTest, ForcedValueReplacesEveryMaskButNoFlag) {
    m_upgrades.GetUpgradeProgress(eCarType::car_wada_r2).SetUpgradeStageBits(eUpgrade::Exhaust, 2);
    m_upgrades.GetUpgradeProgress(eCarType::car_wada_r2).SetUpgradeAllUnlocked(eUpgrade::Exhaust, true);
    // 31 has bits 0 to 4 set, so every upgrade of every car is stored with all its stages bought.
    m_upgrades.SaveValuesToPlayerPrefsExt(31);
    ForEveryEntry([&](eCarType car, eUpgrade upgrade, const std::string& maskKey, const std::string& flagKey) {
        EXPECT_EQ(PlayerPrefsExt::GetInt(maskKey, -7), 31) << maskKey;
        // Flags are still written from the records, so only the one raised above is stored as 1.
        const int flag = car == eCarType::car_wada_r2 && upgrade == eUpgrade::Exhaust ? 1 : 0;
        EXPECT_EQ(PlayerPrefsExt::GetInt(flagKey, -7), flag) << flagKey;
    });
    // The records themselves keep their own masks.
    EXPECT_EQ(m_upgrades.GetUpgradeProgress(eCarType::car_wada_r2).GetUpgradeStageBits(eUpgrade::Exhaust), 2);
}

TEST_F(UpgradesTest, CarOutsideTheCatalogueReadsTheFirstCarWithAWarning) {
    // Gives the first car a Braking value of 70, so that a fallback to it can be told from an
    // empty record.
    m_upgrades.GetUpgradeProgress(eCarType::car_mizuchi_srz).SetUpgradeStagePurchased(eUpgrade::Handbrake,
                                                                                      eUpgradeStage::Stage4);
    engine::LogCapture capture;
    // car_current is -1 and car_qty lies past the last car; both are enumerators that a caller
    // could pass by mistake, and both end up at car 0.
    EXPECT_EQ(m_upgrades.GetCarUpgradeValue(eCarType::car_current, eUpgradeType::Braking), 70);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Upgrades.GetUpgradeProgress: car -1 is out of range 0..20; using 0."));
    EXPECT_EQ(m_upgrades.GetCarUpgradeValue(eCarType::car_qty, eUpgradeType::Braking), 70);
    // The fallback also covers the car's maximum: the expected gain uses the first car's 0.71,
    // giving about 0.166.
    EXPECT_FLOAT_EQ(m_upgrades.GetCarUpgradeAdd(static_cast<eCarType>(-5), eUpgradeType::Braking),
                    70.0f / 150.0f * 0.5f * 0.71f);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Upgrades.GetCarUpgradeAdd: car -5 is out of range 0..20; using 0."));
}

} // namespace
