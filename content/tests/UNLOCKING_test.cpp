/*
 * Checks how a lockable thing is recorded in the player's saved preferences: unlocking writes a
 * fixed marker value and a guard hash under two keys built from the item's text key, and locking
 * deletes both. A table of lock cases drives text keys, item keys, upgrades, windows and colours
 * through one shared sequence of query, unlock and lock. The other tests damage a stored pair,
 * query an item with no entries and pass arguments that name no item. A query can itself write to
 * the store, so the place of each query among the assertions matters.
 */
#include "content/UNLOCKING.h"

#include "foundation/CONST.h"
#include "foundation/Encription.h"
#include "foundation/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"

#include "engine/data/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;

// The guard every unlocked item must carry, spelt out here so that a changed fixed integer
// (which would lock every saved item) fails this test.
std::string ExpectedGuard() { return Encription::Md5Sum(CONST::UNLOCK_SECRET_KEY() + "73519" + "48271"); }

// The two prefixes are part of the save format, so their exact spelling has to stay. For the key
// Wheel42 the pair is UNCLOK_Wheel42 for the value and Qvt_UNLOCK_STUFFWheel42 for the guard,
// joined with no separator.
std::string ValueKey(const std::string& key) { return "UNCLOK_" + key; }
std::string GuardKey(const std::string& key) { return "Qvt_UNLOCK_STUFF" + key; }

// One lockable thing through its own three operations, with the key text it must use and a
// neighbouring item that must not follow it.
struct LockCase {
    const char* label;
    // The text the typed overloads have to compose from their arguments: Exhaust with Stage2 must
    // come to Exhaust_Stage2, and colour 12 of car_namazu_gts to car_namazu_gts_carcolor_12.
    std::string key;
    std::function<bool()> isLocked;
    std::function<void()> unlock;
    std::function<void()> lock;
    // Picked close to the item, where keys could collide: letter case only, the next stage, the
    // same car and index as a body colour instead of a window, or wheel and colour swapped (4, 3
    // against 3, 4).
    std::function<bool()> neighbourIsLocked;
};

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

class UnlockingTest : public drift::testing::GameTest {};

