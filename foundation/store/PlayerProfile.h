#pragma once
// The player's persistent identity and wallet: name, cash with its integrity guard, e-mail
// addresses, age-gate flags, the per-category unlock-all counters, the upgrade progress of
// every car, the progress figures the menus show and the car's current stat values. Nearly
// everything lives in the game's store (PlayerPrefsExt); the object keeps only the name as
// last loaded or set, the upgrade progress and the progress-summary flag. GameManager owns
// the single profile (m_PlayerProfile); start-up creates it. Main thread only.
//
// Store entries (game store unless marked):
//   "KEY_PROFILE_NAME"                  text  the name, upper case; default the localised
//                                             "default_player_name"
//   "KEY_PLAYER_MONEY"                  int   cash, 0 .. CONST::MAX_CASH_LIMIT
//   "HK_PTS_STUFF"                      text  cash guard: lower-case hex MD5 of
//                                             CONST::CASH_SECRET_KEY(), the amount in decimal and
//                                             CASH_GUARD_FIXED_INT in decimal, joined
//   "PLAYER_EMAIL", "PLAYER_FBEMAIL"    text  the score server's e-mail and social-network id
//   "PLAYER_HAS_CAR"                    int   1: has a car
//   "HAS_SHOWN_REWARD_AVAILABLE_POPUP"  bool  the daily-reward-available popup was shown
//   "PROFILE_KEY_ALL_UNLOCK_COUNT" + category name ("Performance", "DriveTrain", "Handling")
//                                       int   unlock-all offers bought for the category
//   "HAS_CHECKED_AGE", "IS_VALID_AGE"   int   engine's store only: the age gate was answered,
//                                             passed
// Cash and guard are written as a pair; a stored amount whose guard does not match (edited
// data, a missing guard) reads as 0, is rewritten as 0 and logs "Cheat Money!!!!".
//
// Cars are eCarType values, car indices unlock-order positions 0..20 (CAR_SPECS), stats
// eUpgradeType values; stat values are fractions of a full bar (0..1).

#include "content/progress/Upgrades.h"
#include "content/cars/eCarType.h"
#include "content/tracks/eTrack.h"
#include "content/progress/eUpgrade.h"
#include "content/progress/eUpgradeCategory.h"
#include "content/progress/eUpgradeStage.h"
#include "content/progress/eUpgradeType.h"
#include "vehicle/driving/CarCostume.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VxPlugin {
class VxGameNetwork;
}

class PlayerProfile final {
public:
    /// Cash of a fresh account, and of a fresh account with the developer cash switch on.
    static constexpr int BASE_MONEY = 5000;
    static constexpr int CHEAT_MONEY = 1000000;
    /// Prefix of the unlock-all counters.
    static constexpr const char* PROFILE_KEY = "PROFILE_KEY_";
    static constexpr const char* KEY_ALL_UNLOCK_COUNT = "ALL_UNLOCK_COUNT";
    static constexpr const char* KEY_CASH_GUARD = "HK_PTS_STUFF";
    static constexpr const char* KEY_EMAIL = "PLAYER_EMAIL";
    static constexpr const char* KEY_FBEMAIL = "PLAYER_FBEMAIL";
    static constexpr const char* KEY_HAS_SHOWN_REWARD_AVAILABLE_POPUP = "HAS_SHOWN_REWARD_AVAILABLE_POPUP";
    static constexpr const char* KEY_HAS_CHECKED_AGE = "HAS_CHECKED_AGE";
    static constexpr const char* KEY_IS_VALID_AGE = "IS_VALID_AGE";
    /// Text key of the localised default name.
    static constexpr const char* DEFAULT_NAME_TEXT_KEY = "default_player_name";
    /// The fixed integer that ends the text of the cash guard. Stored guards are checked
    /// against it, so it must never change.
    static constexpr int CASH_GUARD_FIXED_INT = 80471;
    /// The unlock-all count of a category at which every stage of its upgrades counts as unlocked.
    static constexpr int UNLOCKED_BY_FORCE_COUNT = 63;
    /// The most upgrade stages that can be unlocked (12 upgrades x stages 2..4).
    static constexpr int MAX_UPGRADE_COUNT = 36;

