/*
 * Checks the static upgrade catalogue behind UPGRADES: points, prices, per-stat totals,
 * categories, save names, car ceilings, the preview array and the handling of bad indices. The
 * fixture resets the shared UPGRADES state around each test, because the totals are kept between
 * calls and would otherwise depend on test order. Expected numbers are written out as literals, so
 * a change to the balance data has to be repeated here. Tests that care about diagnostics open a
 * log capture before the first call and then check the message text or the number of warnings.
 */
#include "content/progress/UPGRADES.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

class UpgradesCatalogueTest : public drift::testing::GameTest {
protected:
    // The base fixture is set up first and torn down last, so both resets run while it is active.
    void SetUp() override {
        GameTest::SetUp();
        UPGRADES::ResetForTesting();
    }
    void TearDown() override {
        // Totals filled by one test must not reach whatever runs next in the same process.
        UPGRADES::ResetForTesting();
        GameTest::TearDown();
    }

    // Builds the list by casting 0 to kUpgradeCount - 1, which relies on the enumerators being
    // contiguous from zero. The qty enumerator lies outside that range and is not included.
    static std::vector<eUpgrade> AllUpgrades() {
        std::vector<eUpgrade> upgrades;
        for (int u = 0; u < UPGRADES::kUpgradeCount; ++u) upgrades.push_back(static_cast<eUpgrade>(u));
        return upgrades;
    }
};

// ---- Totals ----

struct Totals {
    eUpgradeType type;
    int points;
    int price;
};

// Each row depends on every upgrade that raises the stat, so changing a single stage's points or
// price can shift a total here as well as a row in kStageCases.
const std::vector<Totals> kTotals = {
    {eUpgradeType::Acceleration, 464, 7121},
    {eUpgradeType::TopSpeed, 350, 9428},
    {eUpgradeType::Handling, 400, 12850},
    {eUpgradeType::Braking, 150, 2150},
};

TEST_F(UpgradesCatalogueTest, TotalsPerStatAfterInitValues) {
    engine::LogCapture capture;
    UPGRADES::InitValues();
    for (const Totals& t : kTotals) {
        SCOPED_TRACE(static_cast<int>(t.type));
        EXPECT_EQ(UPGRADES::GetUpgradeValueTotalSum(t.type), t.points);
        EXPECT_EQ(UPGRADES::GetUpgradePriceTotalSum(t.type), t.price);
    }
    // Calling InitValues first is the quiet path: the eight getter calls above must find the
    // totals ready.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

// Needs the reset in SetUp: with totals left over from an earlier InitValues, the first getter
// would have nothing to warn about.
TEST_F(UpgradesCatalogueTest, TotalsBeforeInitValuesAreComputedOnceWithAWarning) {
    engine::LogCapture capture;
    EXPECT_EQ(UPGRADES::GetUpgradeValueTotalSum(eUpgradeType::Braking), 150);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "Sum is not initialised, call InitValues once first."));
    // The first getter filled every total, points and prices alike.
    capture.Clear();
    // With the first warning cleared, a count of zero at the end shows that neither a price getter
    // nor another stat's getter found its total missing.
    EXPECT_EQ(UPGRADES::GetUpgradePriceTotalSum(eUpgradeType::Acceleration), 7121);
    EXPECT_EQ(UPGRADES::GetUpgradeValueTotalSum(eUpgradeType::TopSpeed), 350);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

// ---- Values and prices ----

struct StageCase {
    eUpgrade upgrade;
    eUpgradeStage stage;
    int points;
    int price;
};

// Spot checks across the table, the out-of-order and the tens-of-cash prices included.
const std::vector<StageCase> kStageCases = {
    {eUpgrade::AirFilter, eUpgradeStage::Stage1, 3, 50},
    {eUpgrade::Exhaust, eUpgradeStage::Stage2, 15, 500},
    {eUpgrade::Exhaust, eUpgradeStage::Stage3, 30, 250},
    {eUpgrade::ECU, eUpgradeStage::Stage1, 10, 16},
    {eUpgrade::EngineOil, eUpgradeStage::Stage4, 28, 21},
    {eUpgrade::Clutch, eUpgradeStage::Stage4, 50, 1500},
    {eUpgrade::Lubricants, eUpgradeStage::Stage4, 50, 20},
    {eUpgrade::Transmission, eUpgradeStage::Stage3, 30, 2400},
    {eUpgrade::Flywheel, eUpgradeStage::Stage2, 25, 300},
    {eUpgrade::Tires, eUpgradeStage::Stage4, 70, 1900},
    {eUpgrade::Suspension, eUpgradeStage::Stage3, 45, 450},
    {eUpgrade::Handbrake, eUpgradeStage::Stage2, 25, 500},
    {eUpgrade::WeightReduction, eUpgradeStage::Stage1, 5, 600},
};

