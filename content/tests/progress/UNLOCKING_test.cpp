/*
 * Checks how UNLOCKING stores, queries and removes unlocks, and what its price, name and id tables
 * return. An unlocked item is a pair of entries in PlayerPrefsExt, a marker number and an MD5
 * guard text, both filed under the item's key text, and it counts as unlocked only if both are
 * right. Single locks are tested first, then whole-profile operations by comparing sets of
 * unlocked keys. Those tests work on the store alone, while the table tests need Initialize before
 * any lookup.
 */
#include "content/progress/UNLOCKING.h"

#include "content/tests/GameTextsTest.h"

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "foundation/game/CONST.h"
#include "foundation/store/Encription.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"

#include "engine/data/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

// The guard every unlocked item must carry, spelt out here so that a changed fixed integer
// (which would lock every saved item) fails this test.
std::string ExpectedGuard() { return Encription::Md5Sum(CONST::UNLOCK_SECRET_KEY() + "73519" + "48271"); }

// Both prefixes must match the stored entries letter for letter, odd spelling included, or items
// already saved would no longer be found.
std::string ValueKey(const std::string& key) { return "UNCLOK_" + key; }
std::string GuardKey(const std::string& key) { return "Qvt_UNLOCK_STUFF" + key; }

// One lockable thing through its own three operations, with the key text it must use and a
// neighbouring item that must not follow it.
struct LockCase {
    const char* label;
    // The item's text without either prefix. ValueKey and GuardKey turn it into the names of the
    // two stored entries.
    std::string key;
    std::function<bool()> isLocked;
    std::function<void()> unlock;
    std::function<void()> lock;
    std::function<bool()> neighbourIsLocked;
};

// The neighbours are near misses: the same text in lower case, the next stage, the body colour
// with the same car and index as a tint, and wheel 3 colour 4 against wheel 4 colour 3. A key that
// ignored case, mixed up the kinds or swapped the indices would unlock one of them. The lambdas
// capture nothing, so they stay valid after the return.
std::vector<LockCase> LockCases() {
    return {
        {"text key", "SomeFeature", [] { return UNLOCKING::IsLocked(std::string("SomeFeature")); },
         [] { UNLOCKING::UnlockItem(std::string("SomeFeature")); }, [] { UNLOCKING::LockItem(std::string("SomeFeature")); },
         [] { return UNLOCKING::IsLocked(std::string("somefeature")); }},
        {"item", "Car01_Stage1", [] { return UNLOCKING::IsLocked(eItemKeys::Car01_Stage1); },
         [] { UNLOCKING::UnlockItem(eItemKeys::Car01_Stage1); }, [] { UNLOCKING::LockItem(eItemKeys::Car01_Stage1); },
         [] { return UNLOCKING::IsLocked(eItemKeys::Car01_Stage2); }},
        {"last track", "Track13", [] { return UNLOCKING::IsLocked(eItemKeys::Track13); },
         [] { UNLOCKING::UnlockItem(eItemKeys::Track13); }, [] { UNLOCKING::LockItem(eItemKeys::Track13); },
         [] { return UNLOCKING::IsLocked(eItemKeys::Track12); }},
        {"upgrade stage", "Exhaust_Stage2", [] { return UNLOCKING::IsLocked(eUpgrade::Exhaust, eUpgradeStage::Stage2); },
         [] { UNLOCKING::UnlockUpgrade(eUpgrade::Exhaust, eUpgradeStage::Stage2); },
         [] { UNLOCKING::LockUpgrade(eUpgrade::Exhaust, eUpgradeStage::Stage2); },
         [] { return UNLOCKING::IsLocked(eUpgrade::Exhaust, eUpgradeStage::Stage3); }},
        {"upgrade stock part", "WeightReduction_None",
         [] { return UNLOCKING::IsLocked(eUpgrade::WeightReduction, eUpgradeStage::None); },
         [] { UNLOCKING::UnlockUpgrade(eUpgrade::WeightReduction, eUpgradeStage::None); },
         [] { UNLOCKING::LockUpgrade(eUpgrade::WeightReduction, eUpgradeStage::None); },
         [] { return UNLOCKING::IsLocked(eUpgrade::Handbrake, eUpgradeStage::None); }},
        {"window tint", "car_mizuchi_srz_window_0",
         [] { return UNLOCKING::IsWindowLocked(eCarType::car_mizuchi_srz, 0); },
         [] { UNLOCKING::UnlockWindow(eCarType::car_mizuchi_srz, 0); },
         [] { UNLOCKING::LockWindow(eCarType::car_mizuchi_srz, 0); },
         [] { return UNLOCKING::IsCarColorLocked(eCarType::car_mizuchi_srz, 0); }},
        {"body colour", "car_namazu_gts_carcolor_12",
         [] { return UNLOCKING::IsCarColorLocked(eCarType::car_namazu_gts, 12); },
         [] { UNLOCKING::UnlockCarColor(eCarType::car_namazu_gts, 12); },
         [] { UNLOCKING::LockCarColor(eCarType::car_namazu_gts, 12); },
         [] { return UNLOCKING::IsCarColorLocked(eCarType::car_oceana_lx, 12); }},
        // Colour 3 of Wheel05: the 0-based wheel index, not the item number 89.
        {"wheel colour", "wheel_4_wheelcolor_3", [] { return UNLOCKING::IsWheelColorLocked(4, 3); },
         [] { UNLOCKING::UnlockWheelColor(4, 3); }, [] { UNLOCKING::LockWheelColor(4, 3); },
         [] { return UNLOCKING::IsWheelColorLocked(3, 4); }},
    };
}