    /// One title and its text of the progress summary.
    struct WidgetLine {
        std::string title;
        std::string text;
    };
    /// The remote-player record: text keys and values in insertion order.
    using MMSerializedData = std::vector<std::pair<std::string, std::string>>;

    /// Nothing bought for any car, an empty name.
    PlayerProfile();

    // ---- Identity and flags ----
    /// The store's name (default the localised "default_player_name"); m_PlayerName is not read.
    std::string Name() const;
    /// Stores the name in upper case and keeps it as m_PlayerName.
    void SetName(std::string_view name);
    /// The localised default name, or the registry's game-network alias when that service is
    /// implemented and the alias, cleaned by GameUtil::ValidateName, is neither empty nor one
    /// of the default names; in upper case. Logs "Player Alias=" and "Valid Player Alias=".
    static std::string GetDefaultPlayerName();
    /// The same with the alias of this game-network service (none: no alias).
    static std::string GetDefaultPlayerName(const VxPlugin::VxGameNetwork* gameNetwork);
    /// False when the name is exactly (case-sensitively) one of "PLAYER", "JOUEUR", "SPIELER",
    /// "JUGADOR", "GIOCATORE", "JOGADORES"; true otherwise.
    static bool IsValidPlayerName(std::string_view name);
    /// IsValidPlayerName(Name()): the player chose a name of their own.
    bool IsUpdatedName() const;
    std::string Email() const;
    void SetEmail(const std::string& email);
    std::string FBemail() const;
    void SetFBemail(const std::string& id);
    /// The engine store's "HAS_CHECKED_AGE" / "IS_VALID_AGE": non-zero reads true; writes 1 or 0.
    bool HasCheckedAge() const;
    void SetHasCheckedAge(bool value);
    bool IsValidAge() const;
    void SetIsValidAge(bool value);
    static bool HasShownRewardAvailablePopup();
    static void SetHasShownRewardAvailablePopup(bool value);
    /// The has-car flag; true exactly when the store holds 1.
    void SetHasCar(bool hasCar);
    bool GetHasCar() const;

    // ---- Cash ----
    /// The stored cash, 0..CONST::MAX_CASH_LIMIT, after the guard check (a mismatch resets
    /// the cash to 0 with the warning "Cheat Money!!!!" and reads 0).
    int Money();
    /// Clamps to 0..CONST::MAX_CASH_LIMIT and stores guard and amount as a pair. True when
    /// both were stored; otherwise the previous pair is put back (warning) and false.
    bool SetMoney(int value);
    /// The amount unchanged (the hook for cash bonuses).
    static std::int64_t ApplyCashBonus(std::int64_t amount);

    // ---- Progress ----
    /// Unlocked cars of the 21, the free starting car not counted (0..20).
    int TotalUnlockedCar() const;
    /// Unlocked tracks of career positions 0..11, the first not counted (0..11).
    int TotalUnlockedTrack() const;
    /// Done achievements of career positions 0..11 (0..60).
    int TotalAchievement() const;
    /// Upgrade stages 2..4 of the 12 upgrades that are unlocked or unlocked by force (0..36).
    int GetTotalUpgradeCount() const;
    /// The sum of the four totals (0..127).
    int ProgressCount() const;
    /// The percentage of the game completed, 0..100; 100 only when everything is done.
    int Progress() const;
    bool AreAllCarsUnlocked() const;
    bool AreAllTracksUnlocked() const;
    bool AreAllUpgradesUnlocked() const;
    /// The race records' career total and events won (SCORE).
    std::int64_t CareerTotal() const;
    int EventWon() const;
    /// The six titles and texts of the progress summary, composed now.
    std::vector<WidgetLine> UpdateWidget();
    /// UpdateWidget the first time on this profile; empty afterwards.
    std::vector<WidgetLine> InitWidget();

    // ---- Current selection (forwarded to the catalogues) ----
    void SetCurrentCarIndex(int index);
    eCarType GetCurrentCar() const;
    void SetCurrentTrackIndex(int index);
    eTrack GetCurrentTrack() const;
    /// The saved costume of the car at unlock-order position carIndex.
    CarCostume GetCarCostume(int carIndex) const;
    /// The saved costume of the car.
    CarCostume GetCarConfig(eCarType car) const;

