/*
 * Composes one key text per item, upgrade stage, window tint, body colour or wheel colour, and
 * reads, writes or deletes the pair of store entries kept under it. The typed methods call a key
 * builder, then pass its optional result through IsLockedKey, UnlockKey or LockKey to the three
 * methods that take a text key; those alone touch the store. An argument that names no item
 * becomes nullopt after one warning, so a query answers locked and a change does nothing. Queries
 * and changes share the same builders because an item unlocked under one text can only be found
 * again under exactly that text.
 */
#include "content/UNLOCKING.h"

#include "foundation/CONST.h"
#include "foundation/Encription.h"
#include "foundation/PlayerPrefsExt.h"

#include "engine/core/Log.h"

#include <optional>
#include <string_view>

namespace {

// Takes the value as a parameter so that UnlockItem can digest the value it is about to write and
// IsLocked the value it has just read.
std::string GuardDigest(int value) {
    return Encription::Md5Sum(CONST::UNLOCK_SECRET_KEY() + std::to_string(value) +
                              std::to_string(UNLOCKING::GUARD_FIXED_INT));
}

std::string ValueKey(const std::string& key) { return std::string(UNLOCKING::LOCK_PRE_STRING) + key; }
std::string GuardKey(const std::string& key) { return std::string(UNLOCKING::LOCK_HASH_PRE_STRING) + key; }

// The composed keys; nullopt (after a warning naming the operation) when an argument names
// no item.
std::optional<std::string> NoItem(std::string_view operation, const std::string& arguments) {
    engine::Log::Warning("UNLOCKING." + std::string(operation) + ": no such item (" + arguments +
                         "); it counts as locked and is left unchanged.");
    // Returning nullopt from here lets a key builder log and give up in a single return statement.
    return std::nullopt;
}

std::optional<std::string> ItemKey(std::string_view operation, eItemKeys item) {
    const std::string_view name = ItemKeyName(item);
    if (name.empty()) return NoItem(operation, "item " + std::to_string(static_cast<std::int64_t>(item)));
    return std::string(name);
}

std::optional<std::string> UpgradeKey(std::string_view operation, eUpgrade upgrade, eUpgradeStage stage) {
    const std::string_view upgradeName = UpgradeName(upgrade);
    const std::string_view stageName = UpgradeStageName(stage);
    // Both names are required: with one missing, the text would be something like "_Stage2", which
    // belongs to no stage.
    if (upgradeName.empty() || stageName.empty())
        return NoItem(operation, "upgrade " + std::to_string(static_cast<int>(upgrade)) + ", stage " +
                                     std::to_string(static_cast<int>(stage)));
    return std::string(upgradeName) + "_" + std::string(stageName);
}

std::optional<std::string> CarKey(std::string_view operation, eCarType car, std::string_view infix, int index) {
    const std::string_view carName = CarTypeName(car);
    // There is no upper limit here. An index past the car's last tint or colour still composes a
    // key, and without stored entries it reads as locked with no warning.
    if (carName.empty() || index < 0)
        return NoItem(operation, "car " + std::to_string(static_cast<int>(car)) + ", index " + std::to_string(index));
    return std::string(carName) + std::string(infix) + std::to_string(index);
}

std::optional<std::string> WheelColorKey(std::string_view operation, int wheelIndex, int colorIndex) {
    if (wheelIndex < 0 || colorIndex < 0)
        return NoItem(operation, "wheel " + std::to_string(wheelIndex) + ", colour " + std::to_string(colorIndex));
    // The text between the two numbers keeps pairs apart: wheel 1 with colour 12 and wheel 11 with
    // colour 2 would both run together as 112 without it.
    return "wheel_" + std::to_string(wheelIndex) + "_wheelcolor_" + std::to_string(colorIndex);
}

// The empty case is tested first, because an empty optional must not be dereferenced.
bool IsLockedKey(const std::optional<std::string>& key) { return !key || UNLOCKING::IsLocked(*key); }
void UnlockKey(const std::optional<std::string>& key) {
    if (key) UNLOCKING::UnlockItem(*key);
}
void LockKey(const std::optional<std::string>& key) {
    if (key) UNLOCKING::LockItem(*key);
}

// These infixes keep tint 0 and body colour 0 of one car under different keys. They are part of
// stored keys, so changing them would lose existing unlocks.
constexpr std::string_view kWindow = "_window_";
constexpr std::string_view kCarColor = "_carcolor_";

} // namespace