// Adds nothing to GameTest. The lock operations work without UNLOCKING::Initialize, unlike the
// table lookups tested further down.
class UnlockingTest : public drift::testing::GameTest {};

TEST_F(UnlockingTest, UnlockWritesTheGuardPairUnderTheItemsKeyAndLockRemovesIt) {
    for (const LockCase& c : LockCases()) {
        SCOPED_TRACE(c.label);
        // Each item starts out locked, so the unlocked state checked below can only come from
        // c.unlock.
        EXPECT_TRUE(c.isLocked());

        c.unlock();
        EXPECT_FALSE(c.isLocked());
        EXPECT_TRUE(c.neighbourIsLocked());
        // The default of -1 would show up if no value entry had been written.
        EXPECT_EQ(PlayerPrefsExt::GetInt(ValueKey(c.key), -1), CONST::UNLOCK_VALUE);
        // The same guard text for every item: it does not depend on the key.
        EXPECT_EQ(PlayerPrefsExt::GetString(GuardKey(c.key)), ExpectedGuard());
        // c.key is a string, so this goes through the plain text overload. It finds the item
        // because the typed overloads only compose a key text and store under it.
        EXPECT_FALSE(UNLOCKING::IsLocked(c.key)) << "the composed key is the plain text key";

        c.lock();
        // The entries are inspected before isLocked runs again, because querying an item without a
        // value entry writes a zero under its key, and HasKey would then find it.
        EXPECT_FALSE(PlayerPrefsExt::HasKey(ValueKey(c.key)));
        EXPECT_FALSE(PlayerPrefsExt::HasKey(GuardKey(c.key)));
        EXPECT_TRUE(c.isLocked());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Each change starts from a properly unlocked item and spoils one or both entries. The query must
// then say locked, without a warning and without touching the guard.
TEST_F(UnlockingTest, ATamperedOrPartialGuardPairReadsAsLockedAndIsLeftAsItIs) {
    const std::string key = "Car05_Default";
    std::string upperGuard = ExpectedGuard();
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values.
    for (char& ch : upperGuard) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string alteredGuard = ExpectedGuard();
    // Picks whichever of '0' and '1' differs from the present character, so the altered guard is
    // certain to be different. An MD5 text has 32 hex digits, so index 7 exists.
    alteredGuard[7] = alteredGuard[7] == '0' ? '1' : '0';
    const int otherValue = CONST::UNLOCK_VALUE + 1;

    struct Tamper {
        const char* label;
        std::function<void()> apply;
    };
    // The lambdas capture the local texts by reference, which works because they run only inside
    // this test. In the case with its own consistent guard, value and guard fit each other, yet
    // the item must stay locked: the value has to equal UNLOCK_VALUE as well as match the guard.
    const std::vector<Tamper> tampers = {
        {"one character of the guard altered", [&] { PlayerPrefsExt::SetString(GuardKey(key), alteredGuard); }},
        {"guard in upper case", [&] { PlayerPrefsExt::SetString(GuardKey(key), upperGuard); }},
        {"guard with trailing space", [&] { PlayerPrefsExt::SetString(GuardKey(key), ExpectedGuard() + " "); }},
        {"guard without the fixed integer",
         [&] { PlayerPrefsExt::SetString(GuardKey(key), Encription::Md5Sum(CONST::UNLOCK_SECRET_KEY() + "73519")); }},
        {"guard entry missing", [&] { PlayerPrefsExt::DeleteKey(GuardKey(key)); }},
        {"value entry missing", [&] { PlayerPrefsExt::DeleteKey(ValueKey(key)); }},
        {"other marker value", [&] { PlayerPrefsExt::SetInt(ValueKey(key), otherValue); }},
        {"other marker value with its own consistent guard",
         [&] {
             PlayerPrefsExt::SetInt(ValueKey(key), otherValue);
             PlayerPrefsExt::SetString(GuardKey(key), Encription::Md5Sum(CONST::UNLOCK_SECRET_KEY() +
                                                                         std::to_string(otherValue) + "48271"));
         }},
        {"value entry not a number", [&] { PlayerPrefsExt::SetString(ValueKey(key), "73519x"); }},
    };
    for (const Tamper& t : tampers) {
        SCOPED_TRACE(t.label);
        UNLOCKING::UnlockItem(eItemKeys::Car05_Default);
        // Stops the test if the item is not open at this point, since a change to a locked item
        // would pass the check below without proving anything.
        ASSERT_FALSE(UNLOCKING::IsLocked(eItemKeys::Car05_Default));
        t.apply();
        // Recorded after the change and before the query, so that a guard rewritten by IsLocked
        // would be noticed. Only the guard is compared, because a query may store a zero where the
        // value entry is absent.
        const bool hadGuard = PlayerPrefsExt::HasKey(GuardKey(key));
        const std::string guardBefore = PlayerPrefsExt::GetString(GuardKey(key));

        EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Car05_Default));
        EXPECT_EQ(PlayerPrefsExt::HasKey(GuardKey(key)), hadGuard) << "the pair is not repaired";
        EXPECT_EQ(PlayerPrefsExt::GetString(GuardKey(key)), guardBefore);

        // Unlocking again rewrites both entries.
        UNLOCKING::UnlockItem(eItemKeys::Car05_Default);
        EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Car05_Default));
        // Removes both entries, so that nothing from this round is left for the next one.
        UNLOCKING::LockItem(eItemKeys::Car05_Default);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the player is told nothing";
}

