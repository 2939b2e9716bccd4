/*
 * Keeps a player's lasting state and derives from it the figures for the menus and the car. Most
 * setters write straight to PlayerPrefsExt, while the name copy and the upgrade progress also live
 * in the object and move to and from the store through LoadProfile and SaveProfile. Cash passes
 * through SetMoney and Money, which store and check an amount together with a digest of it.
 * Progress totals are recounted at each call from the catalogues, and the stat methods build on
 * each other up to ApplyCarUpgrades. Reset reads what must survive, wipes the store, reseeds it
 * and puts the survivors back.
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
#include "foundation/game/GameUtil.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "services/online/VxGameNetwork.h"
#include "services/plugins/VxPlugins.h"
#include "vehicle/driving/CarStats.h"
#include "vehicle/score/SCORE.h"

#include "engine/core/Log.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/text/Unicode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using engine::Log;

// Upper case because SetName stores names that way and IsValidPlayerName compares exactly. A
// default name missing from this list would count as one the player chose.
constexpr std::array<std::string_view, 6> kDefaultNames = {"PLAYER",  "JOUEUR",    "SPIELER",
                                                           "JUGADOR", "GIOCATORE", "JOGADORES"};
// Indexed by the integer value of eUpgradeCategory, so the order must match that enum. The texts
// are part of stored keys: renaming one orphans the counters already saved under it.
constexpr std::array<std::string_view, 3> kCategoryNames = {"Performance", "DriveTrain", "Handling"};
// Stage1 is left out, which gives 12 upgrades x 3 stages = 36, the value of MAX_UPGRADE_COUNT.
constexpr std::array<eUpgradeStage, 3> kCountedStages = {eUpgradeStage::Stage2, eUpgradeStage::Stage3,
                                                         eUpgradeStage::Stage4};
// Used for the summary text; Progress carries the same five inside its factor 6, so the two must
// change together.
constexpr int kAchievementsPerTrack = 5;

std::string LocalisedDefaultName() { return Language::Get(PlayerProfile::DEFAULT_NAME_TEXT_KEY); }

std::string CashGuard(int amount) {
    // The order of the parts and the plain decimal form are fixed by the guards already stored:
    // with any change here, Money would find a mismatch and reset existing cash to 0.
    return Encription::Md5Sum(CONST::CASH_SECRET_KEY() + std::to_string(amount) +
                              std::to_string(PlayerProfile::CASH_GUARD_FIXED_INT));
}

std::optional<std::string> UnlockAllCountKey(eUpgradeCategory category) {
    // Compared as a signed int, so a negative enum value is refused here before the cast to an
    // unsigned index below.
    const int index = static_cast<int>(category);
    if (index < 0 || index >= static_cast<int>(kCategoryNames.size())) {
        Log::Warning("PlayerProfile: upgrade category " + std::to_string(index) + " does not exist.");
        return std::nullopt;
    }
    // No separator comes before the category name: index 1 gives
    // "PROFILE_KEY_ALL_UNLOCK_COUNTDriveTrain".
    return std::string(PlayerProfile::PROFILE_KEY) + PlayerProfile::KEY_ALL_UNLOCK_COUNT +
           std::string(kCategoryNames[static_cast<std::size_t>(index)]);
}

// The stored text of a key, or none when neither the engine's store nor the mirror has it.
std::optional<std::string> StoredText(const std::string& key) {
    // Keeps an absent key apart from one that holds an empty text, because RestoreText deletes the
    // key in the first case and rewrites it in the second.
    if (!PlayerPrefsExt::HasKey(key)) return std::nullopt;
    return PlayerPrefsExt::GetString(key);
}

// Puts a key back to what StoredText returned for it. It writes to the store directly and not
// through WriteCashText, so a write failure set for testing does not also block the rollback.
bool RestoreText(const std::string& key, const std::optional<std::string>& text) {
    if (!text) {
        PlayerPrefsExt::DeleteKey(key);
        // Success of the deletion is judged by looking the key up again.
        return !PlayerPrefsExt::HasKey(key);
    }
    return PlayerPrefsExt::SetString(key, *text);
}

// OutOf("You unlocked ", 3, 20, " cars.") gives "You unlocked 3 out of 20 cars."; the caller
// supplies the space that starts the ending.
std::string OutOf(std::string_view lead, int count, int total, std::string_view ending) {
    return std::string(lead) + std::to_string(count) + " out of " + std::to_string(total) + std::string(ending);
}

} // namespace

PlayerProfile::PlayerProfile() = default;

// ---- Identity and flags ----

std::string PlayerProfile::Name() const {
    // The fallback is looked up at each call and is not written to the store.
    return PlayerPrefsExt::GetString(CONST::KEY_PROFILE_NAME, LocalisedDefaultName());
}

void PlayerProfile::SetName(std::string_view name) {
    m_PlayerName = engine::ToUpperInvariant(name);
    PlayerPrefsExt::SetString(CONST::KEY_PROFILE_NAME, m_PlayerName);
}

std::string PlayerProfile::GetDefaultPlayerName() {
    // Without a plugin registry the null service passed on simply leaves the localised default
    // name.
    const VxPlugin::VxPlugins* plugins = VxPlugin::VxPlugins::Instance();
    return GetDefaultPlayerName(plugins ? plugins->GameNetwork() : nullptr);
}

std::string PlayerProfile::GetDefaultPlayerName(const VxPlugin::VxGameNetwork* gameNetwork) {
    std::string candidate = LocalisedDefaultName();
    if (gameNetwork && gameNetwork->IsImplemented()) {
        const std::string alias = gameNetwork->GetPlayerAlias();
        Log::Info("Player Alias=" + alias);
        if (!alias.empty()) {
            const std::string valid = GameUtil::ValidateName(alias);
            Log::Info("Valid Player Alias=" + valid);
            // An alias of punctuation only cleans to nothing; a blank name is worse than the default.
            if (!valid.empty() && IsValidPlayerName(valid)) candidate = valid;
        }
    }
    return engine::ToUpperInvariant(candidate);
}

bool PlayerProfile::IsValidPlayerName(std::string_view name) {
    // Any text outside the list passes, even an empty one, which is why GetDefaultPlayerName tests
    // for emptiness separately.
    return std::find(kDefaultNames.begin(), kDefaultNames.end(), name) == kDefaultNames.end();
}

bool PlayerProfile::IsUpdatedName() const { return IsValidPlayerName(Name()); }

std::string PlayerProfile::Email() const { return PlayerPrefsExt::GetString(KEY_EMAIL); }
void PlayerProfile::SetEmail(const std::string& email) { PlayerPrefsExt::SetString(KEY_EMAIL, email); }
std::string PlayerProfile::FBemail() const { return PlayerPrefsExt::GetString(KEY_FBEMAIL); }
void PlayerProfile::SetFBemail(const std::string& id) { PlayerPrefsExt::SetString(KEY_FBEMAIL, id); }

// The age gate lives in the engine's store only: it is neither mirrored nor in the backup.
bool PlayerProfile::HasCheckedAge() const { return engine::PlayerPrefs::GetInt(KEY_HAS_CHECKED_AGE, 0) != 0; }
void PlayerProfile::SetHasCheckedAge(bool value) { engine::PlayerPrefs::SetInt(KEY_HAS_CHECKED_AGE, value ? 1 : 0); }
bool PlayerProfile::IsValidAge() const { return engine::PlayerPrefs::GetInt(KEY_IS_VALID_AGE, 0) != 0; }
void PlayerProfile::SetIsValidAge(bool value) { engine::PlayerPrefs::SetInt(KEY_IS_VALID_AGE, value ? 1 : 0); }

bool PlayerProfile::HasShownRewardAvailablePopup() {
    return PlayerPrefsExt::GetBool(KEY_HAS_SHOWN_REWARD_AVAILABLE_POPUP, false);
}
void PlayerProfile::SetHasShownRewardAvailablePopup(bool value) {
    PlayerPrefsExt::SetBool(KEY_HAS_SHOWN_REWARD_AVAILABLE_POPUP, value);
}

void PlayerProfile::SetHasCar(bool hasCar) { PlayerPrefsExt::SetInt(CONST::KEY_PLAYER_HAS_CAR, hasCar ? 1 : 0); }
bool PlayerProfile::GetHasCar() const { return PlayerPrefsExt::GetInt(CONST::KEY_PLAYER_HAS_CAR, 0) == 1; }

// ---- Cash ----

int PlayerProfile::Money() {
    // The guard is checked against the amount exactly as stored, before any clamping. A read can
    // therefore write to the store, which is why this method is not const.
    const std::string guard = PlayerPrefsExt::GetString(KEY_CASH_GUARD, "");
    const int amount = PlayerPrefsExt::GetInt(CONST::KEY_PLAYER_MONEY, 0);
    if (guard != CashGuard(amount)) {
        // Stores a guard that matches 0, so the next read passes without a warning. If this write
        // fails, SetMoney puts the mismatched pair back and the next read lands here again; the
        // caller gets 0 either way.
        SetMoney(0);
        Log::Warning("Cheat Money!!!!");
        return 0;
    }
    return std::clamp(amount, 0, CONST::MAX_CASH_LIMIT);
}

bool PlayerProfile::SetMoney(int value) {
    // Clamped before the guard is computed, so that guard and amount describe the same number: -50
    // is stored as 0 with the guard of 0.
    const int amount = std::clamp(value, 0, CONST::MAX_CASH_LIMIT);
    const std::string guardKey = KEY_CASH_GUARD;
    const std::string amountKey = CONST::KEY_PLAYER_MONEY;
    // Both old texts must be taken before the first write, or a failure halfway would leave
    // nothing to go back to.
    const std::optional<std::string> previousGuard = StoredText(guardKey);
    const std::optional<std::string> previousAmount = StoredText(amountKey);

    // The guard goes first, and && skips the amount when the guard was refused. The amount is
    // written as decimal text, which Money reads back with GetInt.
    if (WriteCashText(guardKey, CashGuard(amount)) && WriteCashText(amountKey, std::to_string(amount))) return true;

    // Half a pair would be a guard that wipes the cash at the next read: put both back.
    const bool guardRestored = RestoreText(guardKey, previousGuard);
    // Runs even when the guard could not be restored; joining the two calls with && would skip it
    // in that case.
    const bool amountRestored = RestoreText(amountKey, previousAmount);
    const bool restored = guardRestored && amountRestored;
    Log::Warning(restored ? "PlayerProfile: the cash could not be stored; the previous cash is kept."
                          : "PlayerProfile: the cash could not be stored, nor the previous cash restored.");
    // False means the new cash was not accepted, even when the old pair is back in place, so a
    // caller must not treat the payment or reward as done.
    return false;
}

bool PlayerProfile::WriteCashText(const std::string& key, const std::string& text) {
    // Asked before the store is touched, so a simulated failure leaves the key as it was.
    if (m_failWriteForTesting && m_failWriteForTesting(key)) return false;
    return PlayerPrefsExt::SetString(key, text);
}

std::int64_t PlayerProfile::ApplyCashBonus(std::int64_t amount) { return amount; }

void PlayerProfile::SetWriteFailureForTesting(std::function<bool(std::string_view key)> fails) {
    m_failWriteForTesting = std::move(fails);
}

// ---- Progress ----

int PlayerProfile::TotalUnlockedCar() const {
    int unlocked = 0;
    for (int i = 0; i < CAR_SPECS::GetProgressTotal(); ++i)
        if (!CAR_SPECS::IsCarLocked(i)) ++unlocked;
    // The starting car is free; a wiped store without it must not count below nothing.
    return std::max(0, unlocked - 1);
}

int PlayerProfile::TotalUnlockedTrack() const {
    int unlocked = 0;
    for (int i = 0; i < TRACKS::GetProgressTotal(); ++i)
        if (!TRACKS::IsTrackLocked(i)) ++unlocked;
    // The first track is free, so 4 unlocked tracks count as 3; with none unlocked the floor turns
    // -1 into 0.
    return std::max(0, unlocked - 1);
}

int PlayerProfile::TotalAchievement() const {
    int done = 0;
    // GetAchievementCount takes a track, so the career position is translated first; IsTrackLocked
    // above takes the position itself.
    for (int i = 0; i < TRACKS::GetProgressTotal(); ++i)
        done += ACHIEVEMENT::GetAchievementCount(TRACKS::GetTrackUnlockOrder(i));
    return done;
}

int PlayerProfile::GetTotalUpgradeCount() const {
    int unlocked = 0;
    for (int u = 0; u < UPGRADES::kUpgradeCount; ++u) {
        const auto upgrade = static_cast<eUpgrade>(u);
        // Depends on the upgrade's category and not on the stage, so one store read serves the
        // three stages. When true, all three count whatever UNLOCKING says.
        const bool byForce = HasUnlockedByForce(upgrade);
        for (const eUpgradeStage stage : kCountedStages)
            if (byForce || !UNLOCKING::IsLocked(upgrade, stage)) ++unlocked;
    }
    return unlocked;
}

int PlayerProfile::ProgressCount() const {
    return TotalUnlockedCar() + TotalUnlockedTrack() + TotalAchievement() + GetTotalUpgradeCount();
}

int PlayerProfile::Progress() const {
    const int count = ProgressCount();
    // The highest possible ProgressCount: (cars - 1) + (tracks - 1) + 5 x tracks + 36 upgrade
    // stages, which reduces to cars + 6 x tracks + 34. With 21 cars and 12 tracks that is 21 + 72
    // + 34 = 127. A change to any of the four totals must be carried over here, or 100 is reached
    // early or never.
    const int all = CAR_SPECS::GetProgressTotal() + 6 * TRACKS::GetProgressTotal() + 34;
    const float percent = static_cast<float>(count) / static_cast<float>(all) * 100.0f;
    // Rounds to the nearest whole: 63 of 127 is 49.6 and gives 50, while 126 of 127 is 99.2 and
    // gives 99. A count one short could round to 100 only with a total of about 200 or more, which
    // the check below covers.
    const int rounded = static_cast<int>(std::lround(percent));
    // A share just short of complete must never round up to a finished game.
    if (rounded == 100) return count == all ? 100 : 99;
    return rounded;
}

// The total leaves out the starting car, so it is added back: 20 + 1 == 21. The track check below
// does the same with 11 + 1 == 12.
bool PlayerProfile::AreAllCarsUnlocked() const { return TotalUnlockedCar() + 1 == CAR_SPECS::GetProgressTotal(); }
bool PlayerProfile::AreAllTracksUnlocked() const { return TotalUnlockedTrack() + 1 == TRACKS::GetProgressTotal(); }
bool PlayerProfile::AreAllUpgradesUnlocked() const { return GetTotalUpgradeCount() == MAX_UPGRADE_COUNT; }

std::int64_t PlayerProfile::CareerTotal() const { return SCORE::CareerTotal(); }
int PlayerProfile::EventWon() const { return SCORE::EventWon(); }

std::vector<PlayerProfile::WidgetLine> PlayerProfile::UpdateWidget() {
    // With 12 tracks the summary counts achievements out of 5 x 12 = 60 and tracks out of 11,
    // since the first track is not counted.
    const int tracks = TRACKS::GetProgressTotal();
    return {
        {"Game Progress", "You completed " + std::to_string(Progress()) + "% of the game progress."},
        {"Events Won", "You've won " + std::to_string(EventWon()) + " events."},
        {"Achievements Completed",
         OutOf("You unlocked ", TotalAchievement(), kAchievementsPerTrack * tracks, " achievements.")},
        {"Tracks Unlocked", OutOf("You unlocked ", TotalUnlockedTrack(), tracks - 1, " tracks.")},
        // Every car but the free starting one can be unlocked: 20 of the 21.
        {"Cars Unlocked", OutOf("You unlocked ", TotalUnlockedCar(), CAR_SPECS::GetProgressTotal() - 1, " cars.")},
        {"Upgrades Unlocked", OutOf("You unlocked ", GetTotalUpgradeCount(), MAX_UPGRADE_COUNT, " upgrades.")},
    };
}

std::vector<PlayerProfile::WidgetLine> PlayerProfile::InitWidget() {
    // The flag lives in the object and not in the store, and Reset leaves it set. A new profile
    // object gives the lines once more; later refreshes go through UpdateWidget.
    if (m_widgetInitialized) return {};
    m_widgetInitialized = true;
    return UpdateWidget();
}

// ---- Current selection ----

void PlayerProfile::SetCurrentCarIndex(int index) { CAR_SPECS::SetCurrentCarIndex(index); }
eCarType PlayerProfile::GetCurrentCar() const { return CAR_SPECS::GetCurrentCar(); }
void PlayerProfile::SetCurrentTrackIndex(int index) { TRACKS::SetCurrentTrackIndex(index); }
eTrack PlayerProfile::GetCurrentTrack() const { return TRACKS::GetCurrentTrack(); }

CarCostume PlayerProfile::GetCarCostume(int carIndex) const {
    return CAR_CUSTOMIZATION::GetCarCostume(CAR_SPECS::GetCarUnlockOrder(carIndex));
}

CarCostume PlayerProfile::GetCarConfig(eCarType car) const { return CAR_CUSTOMIZATION::GetCarCostume(car); }

// ---- Upgrades ----

void PlayerProfile::SetUpgradeStagePurchased(eCarType car, eUpgrade upgrade, eUpgradeStage stage) {
    // This method neither asks IsUpgradeStagePurchasable nor takes any cash; both are up to the
    // caller.
    m_Upgrades.GetUpgradeProgress(car).SetUpgradeStagePurchased(upgrade, stage);
}

bool PlayerProfile::IsUpgradeStagePurchased(eCarType car, eUpgrade upgrade, eUpgradeStage stage) const {
    return m_Upgrades.GetUpgradeProgress(car).IsUpgradeStagePurchased(upgrade, stage);
}

bool PlayerProfile::IsUpgradeStagePurchasable(eCarType car, eUpgrade upgrade, eUpgradeStage stage) const {
    if (stage == eUpgradeStage::Stage1) return true;
    // Relies on the stages having consecutive enum values: for Stage3 it asks whether Stage2 is
    // bought.
    return IsUpgradeStagePurchased(car, upgrade, static_cast<eUpgradeStage>(static_cast<int>(stage) - 1));
}

void PlayerProfile::SetUpgradeAllUnlocked(eCarType car, eUpgrade upgrade, bool isAllUnlocked) {
    m_Upgrades.GetUpgradeProgress(car).SetUpgradeAllUnlocked(upgrade, isAllUnlocked);
}

bool PlayerProfile::IsUpgradeAllUnlocked(eCarType car, eUpgrade upgrade) const {
    return m_Upgrades.GetUpgradeProgress(car).IsUpgradeAllUnlocked(upgrade);
}

void PlayerProfile::SetUnlockAllCount(eUpgradeCategory category, int value) {
    if (const std::optional<std::string> key = UnlockAllCountKey(category)) PlayerPrefsExt::SetInt(*key, value);
}

int PlayerProfile::GetUnlockAllCount(eUpgradeCategory category) const {
    const std::optional<std::string> key = UnlockAllCountKey(category);
    return key ? PlayerPrefsExt::GetInt(*key, 0) : 0;
}

bool PlayerProfile::HasUnlockedByForce(eUpgrade upgrade) const {
    // An exact match: a count of 62 or 64 does not unlock by force.
    return GetUnlockAllCount(UPGRADES::GetUpgradeCategory(upgrade)) == UNLOCKED_BY_FORCE_COUNT;
}

// ---- Car stats ----

float PlayerProfile::GetCarMaxValue(eCarType car, eUpgradeType type) const {
    return CAR_SPECS::GetCarMaxStats(car).GetStat(type);
}

float PlayerProfile::GetCarBaseValue(eCarType car, eUpgradeType type) const {
    // With a maximum of 0.8 and an upgrade ceiling of 0.25, the stock value is 0.8 x 0.75 = 0.6.
    return GetCarMaxValue(car, type) * (1.0f - UPGRADES::GetCarUpgradeMaxValue(car, type));
}

float PlayerProfile::GetCarUpgradeAdd(eCarType car, eUpgradeType type) const {
    return m_Upgrades.GetCarUpgradeAdd(car, type);
}

float PlayerProfile::GetUpgradeTypeSettingOffset(eCarType car, eUpgradeType type) const {
    // Maps the slider from 0..1 to -1..1 before scaling: 0.5 gives no shift, 1 adds the full
    // amount to top speed and takes it from acceleration, 0 does the opposite. The sum of the two
    // stats stays the same until GetCarCurrentValue clamps them.
    const float shift = (2.0f * CAR_SPECS::GetAcceleration(car) - 1.0f) * UPGRADES::SLIDER_ACCEL_TS_VALUE;
    switch (type) {
    case eUpgradeType::TopSpeed: return shift;
    case eUpgradeType::Acceleration: return -shift;
    default: return 0.0f;
    }
}

float PlayerProfile::GetCarCurrentValue(eCarType car, eUpgradeType type) const {
    const float value =
        GetCarBaseValue(car, type) + GetCarUpgradeAdd(car, type) + GetUpgradeTypeSettingOffset(car, type);
    // A stat at its maximum plus a slider shift is a legal setting, not broken data: it is
    // held at a full bar here so that initCarStats reports only real faults (a NaN still is).
    return std::isnan(value) ? value : std::clamp(value, 0.0f, 1.0f);
}

float PlayerProfile::GetPreviewUpgradeStage(eCarType car, eUpgrade upgrade, eUpgradeStage stage) const {
    // With a ratio of 0.5, a ceiling of 0.25 and a maximum of 0.8 the preview is 0.1. It ignores
    // the slider and the clamp, so near a full bar GetCarCurrentValue can rise by less than this.
    const eUpgradeType type = UPGRADES::GetUpgradeType(upgrade);
    return UPGRADES::GetUpgradeValueRatio(upgrade, stage) * UPGRADES::GetCarUpgradeMaxValue(car, type) *
           GetCarMaxValue(car, type);
}

void PlayerProfile::ApplyCarUpgrades(eCarType car) {
    CAR_SPECS::initCarProperty();
    // The arguments are four floats told apart by position alone: acceleration, top speed,
    // handling, braking. A swapped pair would still compile.
    CarStats stats(GetCarCurrentValue(car, eUpgradeType::Acceleration), GetCarCurrentValue(car, eUpgradeType::TopSpeed),
                   GetCarCurrentValue(car, eUpgradeType::Handling), GetCarCurrentValue(car, eUpgradeType::Braking));
    CAR_SPECS::initCarStats(stats);
}

// ---- Life cycle ----

void PlayerProfile::SetFreshAccount() {
    SetName(GetDefaultPlayerName());
    SetMoney(CHEATS::CHEATMONEY ? CHEAT_MONEY : BASE_MONEY);
}

void PlayerProfile::Reset() {
    // These four values must be read before DeleteAll. The name falls back to the copy in memory
    // when the store has none, and the scenes are read from the engine's store because they are
    // written back there.
    const int runCount = PlayerPrefsExt::GetInt(CONST::KEY_APP_RUN_COUNT, 0);
    const std::string name = PlayerPrefsExt::GetString(CONST::KEY_PROFILE_NAME, m_PlayerName);
    const std::string previousScene = engine::PlayerPrefs::GetString(CONST::KEY_PREV_SCENE, CONST::MAIN_MENU);
    const std::string currentScene = engine::PlayerPrefs::GetString(CONST::KEY_CURRENT_SCENE, CONST::MAIN_MENU);

    PlayerPrefsExt::DeleteAll();
    PlayerPrefsExt::Save();

    UNLOCKING::SetFreshProfile();
    CAR_CUSTOMIZATION::SetFreshProfile();
    // Memory is cleared before it is saved; otherwise the old purchases would go straight back
    // into the wiped store.
    m_Upgrades.Reset();
    m_Upgrades.SaveValuesToPlayerPrefsExt(Upgrades::c_noForcedValue);
    TRACKS::SetCurrentTrackIndex(0);
    CAR_SPECS::SetCurrentCarIndex(0);
    SetHasCar(false);
    SetFreshAccount();

    PlayerPrefsExt::SetInt(CONST::KEY_APP_RUN_COUNT, runCount);
    // Must come after SetFreshAccount, which has just put the default name in both places. Written
    // without SetName, so the name returns exactly as it was read, with no new upper-casing.
    m_PlayerName = name;
    PlayerPrefsExt::SetString(CONST::KEY_PROFILE_NAME, name);
    engine::PlayerPrefs::SetString(CONST::KEY_PREV_SCENE, previousScene);
    engine::PlayerPrefs::SetString(CONST::KEY_CURRENT_SCENE, currentScene);
}

void PlayerProfile::LoadProfile() {
    m_PlayerName = PlayerPrefsExt::GetString(CONST::KEY_PROFILE_NAME, LocalisedDefaultName());
    m_Upgrades.LoadValuesFromPlayerPrefsExt();
}

// Call LoadProfile first on a new object: it starts with an empty name and nothing bought, and
// saving that would overwrite the stored name and upgrades.
void PlayerProfile::SaveProfile() {
    PlayerPrefsExt::SetString(CONST::KEY_PROFILE_NAME, m_PlayerName);
    m_Upgrades.SaveValuesToPlayerPrefsExt(Upgrades::c_noForcedValue);
}

// ---- Remote data ----

PlayerProfile::MMSerializedData PlayerProfile::GetMMSerializedData() const {
    // Read once, so the index sent and the costume sent belong to the same car.
    const int carIndex = CAR_SPECS::GetCurrentCarIndex();
    const CarCostume costume = GetCarCostume(carIndex);
    return {
        {"name", Name()},
        {"car_index", std::to_string(carIndex)},
        {"car_body_kit", std::to_string(costume.bodyKit)},
        {"car_body_color", std::to_string(costume.bodyColor)},
        {"car_wheel", std::to_string(costume.wheel)},
        {"car_wheel_color", std::to_string(costume.wheelColor)},
        {"car_window_tint", std::to_string(costume.windowColor)},
        {"car_spoiler", std::to_string(costume.spoiler)},
    };
}
