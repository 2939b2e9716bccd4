/*
 * Tests how a player profile stores cash, name, upgrades and unlock progress, how it derives car
 * stats from them, and what a reset leaves behind. The fixture gives each test its own profile
 * object and resets the static state of CHEATS, CarData, ACHIEVEMENT and UPGRADES on both sides of
 * it. Several tests run a table of cases through that one object, so each round has to rebuild the
 * state it depends on. Results are checked through the profile's getters and, for cash, also
 * through the raw stored entries and the captured log. The log is cleared just before a call whose
 * messages matter, so that earlier ones don't count.
 */
#include "foundation/store/PlayerProfile.h"

#include "content/tracks/ACHIEVEMENT.h"
#include "content/cars/CAR_CUSTOMIZATION.h"
#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/progress/UNLOCKING.h"
#include "content/progress/UPGRADES.h"
#include "devtools/CHEATS.h"
#include "foundation/game/CONST.h"
#include "foundation/store/Encription.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"
#include "services/online/VxGameNetwork.h"
#include "vehicle/driving/CarData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

// These texts must stay in step with what the profile logs. Several checks expect a message to be
// absent, and those would also pass if the wording here no longer matched.
constexpr const char* kCheatWarning = "Cheat Money!!!!";
constexpr const char* kKeptWarning = "PlayerProfile: the cash could not be stored; the previous cash is kept.";
constexpr const char* kRatingError =
    "Car has attributes > 1.0 or attributes < 0.0, something must be wrong with car stats or upgrades!";

// A game network whose availability and alias the test chooses.
class FakeGameNetwork : public VxPlugin::VxGameNetwork {
    ENGINE_CLASS(FakeGameNetwork, VxPlugin::VxGameNetwork)
public:
    bool IsImplemented() const override { return implemented; }
    std::string GetPlayerAlias() const override { return alias; }

    // Public so that a test can set them after AddComponent has created the component, which takes
    // no constructor arguments here. The defaults describe a working network with an empty alias,
    // the case the name test calls signed out.
    bool implemented = true;
    std::string alias;
};

class PlayerProfileTest : public drift::testing::GameTest {
protected:
    // The base fixture comes first and InitValues last, because it fills the upgrade values that
    // the preceding reset has dropped. The profile member is already constructed when SetUp runs,
    // so its constructor can't count on any of this.
    void SetUp() override {
        GameTest::SetUp();
        CHEATS::ResetForTesting();
        CarData::ResetForTesting();
        ACHIEVEMENT::ResetForTesting();
        UPGRADES::ResetForTesting();
        UPGRADES::InitValues();
    }
    // Undoes SetUp in reverse order, with the base fixture last. Without it a flag such as
    // CHEATMONEY, which one test leaves set to true, could leak into the next test in the same
    // process.
    void TearDown() override {
        UPGRADES::ResetForTesting();
        ACHIEVEMENT::ResetForTesting();
        CarData::ResetForTesting();
        CHEATS::ResetForTesting();
        GameTest::TearDown();
    }

    // Rebuilds the guard independently of the profile: the MD5 sum of the key, the amount in
    // decimal and the fixed integer, joined without separators. For 5000 the middle part is
    // "5000". This pins the stored format, since cash whose guard doesn't match reads as zero.
    static std::string Guard(int amount) {
        return Encription::Md5Sum(CONST::CASH_SECRET_KEY() + std::to_string(amount) +
                                  std::to_string(PlayerProfile::CASH_GUARD_FIXED_INT));
    }
    // Returns nullopt for a missing key, which keeps a missing entry distinct from one that holds
    // an empty string.
    static std::optional<std::string> Stored(const std::string& key) {
        if (!PlayerPrefsExt::HasKey(key)) return std::nullopt;
        return PlayerPrefsExt::GetString(key);
    }
    // The stored pair holds exactly this amount with its guard.
    static void ExpectStoredPair(int amount) {
        // The amount is compared as text, so an amount of 0 must be stored as "0" and not left
        // out.
        EXPECT_EQ(Stored(CONST::KEY_PLAYER_MONEY), std::to_string(amount));
        EXPECT_EQ(Stored(PlayerProfile::KEY_CASH_GUARD), Guard(amount));
    }
    void BuyEverything(eCarType car) {
        // Stages count from 1 here; index 0 is skipped because it isn't a stage to buy. The caller
        // sees the effect for this car only, as purchases are kept per car.
        for (int u = 0; u < UPGRADES::kUpgradeCount; ++u)
            for (int s = 1; s < UPGRADES::kStageCount; ++s)
                profile.SetUpgradeStagePurchased(car, static_cast<eUpgrade>(u), static_cast<eUpgradeStage>(s));
    }