TEST_F(UnlockingTest, UnlockWritesTheGuardPairUnderTheItemsKeyAndLockRemovesIt) {
    for (const LockCase& c : LockCases()) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(c.isLocked());

        c.unlock();
        EXPECT_FALSE(c.isLocked());
        EXPECT_TRUE(c.neighbourIsLocked());
        EXPECT_EQ(PlayerPrefsExt::GetInt(ValueKey(c.key), -1), CONST::UNLOCK_VALUE);
        // The same guard text for every item: it does not depend on the key.
        EXPECT_EQ(PlayerPrefsExt::GetString(GuardKey(c.key)), ExpectedGuard());
        EXPECT_FALSE(UNLOCKING::IsLocked(c.key)) << "the composed key is the plain text key";

        c.lock();
        // Both absence checks come before the next query, because asking about an item without a
        // value entry stores a 0 for it, and the value key would then exist again.
        EXPECT_FALSE(PlayerPrefsExt::HasKey(ValueKey(c.key)));
        EXPECT_FALSE(PlayerPrefsExt::HasKey(GuardKey(c.key)));
        EXPECT_TRUE(c.isLocked());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// Every tampering starts from a proper unlock and then breaks the pair. The query has to answer
// locked without repairing or removing what it finds, and a later unlock has to bring the pair
// back.
TEST_F(UnlockingTest, ATamperedOrPartialGuardPairReadsAsLockedAndIsLeftAsItIs) {
    const std::string key = "Car05_Default";
    std::string upperGuard = ExpectedGuard();
    // std::toupper is undefined for negative values other than EOF, so the character goes through
    // unsigned char first.
    for (char& ch : upperGuard) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string alteredGuard = ExpectedGuard();
    // Guarantees a real change whatever the hash holds there: a 0 becomes 1, and another character
    // becomes 0. The index needs a guard of at least eight characters.
    alteredGuard[7] = alteredGuard[7] == '0' ? '1' : '0';
    const int otherValue = CONST::UNLOCK_VALUE + 1;

    struct Tamper {
        const char* label;
        std::function<void()> apply;
    };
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
             // Here the value and the guard agree with each other, so a check that only rehashed
             // the stored value would accept the pair. The item must still read as locked, which
             // means the value is also held to the one fixed marker.
             PlayerPrefsExt::SetInt(ValueKey(key), otherValue);
             PlayerPrefsExt::SetString(GuardKey(key), Encription::Md5Sum(CONST::UNLOCK_SECRET_KEY() +
                                                                         std::to_string(otherValue) + "48271"));
         }},
        {"value entry not a number", [&] { PlayerPrefsExt::SetString(ValueKey(key), "73519x"); }},
    };
    for (const Tamper& t : tampers) {
        SCOPED_TRACE(t.label);
        // A fresh unlock starts each row from a good pair, and the assertion after it stops the
        // test if the item is not open, since a later locked answer would then prove nothing.
        UNLOCKING::UnlockItem(eItemKeys::Car05_Default);
        ASSERT_FALSE(UNLOCKING::IsLocked(eItemKeys::Car05_Default));
        t.apply();
        // Taken after the tampering and before the query. HasKey is recorded apart from the text,
        // because GetString alone need not tell a missing guard from one stored as empty text.
        const bool hadGuard = PlayerPrefsExt::HasKey(GuardKey(key));
        const std::string guardBefore = PlayerPrefsExt::GetString(GuardKey(key));

        EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Car05_Default));
        EXPECT_EQ(PlayerPrefsExt::HasKey(GuardKey(key)), hadGuard) << "the pair is not repaired";
        EXPECT_EQ(PlayerPrefsExt::GetString(GuardKey(key)), guardBefore);

        // Unlocking again rewrites both entries.
        UNLOCKING::UnlockItem(eItemKeys::Car05_Default);
        EXPECT_FALSE(UNLOCKING::IsLocked(eItemKeys::Car05_Default));
        UNLOCKING::LockItem(eItemKeys::Car05_Default);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the player is told nothing";
}

TEST_F(UnlockingTest, AQueryOfANeverUnlockedItemLeavesAZeroValueAndNoGuard) {
    // Asking about an item with no entries stores its value as 0 but no guard. The second query
    // then runs with that 0 in place and must still answer locked.
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Wheel42));
    // The game's store keeps every value as text in the engine's store.
    EXPECT_EQ(engine::PlayerPrefs::GetString("UNCLOK_Wheel42", "absent"), "0");
    EXPECT_FALSE(PlayerPrefsExt::HasKey("Qvt_UNLOCK_STUFFWheel42"));
    EXPECT_TRUE(UNLOCKING::IsLocked(eItemKeys::Wheel42));
}

// Arguments outside the lists must leave no guard behind. Unlock, lock and query each give exactly
// one warning, and the query answers locked even straight after an unlock with the same arguments.
TEST_F(UnlockingTest, ArgumentsThatNameNoItemReadAsLockedAndChangeNothing) {
    struct Case {
        const char* label;
        std::function<bool()> isLocked;
        std::function<void()> unlock;
        std::function<void()> lock;
    };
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
            log.Clear();
            operation();
            EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        }
        // The lock above ran last, so unlock once more: the query must answer locked because the
        // arguments are refused, not because a lock came before it. The log is then cleared so
        // that the next count covers the query alone.
        c.unlock();
        log.Clear();
        EXPECT_TRUE(c.isLocked());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    // The texts such arguments would otherwise come to.
    for (const char* key : {"", "ECU_", "_Stage1", "car_current_window_0", "car_wada_r2_carcolor_-1",
                            "wheel_-1_wheelcolor_0"}) {
        SCOPED_TRACE(key);
        // Only the guard keys are checked. A pair without its guard reads as locked, so no guard
        // under these texts means none of them was unlocked.
        EXPECT_FALSE(PlayerPrefsExt::HasKey(GuardKey(key)));
    }
}

} // namespace