TEST_F(UpgradesCatalogueTest, StageValuesAndPrices) {
    for (const StageCase& c : kStageCases) {
        SCOPED_TRACE(std::string(UpgradeName(c.upgrade)) + " " + std::string(UpgradeStageName(c.stage)));
        EXPECT_EQ(UPGRADES::GetUpgradeValue(c.upgrade, c.stage), c.points);
        EXPECT_EQ(UPGRADES::GetUpgradePrice(c.upgrade, c.stage), c.price);
    }
}

// Points must rise strictly with each stage, but prices only have to be positive, since they may
// fall: Exhaust costs 500 at Stage2 and 250 at Stage3. The loop starts at 1 so that s - 1 reaches
// the stock stage and never goes below it.
TEST_F(UpgradesCatalogueTest, StockPartIsFreeAndEveryLaterStageAddsMorePoints) {
    for (eUpgrade upgrade : AllUpgrades()) {
        SCOPED_TRACE(std::string(UpgradeName(upgrade)));
        EXPECT_EQ(UPGRADES::GetUpgradeValue(upgrade, eUpgradeStage::None), 0);
        EXPECT_EQ(UPGRADES::GetUpgradePrice(upgrade, eUpgradeStage::None), 0);
        for (int s = 1; s < UPGRADES::kStageCount; ++s) {
            EXPECT_GT(UPGRADES::GetUpgradeValue(upgrade, static_cast<eUpgradeStage>(s)),
                      UPGRADES::GetUpgradeValue(upgrade, static_cast<eUpgradeStage>(s - 1)));
            EXPECT_GT(UPGRADES::GetUpgradePrice(upgrade, static_cast<eUpgradeStage>(s)), 0);
        }
    }
}

TEST_F(UpgradesCatalogueTest, StageRatioIsItsShareOfTheStatTotal) {
    // The ratio is measured against the stat total, so the totals are filled before it is read.
    // Handbrake Stage1 gives 10 of Braking's 150 points, about 0.067.
    UPGRADES::InitValues();
    EXPECT_FLOAT_EQ(UPGRADES::GetUpgradeValueRatio(eUpgrade::Handbrake, eUpgradeStage::Stage1), 10.0f / 150.0f);
    EXPECT_FLOAT_EQ(UPGRADES::GetUpgradeValueRatio(eUpgrade::EngineOil, eUpgradeStage::Stage3), 16.0f / 464.0f);
    EXPECT_EQ(UPGRADES::GetUpgradeValueRatio(eUpgrade::Tires, eUpgradeStage::None), 0.0f);
}

// ---- Categories, stats and save names ----

TEST_F(UpgradesCatalogueTest, CategoriesComeInBlocksOfFour) {
    const eUpgradeCategory byBlock[] = {eUpgradeCategory::Performance, eUpgradeCategory::DriveTrain,
                                        eUpgradeCategory::Handling};
    for (eUpgrade upgrade : AllUpgrades()) {
        SCOPED_TRACE(std::string(UpgradeName(upgrade)));
        // Integer division picks the block: upgrades 0 to 3 give 0, 4 to 7 give 1, 8 to 11 give 2.
        // byBlock has three entries, so a thirteenth upgrade would need a fourth one.
        EXPECT_EQ(UPGRADES::GetUpgradeCategory(upgrade), byBlock[static_cast<int>(upgrade) / 4]);
    }
}

TEST_F(UpgradesCatalogueTest, EachUpgradeRaisesItsStat) {
    struct TypeCase {
        eUpgradeType type;
        std::vector<eUpgrade> upgrades;
    };
    const std::vector<TypeCase> cases = {
        {eUpgradeType::Acceleration,
         {eUpgrade::AirFilter, eUpgrade::Exhaust, eUpgrade::EngineOil, eUpgrade::Clutch, eUpgrade::Flywheel}},
        {eUpgradeType::TopSpeed, {eUpgrade::ECU, eUpgrade::Lubricants, eUpgrade::Transmission}},
        {eUpgradeType::Handling, {eUpgrade::Tires, eUpgrade::Suspension, eUpgrade::WeightReduction}},
        {eUpgradeType::Braking, {eUpgrade::Handbrake}},
    };
    std::size_t listed = 0;
    for (const TypeCase& c : cases) {
        for (eUpgrade upgrade : c.upgrades) {
            SCOPED_TRACE(std::string(UpgradeName(upgrade)));
            EXPECT_EQ(UPGRADES::GetUpgradeType(upgrade), c.type);
            ++listed;
        }
    }
    // Fails when an upgrade joins the enum without being listed under a stat above, which the loop
    // alone would not notice.
    EXPECT_EQ(listed, AllUpgrades().size());
    // The hand brake sits on the Handling tab but raises Braking.
    EXPECT_EQ(UPGRADES::GetUpgradeCategory(eUpgrade::Handbrake), eUpgradeCategory::Handling);
}