// The value is compared first, so the digest is computed only when the value already matches.
bool UNLOCKING::IsLocked(const std::string& key) {
    const std::string guard = PlayerPrefsExt::GetString(GuardKey(key), "");
    const int value = PlayerPrefsExt::GetInt(ValueKey(key), 0);
    // Ordinal comparison: a guard that differs only in letter case is a tampered guard.
    return value != CONST::UNLOCK_VALUE || guard != GuardDigest(value);
}

// The operation name passed along is used for the warning text and is no part of the key.
bool UNLOCKING::IsLocked(eItemKeys item) { return IsLockedKey(ItemKey("IsLocked", item)); }

bool UNLOCKING::IsLocked(eUpgrade upgrade, eUpgradeStage stage) {
    return IsLockedKey(UpgradeKey("IsLocked", upgrade, stage));
}

bool UNLOCKING::IsWindowLocked(eCarType car, int index) {
    return IsLockedKey(CarKey("IsWindowLocked", car, kWindow, index));
}

bool UNLOCKING::IsCarColorLocked(eCarType car, int index) {
    return IsLockedKey(CarKey("IsCarColorLocked", car, kCarColor, index));
}

bool UNLOCKING::IsWheelColorLocked(int wheelIndex, int colorIndex) {
    return IsLockedKey(WheelColorKey("IsWheelColorLocked", wheelIndex, colorIndex));
}

void UNLOCKING::UnlockItem(const std::string& key) {
    // The guard first: if the store refuses it, no value entry is written without its guard.
    if (!PlayerPrefsExt::SetString(GuardKey(key), GuardDigest(CONST::UNLOCK_VALUE))) return;
    PlayerPrefsExt::SetInt(ValueKey(key), CONST::UNLOCK_VALUE);
}

void UNLOCKING::UnlockItem(eItemKeys item) { UnlockKey(ItemKey("UnlockItem", item)); }

// For example, Exhaust with Stage2 composes "Exhaust_Stage2" and writes
// "Qvt_UNLOCK_STUFFExhaust_Stage2", then "UNCLOK_Exhaust_Stage2".
void UNLOCKING::UnlockUpgrade(eUpgrade upgrade, eUpgradeStage stage) {
    UnlockKey(UpgradeKey("UnlockUpgrade", upgrade, stage));
}

void UNLOCKING::UnlockWindow(eCarType car, int index) { UnlockKey(CarKey("UnlockWindow", car, kWindow, index)); }

void UNLOCKING::UnlockCarColor(eCarType car, int index) {
    UnlockKey(CarKey("UnlockCarColor", car, kCarColor, index));
}

void UNLOCKING::UnlockWheelColor(int wheelIndex, int colorIndex) {
    UnlockKey(WheelColorKey("UnlockWheelColor", wheelIndex, colorIndex));
}

void UNLOCKING::LockItem(const std::string& key) {
    // With the guard gone first, stopping between the two deletions leaves a value without its
    // guard, which reads as locked.
    PlayerPrefsExt::DeleteKey(GuardKey(key));
    PlayerPrefsExt::DeleteKey(ValueKey(key));
}

void UNLOCKING::LockItem(eItemKeys item) { LockKey(ItemKey("LockItem", item)); }

void UNLOCKING::LockUpgrade(eUpgrade upgrade, eUpgradeStage stage) { LockKey(UpgradeKey("LockUpgrade", upgrade, stage)); }

void UNLOCKING::LockWindow(eCarType car, int index) { LockKey(CarKey("LockWindow", car, kWindow, index)); }

void UNLOCKING::LockCarColor(eCarType car, int index) { LockKey(CarKey("LockCarColor", car, kCarColor, index)); }

void UNLOCKING::LockWheelColor(int wheelIndex, int colorIndex) {
    LockKey(WheelColorKey("LockWheelColor", wheelIndex, colorIndex));
}
