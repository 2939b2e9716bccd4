#pragma once
// Lock state of everything the player can own, kept in the game's store (PlayerPrefsExt).
// Locks belong to the profile as a whole: an upgrade stage unlocked once is unlocked for
// every car.
//
// An item with key text K is unlocked while the store holds both entries of its pair:
//   "UNCLOK_" + K            int   CONST::UNLOCK_VALUE
//   "Qvt_UNLOCK_STUFF" + K   text  the guard digest
// The guard digest of a value v is the lower-case hex MD5 of CONST::UNLOCK_SECRET_KEY(), v in
// decimal and GUARD_FIXED_INT in decimal, joined without separators. It does not depend on
// the item, so every unlocked item carries the same guard. Anything else (a missing, partial
// or altered pair, another value, a guard differing in any character or in letter case)
// reads as locked, silently; such a pair is neither repaired nor deleted.
//
// Nothing here saves the store to disk; it is saved on its own schedule. Main thread only.

#include "content/eCarType.h"
#include "content/eItemKeys.h"
#include "content/eUpgrade.h"
#include "content/eUpgradeStage.h"

#include <string>

class UNLOCKING final {
public:
    UNLOCKING() = delete;

    /// Prefix of an item's value entry (misspelt on purpose: it is part of stored keys).
    static constexpr const char* LOCK_PRE_STRING = "UNCLOK_";
    /// Prefix of an item's guard entry.
    static constexpr const char* LOCK_HASH_PRE_STRING = "Qvt_UNLOCK_STUFF";
    /// Text key formats of the garage's item names (stage, wheel, window: one number; spoiler:
    /// the car's display id and the spoiler index).
    static constexpr const char* c_szStageNameFormat = "stage_{0:00}_name";
    static constexpr const char* c_szWheelNameFormat = "wheel_{0:00}_name";
    static constexpr const char* c_szWindowNameFormat = "window_{0:00}_name";
    static constexpr const char* c_szSpoilerNameFormat = "car_{0:00}_spoiler_{1:00}_name";

    /// The fixed integer that ends the text of every guard digest. Stored guards are checked
    /// against it, so it must never change.
    static constexpr int GUARD_FIXED_INT = 48271;

    // ---- Lock queries: true while the item is locked ----
    /// The guard check of the pair of key text `key`. Reading writes a missing value entry
    /// back as 0 into the engine's store (the store's rule); no guard entry is ever written.
    static bool IsLocked(const std::string& key);
    /// The item whose key text is the member's name; a number outside the list reads as
    /// locked, with a warning.
    static bool IsLocked(eItemKeys item);
    /// The upgrade stage's key: upgrade name + "_" + stage name ("Exhaust_Stage2").
    static bool IsLocked(eUpgrade upgrade, eUpgradeStage stage);
    /// Window tint `index` of the car: car name + "_window_" + index ("car_mizuchi_srz_window_0").
    static bool IsWindowLocked(eCarType car, int index);
    /// Body colour `index` of the car: car name + "_carcolor_" + index.
    static bool IsCarColorLocked(eCarType car, int index);
    /// Colour `colorIndex` of the wheel with 0-based index `wheelIndex` (not its item number):
    /// "wheel_" + wheelIndex + "_wheelcolor_" + colorIndex ("wheel_4_wheelcolor_3").
    static bool IsWheelColorLocked(int wheelIndex, int colorIndex);

    // ---- Unlocking: writes the guard entry, then the value entry ----
    static void UnlockItem(const std::string& key);
    static void UnlockItem(eItemKeys item);
    static void UnlockUpgrade(eUpgrade upgrade, eUpgradeStage stage);
    static void UnlockWindow(eCarType car, int index);
    static void UnlockCarColor(eCarType car, int index);
    static void UnlockWheelColor(int wheelIndex, int colorIndex);

    // ---- Locking: deletes the guard entry, then the value entry ----
    static void LockItem(const std::string& key);
    static void LockItem(eItemKeys item);
    static void LockUpgrade(eUpgrade upgrade, eUpgradeStage stage);
    static void LockWindow(eCarType car, int index);
    static void LockCarColor(eCarType car, int index);
    static void LockWheelColor(int wheelIndex, int colorIndex);

    // Every enumeration argument outside its named members (car_current included) and every
    // negative index names no item: queries read it as locked, changes do nothing, and both
    // log a warning.
};