    // ---- Upgrades (kept in m_Upgrades until SaveProfile) ----
    void SetUpgradeStagePurchased(eCarType car, eUpgrade upgrade, eUpgradeStage stage);
    bool IsUpgradeStagePurchased(eCarType car, eUpgrade upgrade, eUpgradeStage stage) const;
    /// True for Stage1; otherwise whether the previous stage is bought.
    bool IsUpgradeStagePurchasable(eCarType car, eUpgrade upgrade, eUpgradeStage stage) const;
    void SetUpgradeAllUnlocked(eCarType car, eUpgrade upgrade, bool isAllUnlocked);
    bool IsUpgradeAllUnlocked(eCarType car, eUpgrade upgrade) const;
    /// The unlock-all count of a category (stored at once); a category outside the three
    /// reads 0 and is not written, with a warning.
    void SetUnlockAllCount(eUpgradeCategory category, int value);
    int GetUnlockAllCount(eUpgradeCategory category) const;
    /// The unlock-all count of the upgrade's category is UNLOCKED_BY_FORCE_COUNT.
    bool HasUnlockedByForce(eUpgrade upgrade) const;

    // ---- Car stats ----
    /// The catalogue maximum of the stat.
    float GetCarMaxValue(eCarType car, eUpgradeType type) const;
    /// The stock value: maximum x (1 - the car's upgrade ceiling of the stat).
    float GetCarBaseValue(eCarType car, eUpgradeType type) const;
    /// The gain of the bought stages.
    float GetCarUpgradeAdd(eCarType car, eUpgradeType type) const;
    /// The acceleration slider s shifts (2s - 1) x UPGRADES::SLIDER_ACCEL_TS_VALUE from
    /// acceleration to top speed; 0 for handling and braking.
    float GetUpgradeTypeSettingOffset(eCarType car, eUpgradeType type) const;
    /// Base + upgrade gain + slider offset, clamped to 0..1 (a slider can push a fully
    /// upgraded stat past 1).
    float GetCarCurrentValue(eCarType car, eUpgradeType type) const;
    /// The gain one stage would add: its share of the stat's points x ceiling x maximum.
    float GetPreviewUpgradeStage(eCarType car, eUpgrade upgrade, eUpgradeStage stage) const;
    /// Sets CONST's race constants from the car's four current values (CAR_SPECS::initCarProperty,
    /// then initCarStats). The player's car calls it when it starts.
    void ApplyCarUpgrades(eCarType car);

    // ---- Life cycle ----
    /// The default name (GetDefaultPlayerName) and BASE_MONEY, or CHEAT_MONEY with CHEATS::CHEATMONEY.
    void SetFreshAccount();
    /// Wipes the store (and saves it, so the backup holds only its marker), reseeds the fresh
    /// unlocks, costumes, upgrades, selection and account, and keeps the run count, the name
    /// and the engine store's scene history.
    void Reset();
    /// m_PlayerName from the store and the upgrade progress from the store.
    void LoadProfile();
    /// m_PlayerName and the upgrade progress into the store (not saved to disk).
    void SaveProfile();

    // ---- Remote data ----
    /// "name", "car_index" (current car index) and that car's costume: "car_body_kit",
    /// "car_body_color", "car_wheel", "car_wheel_color", "car_window_tint", "car_spoiler".
    MMSerializedData GetMMSerializedData() const;

    /// Writes of the cash pair to a key for which this answers true fail as a refused store
    /// write does, storing nothing (tests). An empty function: no failures.
    void SetWriteFailureForTesting(std::function<bool(std::string_view key)> fails);

    /// The upgrade progress of every car.
    Upgrades m_Upgrades;
    /// The name as last loaded, set or restored.
    std::string m_PlayerName;

private:
    bool WriteCashText(const std::string& key, const std::string& text);

    bool m_widgetInitialized = false;
    std::function<bool(std::string_view key)> m_failWriteForTesting;
};
