#pragma once
// Lock state of everything the player can own, kept in the game's store (PlayerPrefsExt),
// and the tables of the cash economy: prices, the upgrades that career medals grant, the
// analytics event names per car and track, the achievement descriptions and the game-network
// ids per career track. Locks belong to the profile as a whole: an upgrade stage unlocked
// once is unlocked for every car.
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
// The tables are empty until Initialize fills them, once at start-up; the car park has no
// price, id or event name. Nothing here saves the store to disk; it is saved on its own
// schedule. Main thread only.

#include "content/cars/eCarType.h"
#include "content/progress/eItemKeys.h"
#include "content/tracks/eTrack.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeStage.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

    // ---- Profile-wide operations ----
    /// Unlocks what every new profile owns: the first car with its default wheel, Track01 and
    /// the car park (Track13), tint 0 and body colour 0 of every car, colour 0 of every wheel,
    /// the default spoiler of every car and Stage1 of every upgrade.
    static void SetFreshProfile();
    /// Unlocks every item of the list (None and MAX_COUNT are none) and Stage1..Stage4 of
    /// every upgrade; tints and colours stay as they are. Developer switch only.
    static void UnlockAll();
    /// Locks every item of the list, Stage1..Stage4 of every upgrade, every wheel colour of
    /// every wheel, and every tint and selectable body colour of every car.
    static void LockAll();
    /// LockAll, then SetFreshProfile.
    static void Reset();

    // ---- Garage names: upper-cased texts of the current language ----
    /// The text of "stage_{0:00}_name" with index + 1.
    static std::string GetStageName(int index);
    /// The text of "wheel_{0:00}_name" with index + 1.
    static std::string GetWheelName(int index);
    /// The text of "window_{0:00}_name" with index + 1.
    static std::string GetWindowName(int index);
    /// The text of "car_{0:00}_spoiler_{1:00}_name" with the car's display id and index + 1;
    /// the key is logged (info) first.
    static std::string GetSpoilerName(eCarType car, int index);

    // ---- Cash economy ----
    /// Unlocking every upgrade of one category for one car.
    static constexpr int UNLOCK_ALL_PRICE = 5000;
    /// One body colour, one wheel colour, one window tint.
    static constexpr int BODYCOLOR_PRICE = 750;
    static constexpr int WHEELCOLOR_PRICE = 350;
    static constexpr int WINDOWCOLOR_PRICE = 550;
    /// Descriptions of the five achievements of every track, by achievement index; "{0}" is
    /// the track's target.
    static constexpr std::array<std::string_view, 5> TRACK_ACHIEVEMENT_DESC = {
        "Stay on the track", "Keep it pristine", "Finish in {0} mins", "Drift for {0} secs",
        "Execute a combo of {0} Pts"};

    /// Four prices per car: element 0 the car (body kit 0), 1..3 its body-kit stages.
    using StagePrices = std::array<int, 4>;
    /// Four prices per car: spoiler 0 (default) to 3.
    using SpoilerPrices = std::array<int, 4>;
    /// The upgrades one track's medals grant: element 0 for gold, 1 silver, 2 bronze.
    using MedalUpgrades = std::array<eUpgrade, 3>;
    /// Five game-network achievement ids of a track, by achievement index.
    using AchievementIds = std::array<std::string, 5>;

    /// Fills every table below. Start-up calls it once, after the track catalogue and the
    /// texts are ready (the track event names use the English track names); a later call
    /// builds the same tables again.
    static void Initialize();

    // The tables, read-only; empty before Initialize.
    /// 21 entries, one per car.
    static const std::map<eCarType, StagePrices>& STAGE_PRICE();
    static const std::map<eCarType, SpoilerPrices>& SPOILER_PRICE();
    /// 42 entries, Wheel01..Wheel42.
    static const std::map<eItemKeys, int>& WHEEL_PRICE();
    /// 12 entries, one per career track.
    static const std::map<eTrack, int>& TRACK_PRICE();
    /// Game-network leaderboard id per career track.
    static const std::map<eTrack, std::string>& GC_KEYS();
    static const std::map<eTrack, AchievementIds>& GC_ACHIEVEMENTS();
    /// 12 entries, by career position of the track.
    static const std::vector<MedalUpgrades>& UPGRADE_UNLOCK();
    /// Event name of the garage's purchase and upgrade events of a car ("VehicleStats_wada").
    static const std::map<eCarType, std::string>& CAR_ANALYTICS_KEY();
    /// Event name of the race results' medal event: "TrackStats_" + two-digit career
    /// position + 1 + "_" + the English track name ("TrackStats_01_Japan 3").
    static const std::map<eTrack, std::string>& TRACK_ANALYTICS_KEY();

    // Single entries; one missing from its table (the car park, car_current, an index
    // outside 0..3 or 0..4, no Initialize yet) gives 0 or "", with a warning.
    /// STAGE_PRICE element `index` (0 the car).
    static int GetStagePrice(eCarType car, int index);
    static int GetSpoilerPrice(eCarType car, int index);
    static int GetWheelPrice(eItemKeys wheel);
    static int GetTrackPrice(eTrack track);
    static std::string GetLeaderboardId(eTrack track);
    static std::string GetAchievementId(eTrack track, int index);
    static std::string GetCarAnalyticsKey(eCarType car);
    static std::string GetTrackAnalyticsKey(eTrack track);

    /// Empties the tables, as before Initialize (tests).
    static void ResetForTesting();
};