    PlayerProfile profile;
};

// ---- Cash ----

TEST_F(PlayerProfileTest, CashIsClampedToTheCapAndStoredWithItsGuard) {
    struct Case {
        int set;
        int stored;
    };
    // The allowed range is 0 to 9999999, with both ends included. For example -50 is stored as 0
    // and 20000000 as 9999999. SetMoney still returns true for these, because clamping isn't a
    // failed write. The guard must be made from the clamped amount, or the next read would reject
    // the pair.
    const std::vector<Case> cases = {
        {5000, 5000},       {0, 0},
        {-50, 0},           {INT_MIN, 0},
        {9999999, 9999999}, {20000000, 9999999},
        {INT_MAX, 9999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_TRUE(profile.SetMoney(c.set));
        ExpectStoredPair(c.stored);
        log.Clear();
        EXPECT_EQ(profile.Money(), c.stored);
        EXPECT_FALSE(log.Has(LogLevel::Warning, kCheatWarning));
    }
    // A guarded amount above the cap (written by an older build, say) reads as the cap.
    PlayerPrefsExt::SetInt(CONST::KEY_PLAYER_MONEY, 12000000);
    // Writing the pair directly bypasses the clamp in SetMoney. The guard fits the amount, so
    // 12000000 isn't rejected as edited and only the limit applied on reading can bring it down to
    // 9999999.
    PlayerPrefsExt::SetString(PlayerProfile::KEY_CASH_GUARD, Guard(12000000));
    EXPECT_EQ(profile.Money(), 9999999);
}

TEST_F(PlayerProfileTest, TamperedCashReadsAsZeroOnceAndIsRewrittenAsZero) {
    struct Case {
        const char* name;
        std::function<void()> tamper;
        int expected;
    };
    // Each action changes the valid pair for 5000 in one way. Apart from the untouched case, all
    // of them must read as 0, even if the amount is off by just one or both entries are gone.
    const std::vector<Case> cases = {
        {"untouched", [] {}, 5000},
        {"amount edited", [] { PlayerPrefsExt::SetInt(CONST::KEY_PLAYER_MONEY, 999999); }, 0},
        {"amount edited by one", [] { PlayerPrefsExt::SetInt(CONST::KEY_PLAYER_MONEY, 5001); }, 0},
        {"guard of another amount", [] { PlayerPrefsExt::SetString(PlayerProfile::KEY_CASH_GUARD, Guard(100)); }, 0},
        {"guard in capitals",
         [] {
             std::string guard = Guard(5000);
             // The digest is the same apart from letter case, so this case requires an exact,
             // case-sensitive comparison. The cast is there because toupper is undefined for
             // negative char values other than EOF.
             for (char& ch : guard) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
             PlayerPrefsExt::SetString(PlayerProfile::KEY_CASH_GUARD, guard);
         },
         0},
        {"guard removed", [] { PlayerPrefsExt::DeleteKey(PlayerProfile::KEY_CASH_GUARD); }, 0},
        {"amount removed", [] { PlayerPrefsExt::DeleteKey(CONST::KEY_PLAYER_MONEY); }, 0},
        {"both removed (a store that never held cash)",
         [] {
             PlayerPrefsExt::DeleteKey(CONST::KEY_PLAYER_MONEY);
             PlayerPrefsExt::DeleteKey(PlayerProfile::KEY_CASH_GUARD);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores a valid pair in every round, since the previous case may have deleted keys or
        // left zero behind. ASSERT stops the test here, because the later checks mean nothing
        // without that starting point.
        ASSERT_TRUE(profile.SetMoney(5000));
        c.tamper();
        log.Clear();
        EXPECT_EQ(profile.Money(), c.expected);
        // Exactly one warning is expected for a mismatch, and it must be the cheat warning checked
        // next. The untouched pair must give no warning at all.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.expected == 0 ? 1u : 0u);
        EXPECT_EQ(log.Has(LogLevel::Warning, kCheatWarning), c.expected == 0);
        // Money() is a read that also writes: after a mismatch it stores 0 with the guard of 0.
        // Otherwise the bad pair would stay in the store and every later read would warn again.
        ExpectStoredPair(c.expected);
        // The repaired pair holds: the next read is quiet.
        log.Clear();
        EXPECT_EQ(profile.Money(), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    }
}

TEST_F(PlayerProfileTest, FailedCashWriteKeepsThePreviousPair) {
    const std::string amountKey = CONST::KEY_PLAYER_MONEY;
    const std::string guardKey = PlayerProfile::KEY_CASH_GUARD;
    struct Case {
        const char* name;
        std::set<std::string> refused;
        std::optional<int> previous; // none: the store held no cash yet
    };
    // Refusing each key in turn covers a failure in either half of the pair. If the amount became
    // 1200 while the guard still belonged to 700, the next read would find a mismatch and the
    // player would lose everything. So a failed write must leave both old entries in place.
    const std::vector<Case> cases = {
        {"amount refused", {amountKey}, 700},
        {"guard refused", {guardKey}, 700},
        {"both refused", {amountKey, guardKey}, 700},
        {"amount refused on an empty store", {amountKey}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefsExt::DeleteKey(amountKey);
        PlayerPrefsExt::DeleteKey(guardKey);
        if (c.previous) {
            ASSERT_TRUE(profile.SetMoney(*c.previous));
        }

        // The hook returns true for a key whose write should fail. It captures by reference and is
        // therefore removed within the same round. The key is copied into a std::string because
        // this set can't be searched with a string_view.
        profile.SetWriteFailureForTesting([&](std::string_view key) { return c.refused.count(std::string(key)) > 0; });
        log.Clear();
        EXPECT_FALSE(profile.SetMoney(1200));
        EXPECT_TRUE(log.Has(LogLevel::Warning, kKeptWarning));
        // Writes have to work again before the checks below, as the round ends with a purchase
        // that must succeed.
        profile.SetWriteFailureForTesting({});

        if (c.previous) {
            ExpectStoredPair(*c.previous);
            log.Clear();
            EXPECT_EQ(profile.Money(), *c.previous);
            EXPECT_FALSE(log.Has(LogLevel::Warning, kCheatWarning));
        } else {
            // With no earlier cash there is nothing to put back, so neither key may exist. A
            // leftover guard or amount would count as a mismatch.
            EXPECT_FALSE(PlayerPrefsExt::HasKey(amountKey));
            EXPECT_FALSE(PlayerPrefsExt::HasKey(guardKey));
        }
        // Once the store takes writes again, the next purchase goes through.
        EXPECT_TRUE(profile.SetMoney(1200));
        EXPECT_EQ(profile.Money(), 1200);
    }
}

TEST_F(PlayerProfileTest, FreshAccountHasTheDefaultNameAndMatchingStartingCash) {
    struct Case {
        bool cheatMoney;
        int cash;
    };
    for (const Case& c : {Case{false, PlayerProfile::BASE_MONEY}, Case{true, PlayerProfile::CHEAT_MONEY}}) {
        SCOPED_TRACE(c.cheatMoney);
        // The flag is global and decides the starting amount at the moment SetFreshAccount runs,
        // so it must be set first.
        CHEATS::CHEATMONEY = c.cheatMoney;
        profile.SetFreshAccount();
        log.Clear();
        EXPECT_EQ(profile.Money(), c.cash);
        // No warning means that the starting cash was stored together with a matching guard, not
        // as a bare amount.
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        EXPECT_EQ(profile.Name(), "PLAYER");
        // The name is stored, but as one of the default names it doesn't count as chosen by the
        // player.
        EXPECT_FALSE(profile.IsUpdatedName());
    }
}

// ---- Names ----

TEST_F(PlayerProfileTest, OnlyTheSixDefaultNamesInCapitalsAreInvalid) {
    // The whole string must match exactly. "Player" is valid because of its case, " PLAYER"
    // because of the space, and "JOGADOR" because only "JOGADORES" is on the list. An empty name
    // is valid too, so callers that need a non-empty name must check that themselves.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"PLAYER", false},    {"JOUEUR", false},    {"SPIELER", false}, {"JUGADOR", false},
        {"GIOCATORE", false}, {"JOGADORES", false}, {"Player", true},   {"player", true},
        {"PLAYER1", true},    {" PLAYER", true},    {"JOGADOR", true},  {"", true},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(PlayerProfile::IsValidPlayerName(name), valid) << name;
}

TEST_F(PlayerProfileTest, DefaultNameTakesACleanedGameNetworkAlias) {
    struct Case {
        const char* name;
        bool hasNetwork;
        bool implemented;
        std::string alias;
        std::string expected;
    };
    // Cleaning comes before cutting. "Dr. Drift-King 2000!" loses its spaces and punctuation,
    // becomes "DRDRIFTKING2000" in capitals and is cut to 12 characters, "DRDRIFTKING2". Cutting
    // first would have given "DRDRIFTKI". An alias with nothing left after cleaning falls back to
    // the default, and the alias of a network that isn't implemented is ignored.
    const std::vector<Case> cases = {
        {"no game network", false, false, "", "PLAYER"},
        {"network not implemented", true, false, "Ace", "PLAYER"},
        {"signed out", true, true, "", "PLAYER"},
        {"plain alias", true, true, "Ace", "ACE"},
        {"alias cleaned and cut", true, true, "Dr. Drift-King 2000!", "DRDRIFTKING2"},
        {"alias of another script", true, true, "\u00f1and\u00fa", "\u00d1AND\u00da"},
        // "Player" passes the case-sensitive check, so the name becomes the default one anyway.
        {"alias Player", true, true, "Player", "PLAYER"},
        {"alias a default name", true, true, "JOUEUR", "PLAYER"},
        {"alias of punctuation only", true, true, "!!! -- ...", "PLAYER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays null for the case without a network, so the function must accept a null pointer.
        FakeGameNetwork* network = nullptr;
        if (c.hasNetwork) {
            network = engine::GameObject::Create("network")->AddComponent<FakeGameNetwork>();
            network->implemented = c.implemented;
            network->alias = c.alias;
        }
        EXPECT_EQ(PlayerProfile::GetDefaultPlayerName(network), c.expected);
    }
    // Without a plug-in registry the localised default stands.
    EXPECT_EQ(PlayerProfile::GetDefaultPlayerName(), "PLAYER");
}

TEST_F(PlayerProfileTest, NameIsStoredInCapitalsAndSurvivesSaveAndLoad) {
    // Nothing stored yet: the localised default as it is.
    EXPECT_EQ(profile.Name(), "Player");
    profile.SetName("drift ace");
    EXPECT_EQ(profile.Name(), "DRIFT ACE");
    EXPECT_EQ(profile.m_PlayerName, "DRIFT ACE");
    EXPECT_TRUE(profile.IsUpdatedName());

    profile.SetUpgradeStagePurchased(eCarType::car_hydra_gsr, eUpgrade::ECU, eUpgradeStage::Stage2);
    // Sets the member directly, without SetName, so that the stored name is still "DRIFT ACE".
    // Loading "KEPT" below then proves that SaveProfile writes the member.
    profile.m_PlayerName = "KEPT";
    profile.SaveProfile();

    // A second object shares no members with the first, so what it knows must have come through
    // the store.
    PlayerProfile loaded;
    loaded.LoadProfile();
    EXPECT_EQ(loaded.m_PlayerName, "KEPT");
    EXPECT_EQ(loaded.Name(), "KEPT");
    EXPECT_TRUE(loaded.IsUpgradeStagePurchased(eCarType::car_hydra_gsr, eUpgrade::ECU, eUpgradeStage::Stage2));
    EXPECT_FALSE(loaded.IsUpgradeStagePurchased(eCarType::car_mizuchi_srz, eUpgrade::ECU, eUpgradeStage::Stage2));
    // Stages open one after the other: with Stage2 bought, Stage3 can be bought but Stage4 can't.
    // Stage1 needs no earlier stage, as the car without purchases shows.
    EXPECT_TRUE(loaded.IsUpgradeStagePurchasable(eCarType::car_hydra_gsr, eUpgrade::ECU, eUpgradeStage::Stage3));
    EXPECT_FALSE(loaded.IsUpgradeStagePurchasable(eCarType::car_hydra_gsr, eUpgrade::ECU, eUpgradeStage::Stage4));
    EXPECT_TRUE(loaded.IsUpgradeStagePurchasable(eCarType::car_mizuchi_srz, eUpgrade::ECU, eUpgradeStage::Stage1));
}

// ---- Progress ----

struct Unlocks {
    int cars = 1;   // positions 0.. of the unlock order, the free car included
    int tracks = 1; // career positions 0..
    int achievements = 0;
    int upgradeStages = 0; // of the 36 stages 2..4, upgrade by upgrade
    int forcedCategoryCount = 0;
};

void Apply(const Unlocks& u) {
    // Must come first, since it puts the unlocks back to a fresh state and would wipe those made
    // below.
    UNLOCKING::SetFreshProfile();
    for (int i = 0; i < u.cars; ++i) CAR_SPECS::UnlockCar(i);
    for (int i = 0; i < u.tracks; ++i) TRACKS::UnlockTrack(i);
    // Fills five achievements per track in career order. For n = 7 this is track position 1,
    // achievement 2, so 60 covers all 12 tracks.
    for (int n = 0; n < u.achievements; ++n)
        ACHIEVEMENT::MarkAchievement(TRACKS::GetTrackUnlockOrder(n / 5), n % 5, "test");
    // Fills three stages per upgrade, starting at stage 2. For n = 7 this is upgrade 2, stage 3,
    // so 36 covers 12 upgrades.
    for (int n = 0; n < u.upgradeStages; ++n)
        UNLOCKING::UnlockUpgrade(static_cast<eUpgrade>(n / 3), static_cast<eUpgradeStage>(2 + n % 3));
}

TEST_F(PlayerProfileTest, ProgressIsTheRoundedShareOfEverythingUnlockable) {
    struct Case {
        const char* name;
        Unlocks unlocks;
        int count;
        int progress;
    };
    // The whole is 127: 20 cars, 11 tracks, 60 achievements and 36 stages, with the free first car
    // and track left out. The share is rounded to the nearest percent: 1 of 127 is 0.79 and gives
    // 1, 64 is 50.39 and gives 50, 126 is 99.2 and gives 99. A category that is bought out adds
    // its 12 stages in one go, while a count of 62 adds nothing.
    const std::vector<Case> cases = {
        {"fresh profile", {}, 0, 0},
        {"one more car", {.cars = 2}, 1, 1},
        {"every car and track, 33 stages", {.cars = 21, .tracks = 12, .upgradeStages = 33}, 64, 50},
        {"the performance parts bought out", {.forcedCategoryCount = PlayerProfile::UNLOCKED_BY_FORCE_COUNT}, 12, 9},
        {"one count short of bought out", {.forcedCategoryCount = 62}, 0, 0},
        {"all but one stage", {.cars = 21, .tracks = 12, .achievements = 60, .upgradeStages = 35}, 126, 99},
        {"all but one achievement", {.cars = 21, .tracks = 12, .achievements = 59, .upgradeStages = 36}, 126, 99},
        {"everything", {.cars = 21, .tracks = 12, .achievements = 60, .upgradeStages = 36}, 127, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both stores are emptied before Apply, so that no unlocks carry over from the previous
        // case.
        engine::PlayerPrefs::DeleteAll();
        PlayerPrefsExt::DeleteAll();
        Apply(c.unlocks);
        // Apply doesn't handle this count, as it belongs to the profile. It is set even when it is
        // 0, to replace the value of the previous case.
        profile.SetUnlockAllCount(eUpgradeCategory::Performance, c.unlocks.forcedCategoryCount);
        EXPECT_EQ(profile.ProgressCount(), c.count);
        EXPECT_EQ(profile.Progress(), c.progress);
        EXPECT_EQ(profile.AreAllCarsUnlocked(), c.unlocks.cars == 21);
        EXPECT_EQ(profile.AreAllTracksUnlocked(), c.unlocks.tracks == 12);
        EXPECT_EQ(profile.AreAllUpgradesUnlocked(), c.unlocks.upgradeStages == 36);
    }
}

TEST_F(PlayerProfileTest, SummaryCountsEachTotalOutOfItsMaximum) {
    Apply({.cars = 21, .tracks = 12, .achievements = 60, .upgradeStages = 36});
    // Tracks and cars read 11 and 20 although Apply unlocked 12 and 21, because the free first
    // ones aren't counted on either side. Marking achievements doesn't count as winning events, so
    // that line stays at 0.
    const std::vector<PlayerProfile::WidgetLine> expected = {
        {"Game Progress", "You completed 100% of the game progress."},
        {"Events Won", "You've won 0 events."},
        {"Achievements Completed", "You unlocked 60 out of 60 achievements."},
        {"Tracks Unlocked", "You unlocked 11 out of 11 tracks."},
        {"Cars Unlocked", "You unlocked 20 out of 20 cars."},
        {"Upgrades Unlocked", "You unlocked 36 out of 36 upgrades."},
    };
    const std::vector<PlayerProfile::WidgetLine> lines = profile.InitWidget();
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].title, expected[i].title);
        EXPECT_EQ(lines[i].text, expected[i].text);
    }
    // InitWidget gives its lines once per profile object and is empty after that; UpdateWidget has
    // to be used to get them again.
    EXPECT_TRUE(profile.InitWidget().empty());
    EXPECT_EQ(profile.UpdateWidget().size(), expected.size());
}

// ---- Remote-player record ----

TEST_F(PlayerProfileTest, RemoteRecordNamesTheCurrentCarAndItsCostumeInOrder) {
    profile.SetName("ace");
    // The index is a position in the unlock order, not an eCarType value. The costume must be
    // looked up through GetCarUnlockOrder, while the record sends the plain index 3.
    profile.SetCurrentCarIndex(3);
    const eCarType current = CAR_SPECS::GetCarUnlockOrder(3);
    // The six values all differ, so two swapped fields in the record would show up.
    CAR_CUSTOMIZATION::SetCarCostume(current, CarCostume{2, 5, 17, 3, 9, 1});
    // The car whose eCarType is 3 is another one; its costume must not be sent.
    ASSERT_NE(current, eCarType::car_hydra_gsr);
    CAR_CUSTOMIZATION::SetCarCostume(eCarType::car_hydra_gsr, CarCostume{1, 1, 1, 1, 1, 1});

    const PlayerProfile::MMSerializedData expected = {
        {"name", "ACE"},       {"car_index", "3"},       {"car_body_kit", "2"},    {"car_body_color", "5"},
        {"car_wheel", "17"},   {"car_wheel_color", "3"}, {"car_window_tint", "9"}, {"car_spoiler", "1"},
    };
    EXPECT_EQ(profile.GetMMSerializedData(), expected);
}

// ---- Car stats ----

TEST_F(PlayerProfileTest, SliderShiftsStatsAndAFullBarIsHeldAtOne) {
    const float k = UPGRADES::SLIDER_ACCEL_TS_VALUE;
    // car_macero_gt's maxima: acceleration 0.95, top speed 1.0.
    const eCarType car = eCarType::car_macero_gt;
    // Read before anything is bought, as the base for the stock case.
    const float stockAcceleration = profile.GetCarBaseValue(car, eUpgradeType::Acceleration);
    const float stockTopSpeed = profile.GetCarBaseValue(car, eUpgradeType::TopSpeed);
    struct Case {
        const char* name;
        float slider;
        bool fullyUpgraded;
        float accelerationOffset, topSpeedOffset;
        float acceleration, topSpeed;
    };
    // The offset is (slider - 0.5) * 2k for top speed and its negative for acceleration. At 0.75
    // that is k / 2 and -k / 2. The offset itself isn't limited: at slider 1 top speed still
    // reports k, and only the resulting stat is held at 1.
    const std::vector<Case> cases = {
        {"full, slider centred", 0.5f, true, 0.0f, 0.0f, 0.95f, 1.0f},
        {"full, top speed 1.05 held at 1", 1.0f, true, -k, k, 0.95f - k, 1.0f},
        {"full, acceleration 0.95 + 0.05 held at 1", 0.0f, true, k, -k, 1.0f, 1.0f - k},
        {"stock", 0.75f, false, -k / 2, k / 2, stockAcceleration - k / 2, stockTopSpeed + k / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Purchases stay in the profile between rounds, and the stock case runs after the fully
        // upgraded ones.
        profile.m_Upgrades.Reset();
        if (c.fullyUpgraded) BuyEverything(car);
        CAR_SPECS::SetAcceleration(car, c.slider);
        EXPECT_FLOAT_EQ(profile.GetUpgradeTypeSettingOffset(car, eUpgradeType::Acceleration), c.accelerationOffset);
        EXPECT_FLOAT_EQ(profile.GetUpgradeTypeSettingOffset(car, eUpgradeType::TopSpeed), c.topSpeedOffset);
        EXPECT_EQ(profile.GetUpgradeTypeSettingOffset(car, eUpgradeType::Handling), 0.0f);
        EXPECT_EQ(profile.GetUpgradeTypeSettingOffset(car, eUpgradeType::Braking), 0.0f);
        EXPECT_FLOAT_EQ(profile.GetCarCurrentValue(car, eUpgradeType::Acceleration), c.acceleration);
        EXPECT_FLOAT_EQ(profile.GetCarCurrentValue(car, eUpgradeType::TopSpeed), c.topSpeed);
        for (int t = 0; t < UPGRADES::kTypeCount; ++t) {
            const float value = profile.GetCarCurrentValue(car, static_cast<eUpgradeType>(t));
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 1.0f);
        }

        log.Clear();
        // Hands the stats over to the race by setting the global CONST::TOP_SPEED. The rating
        // error must not appear even where base, upgrades and slider add up to more than 1, so the
        // check has to see the held values.
        profile.ApplyCarUpgrades(car);
        EXPECT_FALSE(log.Has(LogLevel::Error, kRatingError));
        // The race gets the top speed of the held value: at a full bar the fastest there is.
        const CarData& data = CarData::Instance();
        // The stat blends linearly between the two limits: 0 gives MIN_TOPSPEED, 1 gives
        // MAX_TOPSPEED, and 0.5 would give the middle.
        EXPECT_FLOAT_EQ(CONST::TOP_SPEED, (1.0f - c.topSpeed) * data.MIN_TOPSPEED + c.topSpeed * data.MAX_TOPSPEED);
    }
}

TEST_F(PlayerProfileTest, StagePreviewsAddUpToTheUpgradeCeiling) {
    CAR_SPECS::SetAcceleration(eCarType::car_wada_r2, 0.5f);
    for (const eCarType car : {eCarType::car_wada_r2, eCarType::car_kunna_zxr}) {
        for (int t = 0; t < UPGRADES::kTypeCount; ++t) {
            const auto type = static_cast<eUpgradeType>(t);
            SCOPED_TRACE(testing::Message() << "car " << static_cast<int>(car) << " stat " << t);
            // Previews are summed before anything is bought for this car. Only upgrades that
            // belong to this stat are included, as the others don't raise it.
            float previews = 0.0f;
            for (int u = 0; u < UPGRADES::kUpgradeCount; ++u)
                if (UPGRADES::GetUpgradeType(static_cast<eUpgrade>(u)) == type)
                    for (int s = 1; s < UPGRADES::kStageCount; ++s)
                        previews += profile.GetPreviewUpgradeStage(car, static_cast<eUpgrade>(u),
                                                                   static_cast<eUpgradeStage>(s));
            const float ceiling = profile.GetCarMaxValue(car, type) - profile.GetCarBaseValue(car, type);
            EXPECT_NEAR(previews, ceiling, 1e-5f);
            // Asking for previews must not buy anything. For the second car this also shows that
            // the first car's purchases don't spill over.
            EXPECT_NEAR(profile.GetCarUpgradeAdd(car, type), 0.0f, 1e-6f);
        }
        BuyEverything(car);
        for (int t = 0; t < UPGRADES::kTypeCount; ++t) {
            const auto type = static_cast<eUpgradeType>(t);
            // Buying every stage must add what the previews promised, ending at the car's maximum.
            // The tolerance allows for rounding in the float sums.
            EXPECT_NEAR(profile.GetCarBaseValue(car, type) + profile.GetCarUpgradeAdd(car, type),
                        profile.GetCarMaxValue(car, type), 1e-5f);
        }
    }
}

// ---- Reset ----

TEST_F(PlayerProfileTest, ResetWipesTheProfileButKeepsRunCountNameAndScenes) {
    PlayerPrefsExt::SetInt(CONST::KEY_APP_RUN_COUNT, 7);
    profile.SetName("ace");
    // The scene names live in engine::PlayerPrefs, not in PlayerPrefsExt, so the reset has to
    // carry values across in both stores.
    engine::PlayerPrefs::SetString(CONST::KEY_PREV_SCENE, "select_course");
    engine::PlayerPrefs::SetString(CONST::KEY_CURRENT_SCENE, "track_4");
    profile.SetMoney(123);
    profile.SetHasCheckedAge(true);
    profile.SetIsValidAge(true);
    profile.SetHasCar(true);
    profile.SetEmail("ace@example.com");
    CAR_SPECS::UnlockCar(5);
    profile.SetCurrentCarIndex(5);
    profile.SetCurrentTrackIndex(2);
    profile.SetUpgradeStagePurchased(eCarType::car_mizuchi_srz, eUpgrade::Tires, eUpgradeStage::Stage1);
    profile.SetUnlockAllCount(eUpgradeCategory::Handling, 63);
    // Puts the old profile on disk first. Otherwise the missing keys at the end would prove
    // nothing about the reset overwriting it.
    ASSERT_TRUE(PlayerPrefsExt::Save());

    profile.Reset();

    EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_APP_RUN_COUNT), 7);
    EXPECT_EQ(profile.Name(), "ACE");
    EXPECT_EQ(profile.m_PlayerName, "ACE");
    EXPECT_EQ(engine::PlayerPrefs::GetString(CONST::KEY_PREV_SCENE), "select_course");
    EXPECT_EQ(engine::PlayerPrefs::GetString(CONST::KEY_CURRENT_SCENE), "track_4");
    log.Clear();
    // The wiped profile starts like a fresh account, with a valid guard for its starting cash, so
    // the first read doesn't warn.
    EXPECT_EQ(profile.Money(), PlayerProfile::BASE_MONEY);
    EXPECT_FALSE(log.Has(LogLevel::Warning, kCheatWarning));
    EXPECT_FALSE(profile.HasCheckedAge());
    EXPECT_FALSE(profile.IsValidAge());
    EXPECT_FALSE(profile.GetHasCar());
    EXPECT_EQ(profile.Email(), "");
    EXPECT_FALSE(CAR_SPECS::IsCarLocked(0));
    EXPECT_TRUE(CAR_SPECS::IsCarLocked(5));
    EXPECT_EQ(CAR_SPECS::GetCurrentCarIndex(), 0);
    EXPECT_EQ(TRACKS::GetCurrentTrackIndex(), 0);
    EXPECT_FALSE(profile.IsUpgradeStagePurchased(eCarType::car_mizuchi_srz, eUpgrade::Tires, eUpgradeStage::Stage1));
    EXPECT_EQ(profile.GetUnlockAllCount(eUpgradeCategory::Handling), 0);

    // The reset saved the wiped store over the old one; nothing written after it is on disk,
    // so a restart finds none of the old profile.
    engine::PlayerPrefs::ReloadForTesting();
    PlayerPrefsExt::ResetForTesting();
    EXPECT_FALSE(PlayerPrefsExt::HasKey(CONST::KEY_PLAYER_MONEY));
    EXPECT_FALSE(PlayerPrefsExt::HasKey(CONST::KEY_PROFILE_NAME));
    EXPECT_FALSE(PlayerPrefsExt::HasKey(CONST::KEY_APP_RUN_COUNT));
}

} // namespace