TEST_F(UpgradesCatalogueTest, SaveNamesAreTheLowerCaseMemberNames) {
    for (eUpgrade upgrade : AllUpgrades()) {
        std::string lower(UpgradeName(upgrade));
        // The cast to unsigned char comes first because std::tolower is undefined for negative
        // values other than EOF, and plain char may be signed.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(UPGRADES::GetSaveUpgradeName(upgrade), lower);
    }
    // A literal pins the spelling independently of UpgradeName. Renaming the member would change
    // both sides of the loop's comparison, but not this one.
    EXPECT_EQ(UPGRADES::GetSaveUpgradeName(eUpgrade::WeightReduction), "weightreduction");
}

// ---- Ceilings ----

TEST_F(UpgradesCatalogueTest, CeilingsSpotChecksAndBounds) {
    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_mizuchi_srz, eUpgradeType::Acceleration), 0.45f);
    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_rohr_turbo, eUpgradeType::Braking), 0.65f);
    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_wada_r2, eUpgradeType::TopSpeed), 0.4f);
    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_elixa_m12, eUpgradeType::Acceleration), 0.35f);
    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_stinger_gts, eUpgradeType::Handling), 0.4f);
    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_namazu_gts, eUpgradeType::Braking), 0.55f);
    // Sweeps every car and stat pair. The limits are inclusive because the spot checks above
    // already sit on them: 0.35 for car_elixa_m12 Acceleration and 0.65 for car_rohr_turbo
    // Braking.
    for (int c = 0; c < UPGRADES::kCarCount; ++c)
        for (int t = 0; t < UPGRADES::kTypeCount; ++t) {
            const float ceiling =
                UPGRADES::GetCarUpgradeMaxValue(static_cast<eCarType>(c), static_cast<eUpgradeType>(t));
            EXPECT_GE(ceiling, 0.35f) << "car " << c << ", stat " << t;
            EXPECT_LE(ceiling, 0.65f) << "car " << c << ", stat " << t;
        }
}

// ---- Preview ----

TEST_F(UpgradesCatalogueTest, FlushTempUpgradeClearsThePreview) {
    // Every entry starts non-zero, so one that the flush skipped would show up.
    UPGRADES::TEMP_UPGRADE = {0.1f, 0.2f, 0.3f, 0.4f};
    UPGRADES::FlushTempUpgrade();
    for (float gain : UPGRADES::TEMP_UPGRADE) EXPECT_EQ(gain, 0.0f);
}

// ---- Indices from outside ----

TEST_F(UpgradesCatalogueTest, OutOfRangeIndicesReadIndexZeroWithAWarning) {
    // A single capture spans the whole test, so the count at the end covers every bad index below.
    engine::LogCapture capture;
    // Upgrade 12 is one past the last, so the call reads upgrade 0, AirFilter, whose Stage1 is
    // worth 3 points.
    EXPECT_EQ(UPGRADES::GetUpgradeValue(static_cast<eUpgrade>(12), eUpgradeStage::Stage1), 3);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "UPGRADES.GetUpgradeValue: upgrade 12 is out of range 0..11; using 0."));

    EXPECT_EQ(UPGRADES::GetUpgradePrice(eUpgrade::Transmission, static_cast<eUpgradeStage>(-1)), 0);
    EXPECT_TRUE(capture.Has(LogLevel::Warning, "UPGRADES.GetUpgradePrice: stage -1 is out of range 0..4; using 0."));

    // Stage 5 falls back to stage 0, the free stock part, and not to the nearest valid stage,
    // Stage4.
    EXPECT_EQ(UPGRADES::GetUpgradePrice(eUpgrade::Transmission, static_cast<eUpgradeStage>(5)), 0);
    EXPECT_EQ(UPGRADES::GetUpgradeCategory(static_cast<eUpgrade>(-3)), eUpgradeCategory::Performance);
    EXPECT_EQ(UPGRADES::GetUpgradeType(static_cast<eUpgrade>(1000)), eUpgradeType::Acceleration);
    EXPECT_EQ(UPGRADES::GetSaveUpgradeName(eUpgrade::qty), "airfilter");

    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_current, eUpgradeType::TopSpeed), 0.5f);
    EXPECT_TRUE(
        capture.Has(LogLevel::Warning, "UPGRADES.GetCarUpgradeMaxValue: car -1 is out of range 0..20; using 0."));
    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_qty, eUpgradeType::Acceleration), 0.45f);
    // Only the bad index is replaced: the car stays car_rohr_turbo while stat 4 becomes stat 0,
    // Acceleration.
    EXPECT_FLOAT_EQ(UPGRADES::GetCarUpgradeMaxValue(eCarType::car_rohr_turbo, static_cast<eUpgradeType>(4)), 0.45f);

    // Filling the totals first keeps the "Sum is not initialised" warning out of the count,
    // leaving only the one for stat -1.
    UPGRADES::InitValues();
    EXPECT_EQ(UPGRADES::GetUpgradeValueTotalSum(static_cast<eUpgradeType>(-1)), 464);
    // One warning per bad call: one for a value, two for prices, one each for category, type and
    // save name, three for ceilings and one for a total.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 10u);
}

} // namespace