// IsLocked is not a pure read: the first query of an unknown item stores a zero value for it.
// Checks for absent entries therefore have to come before any query of the same item.
TEST_F(UnlockingTest, AQueryOfANeverUnlockedItemLeavesAZeroValueAndNoGuard) {
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Wheel42));
    // The game's store keeps every value as text in the engine's store.
    EXPECT_EQ(engine::PlayerPrefs::GetString("UNCLOK_Wheel42", "absent"), "0");
    EXPECT_FALSE(PlayerPrefsExt::HasKey("Qvt_UNLOCK_STUFFWheel42"));
    // The second query meets the stored zero instead of no entry, and the answer is the same.
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Wheel42));
}

// Covers each way an argument can fall outside its list. Unlock, lock and query must each log
// exactly one warning, and no guard entry may be stored.
TEST_F(UnlockingTest, ArgumentsThatNameNoItemReadAsLockedAndChangeNothing) {
    struct Case {
        const char* label;
        std::function<bool()> isLocked;
        std::function<void()> unlock;
        std::function<void()> lock;
    };
    // MAX_COUNT is 224, so 225 is the first value past it. For upgrades and stages the qty member
    // serves as the invalid value, each time paired with a valid partner, so that one bad argument
    // alone must be refused.
    const std::vector<Case> cases = {
        {"item below the list", [] { return UNLOCKING::IsLocked(static_cast<eItemKeys>(-1)); },
         [] { UNLOCKING::UnlockItem(static_cast<eItemKeys>(-1)); }, [] { UNLOCKING::LockItem(static_cast<eItemKeys>(-1)); }},
        {"item past the list", [] { return UNLOCKING::IsLocked(static_cast<eItemKeys>(225)); },
         [] { UNLOCKING::UnlockItem(static_cast<eItemKeys>(225)); }, [] { UNLOCKING::LockItem(static_cast<eItemKeys>(225)); }},
        {"upgrade qty", [] { return UNLOCKING::IsLocked(eUpgrade::qty, eUpgradeStage::Stage1); },
         [] { UNLOCKING::UnlockUpgrade(eUpgrade::qty, eUpgradeStage::Stage1); },
         [] { UNLOCKING::LockUpgrade(eUpgrade::qty, eUpgradeStage::Stage1); }},
        {"stage qty", [] { return UNLOCKING::IsLocked(eUpgrade::ECU, eUpgradeStage::qty); },
         [] { UNLOCKING::UnlockUpgrade(eUpgrade::ECU, eUpgradeStage::qty); },
         [] { UNLOCKING::LockUpgrade(eUpgrade::ECU, eUpgradeStage::qty); }},
        {"current car", [] { return UNLOCKING::IsWindowLocked(eCarType::car_current, 0); },
         [] { UNLOCKING::UnlockWindow(eCarType::car_current, 0); },
         [] { UNLOCKING::LockWindow(eCarType::car_current, 0); }},
        {"car qty", [] { return UNLOCKING::IsCarColorLocked(eCarType::car_qty, 0); },
         [] { UNLOCKING::UnlockCarColor(eCarType::car_qty, 0); }, [] { UNLOCKING::LockCarColor(eCarType::car_qty, 0); }},
        {"negative colour", [] { return UNLOCKING::IsCarColorLocked(eCarType::car_wada_r2, -1); },
         [] { UNLOCKING::UnlockCarColor(eCarType::car_wada_r2, -1); },
         [] { UNLOCKING::LockCarColor(eCarType::car_wada_r2, -1); }},
        {"negative wheel", [] { return UNLOCKING::IsWheelColorLocked(-1, 0); },
         [] { UNLOCKING::UnlockWheelColor(-1, 0); }, [] { UNLOCKING::LockWheelColor(-1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& operation : {c.unlock, c.lock}) {
            // Cleared before each operation, so the count of one belongs to that operation alone.
            log.Clear();
            operation();
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        }
        // Unlocking just before the query shows that the refused call left nothing behind that
        // would make the item read as open. The log is cleared in between, so the warning counted
        // below is the query's own.
        c.unlock();
        log.Clear();
        EXPECT_TRUE(c.isLocked());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    // The texts such arguments would otherwise come to.
    for (const char* key : {"", "ECU_", "_Stage1", "car_current_window_0", "car_wada_r2_carcolor_-1",
                            "wheel_-1_wheelcolor_0"}) {
        SCOPED_TRACE(key);
        // HasKey is used because it leaves the store as it is. "ECU_" and "_Stage1" are what the
        // upgrade cases would give if the out-of-range part had an empty name.
        EXPECT_FALSE(PlayerPrefsExt::HasKey(GuardKey(key)));
    }
}

// ---- Profile-wide operations ----

eItemKeys Item(int value) { return static_cast<eItemKeys>(value); }
// These casts let plain int loops walk the enums. They check no range, so the bounds are up to the
// loops.
eCarType CarType(int value) { return static_cast<eCarType>(value); }
eUpgrade Upgrade(int value) { return static_cast<eUpgrade>(value); }
// Converted to std::string so that callers can append suffixes with +.
std::string CarName(int car) { return std::string(CarTypeName(CarType(car))); }

// The key text of every unlocked lock of the game, items, stages and colours alike; colour
// indices run past their counts so that a stray unlock there shows too.
std::set<std::string> UnlockedLocks() {
    // Collects each unlocked key so that a test can compare the whole profile at once, where a
    // difference shows as a key too many or too few. Each query of an absent item also stores a
    // zero value, so checks for absent entries have to run before this sweep.
    std::set<std::string> unlocked;
    // Includes None (0) and MAX_COUNT, although neither is a real item, so that an entry stored
    // for one of them appears in the result.
    for (int item = 0; item <= static_cast<int>(eItemKeys::MAX_COUNT); ++item) {
        const std::string key(ItemKeyName(Item(item)));
        if (!UNLOCKING::IsLocked(key)) unlocked.insert(key);
    }
    // Starts at stage 0, which is None, so an unlocked stock part would appear too.
    for (int upgrade = 0; upgrade < static_cast<int>(eUpgrade::qty); ++upgrade)
        for (int stage = 0; stage < static_cast<int>(eUpgradeStage::qty); ++stage)
            if (!UNLOCKING::IsLocked(Upgrade(upgrade), static_cast<eUpgradeStage>(stage)))
                unlocked.insert(std::string(UpgradeName(Upgrade(upgrade))) + "_" +
                                std::string(UpgradeStageName(static_cast<eUpgradeStage>(stage))));
    for (int car = 0; car < static_cast<int>(eCarType::car_qty); ++car)
        for (int index = 0; index < 40; ++index) {
            if (!UNLOCKING::IsWindowLocked(CarType(car), index))
                unlocked.insert(CarName(car) + "_window_" + std::to_string(index));
            if (!UNLOCKING::IsCarColorLocked(CarType(car), index))
                unlocked.insert(CarName(car) + "_carcolor_" + std::to_string(index));
        }
    // Runs to 45 wheels although there are 42, for the same reason as the colour index.
    for (int wheel = 0; wheel < 45; ++wheel)
        for (int color = 0; color < 30; ++color)
            if (!UNLOCKING::IsWheelColorLocked(wheel, color))
                unlocked.insert("wheel_" + std::to_string(wheel) + "_wheelcolor_" + std::to_string(color));
    return unlocked;
}

// What a new profile owns, written out from the rules rather than from the code under test.
std::set<std::string> FreshProfileLocks() {
    // Car01_Default is car_kodora_turbo, whose default wheel is Wheel32.
    std::set<std::string> fresh = {"Car01_Default", "Wheel32", "Track01", "Track13"};
    // Every car gets tint 0, colour 0 and its default spoiler, while only Car01 itself is owned.
    // Windows and colours are keyed by car name and spoilers by number, but since all 21 of both
    // are added, the two orders need not agree.
    for (int car = 0; car < 21; ++car) {
        fresh.insert(CarName(car) + "_window_0");
        fresh.insert(CarName(car) + "_carcolor_0");
        // Pads to two digits: car 8 gives "09" and car 9 gives "10".
        const std::string position = (car < 9 ? "0" : "") + std::to_string(car + 1);
        fresh.insert("Car" + position + "_Spoiler_Default");
    }
    // The wheel index is 0-based, so wheel_0 to wheel_41 stand for Wheel01 to Wheel42.
    for (int wheel = 0; wheel < 42; ++wheel) fresh.insert("wheel_" + std::to_string(wheel) + "_wheelcolor_0");
    for (const char* upgrade : {"AirFilter", "Exhaust", "ECU", "EngineOil", "Clutch", "Lubricants", "Transmission",
                                "Flywheel", "Tires", "Suspension", "Handbrake", "WeightReduction"})
        fresh.insert(std::string(upgrade) + "_Stage1");
    return fresh;
}

// Everything unlocked, the last tint and colours included.
void UnlockEverything() {
    // UnlockAll leaves tints and colours alone, so SetFreshProfile adds the ones at index 0, and
    // the calls after it open single tints and colours with higher indices.
    UNLOCKING::UnlockAll();
    UNLOCKING::SetFreshProfile();
    UNLOCKING::UnlockWheelColor(41, 22);
    UNLOCKING::UnlockWindow(eCarType::car_vulture, 14);
    // Indices start at 0, so the last colour is the count minus one. This relies on the car having
    // at least one colour.
    const int lastColor = static_cast<int>(CAR_SPECS::GetCarSpecs(eCarType::car_namazu_gts).Colors.size()) - 1;
    UNLOCKING::UnlockCarColor(eCarType::car_namazu_gts, lastColor);
}

TEST_F(UnlockingTest, AFreshProfileOwnsExactlyTheStarterItems) {
    // Each case is a different way to reach a new profile, and both must end in the same set.
    struct Case {
        const char* label;
        std::function<void()> apply;
    };
    const std::vector<Case> cases = {
        {"fresh profile on an empty store", [] { UNLOCKING::SetFreshProfile(); }},
        {"reset after everything was unlocked",
         [] {
             // Reset has to lock everything a new player does not own. Starting from a nearly full
             // profile shows whatever it leaves open, such as tint 14 of car_vulture.
             UnlockEverything();
             UNLOCKING::Reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlayerPrefsExt::DeleteAll();
        c.apply();
        // Set equality works both ways: an absent starter item fails the test just as an extra
        // unlock does.
        EXPECT_EQ(UnlockedLocks(), FreshProfileLocks());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(UnlockingTest, UnlockAllOpensEveryItemAndStageButLeavesColoursAndStoresNoEntryForTheEnds) {
    // Opened beforehand to show that UnlockAll neither locks existing tints nor adds others: it is
    // the one tint or colour in the expected set.
    UNLOCKING::UnlockWindow(eCarType::car_wada_r2, 3);
    UNLOCKING::UnlockAll();
    // These checks come before UnlockedLocks, whose queries would store a zero value for both
    // names.
    for (const char* key : {"None", "MAX_COUNT"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PlayerPrefsExt::HasKey(ValueKey(key)));
        EXPECT_FALSE(PlayerPrefsExt::HasKey(GuardKey(key)));
    }

    std::set<std::string> expected = {"car_wada_r2_window_3"};
    // The real items are 1 to 223, between None at 0 and MAX_COUNT at 224.
    for (int item = 1; item <= 223; ++item) expected.insert(std::string(ItemKeyName(Item(item))));
    // Only Stage1 to Stage4 are expected. UnlockAll leaves the stock stage None locked for each
    // upgrade.
    for (int upgrade = 0; upgrade < 12; ++upgrade)
        for (const char* stage : {"_Stage1", "_Stage2", "_Stage3", "_Stage4"})
            expected.insert(std::string(UpgradeName(Upgrade(upgrade))) + stage);
    EXPECT_EQ(UnlockedLocks(), expected);
}

TEST_F(UnlockingTest, LockAllLocksEveryItemStageTintAndColour) {
    // Opening tints and colours as well matters here, because LockAll must remove them although
    // UnlockAll never sets them.
    UnlockEverything();
    UNLOCKING::LockAll();
    EXPECT_EQ(UnlockedLocks(), std::set<std::string>{});
}

// ---- Cash economy and names ----

class UnlockingTablesTest : public content_testing::GameTextsTest {
protected:
    // Prices, ids and event names come from tables that Initialize fills, so it has to run before
    // any lookup. The reset ahead of it drops tables left by an earlier test, and clearing the log
    // last keeps set-up messages out of the counts.
    void SetUp() override {
        GameTextsTest::SetUp();
        UNLOCKING::ResetForTesting();
        UNLOCKING::Initialize();
        log.Clear();
    }
    void TearDown() override {
        UNLOCKING::ResetForTesting();
        GameTextsTest::TearDown();
    }
};

TEST_F(UnlockingTablesTest, PricesPerItemKind) {
    using enum eCarType;
    struct Case {
        const char* label;
        // A callable returning int lets function results and plain price constants share one
        // table.
        std::function<int()> price;
        int expected;
    };
    // Stage 0 is the car itself and 1 to 3 are its body kits. The wheel cases sit on both sides of
    // price steps: Wheel10 costs 1700 and Wheel11 2100, Wheel28 2700 and Wheel29 3200, Wheel37
    // 3200 and Wheel38 3800, Wheel40 3800 and Wheel41 4200.
    const std::vector<Case> cases = {
        {"first car is free", [] { return UNLOCKING::GetStagePrice(car_kodora_turbo, 0); }, 0},
        {"second car", [] { return UNLOCKING::GetStagePrice(car_intenza_gs, 0); }, 8500},
        {"dearest car", [] { return UNLOCKING::GetStagePrice(car_kunna_zxr, 0); }, 100000},
        {"secret car is not for sale", [] { return UNLOCKING::GetStagePrice(car_vulture, 0); }, 0},
        {"body-kit stage 1", [] { return UNLOCKING::GetStagePrice(car_mizuchi_srz, 1); }, 3000},
        {"body-kit stage 3", [] { return UNLOCKING::GetStagePrice(car_kunna_zxr, 3); }, 15000},
        {"secret car stage 2", [] { return UNLOCKING::GetStagePrice(car_vulture, 2); }, 4500},
        {"default spoiler", [] { return UNLOCKING::GetSpoilerPrice(car_namazu_gts, 0); }, 0},
        {"spoiler 1", [] { return UNLOCKING::GetSpoilerPrice(car_wada_r2, 1); }, 500},
        {"spoiler 2", [] { return UNLOCKING::GetSpoilerPrice(car_kodora_turbo, 2); }, 850},
        {"spoiler 3", [] { return UNLOCKING::GetSpoilerPrice(car_vulture, 3); }, 1200},
        {"Wheel01", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel01); }, 1700},
        {"Wheel10", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel10); }, 1700},
        {"Wheel11", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel11); }, 2100},
        {"Wheel28", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel28); }, 2700},
        {"Wheel29", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel29); }, 3200},
        {"Wheel37", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel37); }, 3200},
        {"Wheel38", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel38); }, 3800},
        {"Wheel40", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel40); }, 3800},
        {"Wheel41", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel41); }, 4200},
        {"Wheel42", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Wheel42); }, 4200},
        {"body colour", [] { return UNLOCKING::BODYCOLOR_PRICE; }, 750},
        {"wheel colour", [] { return UNLOCKING::WHEELCOLOR_PRICE; }, 350},
        {"window tint", [] { return UNLOCKING::WINDOWCOLOR_PRICE; }, 550},
        {"unlock all of a category", [] { return UNLOCKING::UNLOCK_ALL_PRICE; }, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.price(), c.expected);
    }

    using enum eTrack;
    // Listed in career order. The price rises by 2500 a step from japan2 to alps1 and then stays
    // at 20000.
    const std::vector<std::pair<eTrack, int>> trackPrices = {
        {japan3, 0},         {japan2, 5000},        {canyon1, 7500},  {japan1, 10000},
        {alps2, 12500},      {sanfrancisco3, 15000}, {canyon2, 17500}, {alps1, 20000},
        {canyon3, 20000},    {sanfrancisco2, 20000}, {alps3, 20000},   {sanfrancisco1, 20000},
    };
    for (const auto& [track, price] : trackPrices)
        EXPECT_EQ(UNLOCKING::GetTrackPrice(track), price) << TrackTypeName(track);

    // Car prices rise along the unlock order up to the last car for sale.
    const std::vector<int> carPrices = {0,     8500,  11250, 14500, 20000, 27500, 32500, 38500, 40000, 43500, 45000,
                                        52500, 57250, 62500, 66500, 70500, 75250, 85000, 92500, 100000, 0};
    for (int position = 0; position < 21; ++position)
        EXPECT_EQ(UNLOCKING::GetStagePrice(CAR_SPECS::GetCarUnlockOrder(position), 0), carPrices[position]) << position;

    // The sizes catch entries too many, which lookups by key would not reveal. Tracks have 12
    // prices because the car park has none.
    EXPECT_EQ(UNLOCKING::STAGE_PRICE().size(), 21u);
    EXPECT_EQ(UNLOCKING::SPOILER_PRICE().size(), 21u);
    EXPECT_EQ(UNLOCKING::WHEEL_PRICE().size(), 42u);
    EXPECT_EQ(UNLOCKING::TRACK_PRICE().size(), 12u);
    // A real price of 0, as for the first car, logs nothing. That is how it differs from the 0
    // given for an absent entry, which warns.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// An absent entry gives 0 or an empty text plus exactly one warning, so callers need no error
// handling, but the value alone does not tell them that a lookup failed.
TEST_F(UnlockingTablesTest, AMissingEntryGivesNothingWithAWarning) {
    struct Case {
        const char* label;
        std::function<bool()> isEmpty;
    };
    const std::vector<Case> cases = {
        {"car park price", [] { return UNLOCKING::GetTrackPrice(eTrack::parking) == 0; }},
        {"current car", [] { return UNLOCKING::GetStagePrice(eCarType::car_current, 1) == 0; }},
        {"stage past the body kits", [] { return UNLOCKING::GetStagePrice(eCarType::car_kunna_zxr, 4) == 0; }},
        {"negative spoiler", [] { return UNLOCKING::GetSpoilerPrice(eCarType::car_kunna_zxr, -1) == 0; }},
        {"a car item as wheel", [] { return UNLOCKING::GetWheelPrice(eItemKeys::Car02_Default) == 0; }},
        {"car park leaderboard", [] { return UNLOCKING::GetLeaderboardId(eTrack::parking).empty(); }},
        {"achievement 5", [] { return UNLOCKING::GetAchievementId(eTrack::japan3, 5).empty(); }},
        {"car park event", [] { return UNLOCKING::GetTrackAnalyticsKey(eTrack::parking).empty(); }},
        {"car outside the list", [] { return UNLOCKING::GetCarAnalyticsKey(eCarType::car_qty).empty(); }},
        {"before the tables are filled",
         [] {
             UNLOCKING::ResetForTesting();
             // The answer is stored before Initialize runs, because the tables must still be empty
             // for the lookup and full again for whatever follows.
             const bool empty = UNLOCKING::GetTrackPrice(eTrack::japan2) == 0;
             UNLOCKING::Initialize();
             return empty;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Also drops anything logged by the previous case, so that each case is held to its own
        // single warning.
        log.Clear();
        EXPECT_TRUE(c.isEmpty());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
}

TEST_F(UnlockingTablesTest, MedalUpgradesFollowTheCareerOrder) {
    using enum eUpgrade;
    // One row per career track, with the gold, silver and bronze upgrade in that order. Each of
    // the 12 upgrades appears in exactly three rows, which matches the three stages above Stage1:
    // gold on every track opens all of them. Lubricants, for instance, is in rows 1, 4 and 8.
    // Changing a single cell would break that balance.
    const std::vector<UNLOCKING::MedalUpgrades> expected = {
        {Lubricants, Suspension, EngineOil},      {Tires, Clutch, Exhaust},
        {Handbrake, ECU, Flywheel},               {WeightReduction, Lubricants, AirFilter},
        {EngineOil, Transmission, Suspension},    {Handbrake, Clutch, ECU},
        {Flywheel, WeightReduction, Exhaust},     {Suspension, EngineOil, Lubricants},
        {Transmission, Tires, AirFilter},         {Clutch, Exhaust, WeightReduction},
        {AirFilter, Flywheel, Handbrake},         {Tires, ECU, Transmission},
    };
    EXPECT_EQ(UNLOCKING::UPGRADE_UNLOCK(), expected);
    // Initialising again rebuilds the same tables instead of adding to them.
    UNLOCKING::Initialize();
    EXPECT_EQ(UNLOCKING::UPGRADE_UNLOCK(), expected);
}

TEST_F(UnlockingTablesTest, EventNamesAndIdsExistForEveryCarAndCareerTrack) {
    using enum eCarType;
    EXPECT_EQ(UNLOCKING::CAR_ANALYTICS_KEY().size(), 21u);
    // The event names are separate texts and not built from the car names: car_avaneo_turbo
    // reports as "aveneo_turbo", and the shorter names drop the model suffix. They have to be kept
    // exactly as spelt.
    for (const auto& [car, name] : std::vector<std::pair<eCarType, const char*>>{
             {car_mizuchi_srz, "VehicleStats_mizuchi"},
             {car_wada_r2, "VehicleStats_wada"},
             {car_vulture, "VehicleStats_vulture"},
             {car_avaneo_turbo, "VehicleStats_aveneo_turbo"},
             {car_namazu_gts, "VehicleStats_namazu_gts"}})
        EXPECT_EQ(UNLOCKING::GetCarAnalyticsKey(car), name);

    EXPECT_EQ(UNLOCKING::TRACK_ANALYTICS_KEY().size(), 12u);
    // The two digits are the career position counted from 1, so reordering the career would change
    // these names.
    EXPECT_EQ(UNLOCKING::GetTrackAnalyticsKey(eTrack::japan3), "TrackStats_01_Japan 3");
    EXPECT_EQ(UNLOCKING::GetTrackAnalyticsKey(eTrack::japan2), "TrackStats_02_Japan 2");
    EXPECT_EQ(UNLOCKING::GetTrackAnalyticsKey(eTrack::sanfrancisco2), "TrackStats_10_San Francisco 2");
    EXPECT_EQ(UNLOCKING::GetTrackAnalyticsKey(eTrack::sanfrancisco1), "TrackStats_12_San Francisco 1");

    // A set keeps each text once, so an id used twice lowers the final size.
    std::set<std::string> ids;
    for (int position = 0; position < 12; ++position) {
        const eTrack track = TRACKS::GetTrackUnlockOrder(position);
        ids.insert(UNLOCKING::GetLeaderboardId(track));
        // Five achievements and one leaderboard per track make 6 ids, or 72 over the 12 tracks.
        for (int index = 0; index < 5; ++index) ids.insert(UNLOCKING::GetAchievementId(track, index));
    }
    // A lookup that finds nothing returns an empty text. Taking it out makes an absent id lower
    // the count instead of passing as one more distinct text.
    ids.erase("");
    EXPECT_EQ(ids.size(), 12u * 6u) << "every id is set and none is shared";
    // Asks the table directly, because GetLeaderboardId would log a warning for the car park and
    // upset the final count.
    EXPECT_EQ(UNLOCKING::GC_KEYS().count(eTrack::parking), 0u);
    EXPECT_EQ(UNLOCKING::GC_ACHIEVEMENTS().count(eTrack::parking), 0u);

    EXPECT_EQ(UNLOCKING::TRACK_ACHIEVEMENT_DESC[0], "Stay on the track");
    // The table keeps the {0} placeholder unfilled, so the number has to be put in before the text
    // is shown.
    EXPECT_EQ(UNLOCKING::TRACK_ACHIEVEMENT_DESC[2], "Finish in {0} mins");
    EXPECT_EQ(UNLOCKING::TRACK_ACHIEVEMENT_DESC[4], "Execute a combo of {0} Pts");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Indices count from 0 and text keys from 1 with two digits: stage index 8 asks for STAGE_09_NAME.
// Without a text for the key, the result names that key instead of being empty.
TEST_F(UnlockingTablesTest, GarageNamesAreTheUpperCasedTextsOfTheIndexPlusOne) {
    struct Case {
        const char* label;
        std::function<std::string()> name;
        const char* expected;
    };
    // Upper-casing leaves ß as it is, so a text containing it comes out as "GROßE WELLE" rather
    // than with a double S.
    const std::vector<Case> cases = {
        {"first stage", [] { return UNLOCKING::GetStageName(0); }, "STREET"},
        {"fourth stage", [] { return UNLOCKING::GetStageName(3); }, "PRO"},
        {"first wheel", [] { return UNLOCKING::GetWheelName(0); }, "CLASSIC"},
        {"last wheel", [] { return UNLOCKING::GetWheelName(41); }, "STORM"},
        {"first tint", [] { return UNLOCKING::GetWindowName(0); }, "CLEAR"},
        {"last tint", [] { return UNLOCKING::GetWindowName(14); }, "BLACK"},
        // car_kodora_turbo's display id is 14, car_vulture's 9.
        {"spoiler by display id", [] { return UNLOCKING::GetSpoilerName(eCarType::car_kodora_turbo, 0); }, "LIP"},
        {"spoiler, non-ASCII text", [] { return UNLOCKING::GetSpoilerName(eCarType::car_vulture, 3); },
         "GROßE WELLE"},
        {"name without text", [] { return UNLOCKING::GetStageName(8); }, "MISSING LANG:STAGE_09_NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.name(), c.expected);
    }
    // car_vulture has display id 9 and spoiler index 3 becomes 04, so the log shows the composed
    // key. The car part uses the display id, not the enum value.
    EXPECT_TRUE(log.Has(LogLevel::Info, "car_09_spoiler_04_name"));
}

} // namespace
