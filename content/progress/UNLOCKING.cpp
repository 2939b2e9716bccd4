/*
 * Turns car, upgrade, wheel, track and tint arguments into text keys, keeps a guarded pair of
 * store entries for each key, and serves the prices, medal upgrades and ids built by Initialize.
 * The enum and index overloads first compose a key with a helper, then hand it to the string
 * overload, which alone touches the store. An argument that names nothing becomes an empty
 * optional, which queries take as locked and changes skip. Reset depends on locking before the
 * starting items are granted again. Lookups by car or track fall back to 0 or an empty string
 * until Initialize has swapped in its finished tables.
 */
#include "content/progress/UNLOCKING.h"

#include "content/cars/CAR_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "content/cars/WHEEL_SPECS.h"
#include "content/cars/WINDOW_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/store/Encription.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"

#include "engine/core/Log.h"
#include "engine/text/StringFormat.h"
#include "engine/text/Unicode.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace {

// The value is part of the digested text, so a guard made for one value does not fit another. The
// order of the three parts is as fixed as their content: swapping them would make the guards
// already stored mismatch, and those items would read as locked.
std::string GuardDigest(int value) {
    return Encription::Md5Sum(CONST::UNLOCK_SECRET_KEY() + std::to_string(value) +
                              std::to_string(UNLOCKING::GUARD_FIXED_INT));
}

// Both entries of a pair derive from the same item key and differ only in prefix. Changing either
// prefix would orphan the entries that existing profiles hold.
std::string ValueKey(const std::string& key) { return std::string(UNLOCKING::LOCK_PRE_STRING) + key; }
std::string GuardKey(const std::string& key) { return std::string(UNLOCKING::LOCK_HASH_PRE_STRING) + key; }

// The composed keys; nullopt (after a warning naming the operation) when an argument names
// no item.
std::optional<std::string> NoItem(std::string_view operation, const std::string& arguments) {
    // Shared by the key builders below, so a bad argument is reported once, where the key is
    // composed. The operation text is the public method's name, passed down because the builders
    // serve queries, unlocks and locks alike.
    engine::Log::Warning("UNLOCKING." + std::string(operation) + ": no such item (" + arguments +
                         "); it counts as locked and is left unchanged.");
    // The result type matches that of the builders, which lets them log and leave in a single
    // return statement.
    return std::nullopt;
}

std::optional<std::string> ItemKey(std::string_view operation, eItemKeys item) {
    const std::string_view name = ItemKeyName(item);
    // An empty name marks a number that is no member of the list. Using it as a key would make
    // such numbers share one pair of entries made of the bare prefixes.
    if (name.empty()) return NoItem(operation, "item " + std::to_string(static_cast<std::int64_t>(item)));
    return std::string(name);
}

std::optional<std::string> UpgradeKey(std::string_view operation, eUpgrade upgrade, eUpgradeStage stage) {
    const std::string_view upgradeName = UpgradeName(upgrade);
    const std::string_view stageName = UpgradeStageName(stage);
    // Both halves must be named; otherwise a key such as "Exhaust_" could be stored, which no
    // valid upgrade and stage would ever read.
    if (upgradeName.empty() || stageName.empty())
        return NoItem(operation, "upgrade " + std::to_string(static_cast<int>(upgrade)) + ", stage " +
                                     std::to_string(static_cast<int>(stage)));
    return std::string(upgradeName) + "_" + std::string(stageName);
}

// Serves tints and body colours; the infix keeps their keys apart. For car_wada_r2 with the colour
// infix and index 3 the key is "car_wada_r2_carcolor_3".
std::optional<std::string> CarKey(std::string_view operation, eCarType car, std::string_view infix, int index) {
    const std::string_view carName = CarTypeName(car);
    // There is no upper limit here: an index beyond the car's real tints or colours still gives a
    // well-formed key, without a warning. Callers must keep to the valid count.
    if (carName.empty() || index < 0)
        return NoItem(operation, "car " + std::to_string(static_cast<int>(car)) + ", index " + std::to_string(index));
    return std::string(carName) + std::string(infix) + std::to_string(index);
}

std::optional<std::string> WheelColorKey(std::string_view operation, int wheelIndex, int colorIndex) {
    // As with cars, just negative numbers are refused; neither index is compared with the wheel or
    // colour count.
    if (wheelIndex < 0 || colorIndex < 0)
        return NoItem(operation, "wheel " + std::to_string(wheelIndex) + ", colour " + std::to_string(colorIndex));
    return "wheel_" + std::to_string(wheelIndex) + "_wheelcolor_" + std::to_string(colorIndex);
}

// The empty optional is tested before it is dereferenced. The string overload is picked for the
// rest, so the guard check stays in one place.
bool IsLockedKey(const std::optional<std::string>& key) { return !key || UNLOCKING::IsLocked(*key); }
void UnlockKey(const std::optional<std::string>& key) {
    if (key) UNLOCKING::UnlockItem(*key);
}
void LockKey(const std::optional<std::string>& key) {
    if (key) UNLOCKING::LockItem(*key);
}

// These infixes are part of stored keys: with another spelling, tints and colours unlocked earlier
// would no longer be found.
constexpr std::string_view kWindow = "_window_";
constexpr std::string_view kCarColor = "_carcolor_";

} // namespace

// Both the value and its guard must match. A missing guard reads as an empty string, which can't
// equal an MD5 digest, so a value entry alone never unlocks an item.
bool UNLOCKING::IsLocked(const std::string& key) {
    const std::string guard = PlayerPrefsExt::GetString(GuardKey(key), "");
    const int value = PlayerPrefsExt::GetInt(ValueKey(key), 0);
    // Ordinal comparison: a guard that differs only in letter case is a tampered guard.
    return value != CONST::UNLOCK_VALUE || guard != GuardDigest(value);
}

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

// Unlocking an item twice writes the same two entries, so callers need not ask first. If the
// second write fails on a new item, a lone guard is left and the item still reads as locked.
void UNLOCKING::UnlockItem(const std::string& key) {
    // The guard first: if the store refuses it, no value entry is written without its guard.
    if (!PlayerPrefsExt::SetString(GuardKey(key), GuardDigest(CONST::UNLOCK_VALUE))) return;
    PlayerPrefsExt::SetInt(ValueKey(key), CONST::UNLOCK_VALUE);
}

void UNLOCKING::UnlockItem(eItemKeys item) { UnlockKey(ItemKey("UnlockItem", item)); }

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

// Once the guard is gone the item is locked, whatever happens to the value entry, so a stop
// between the two deletions can't leave it unlocked.
void UNLOCKING::LockItem(const std::string& key) {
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

// ---- Profile-wide operations ----

namespace {

// The closing enum members serve as counts: loops run from 0 up to but not including them, which
// needs the cars and upgrades to be numbered from 0 without gaps.
constexpr int kCarCount = static_cast<int>(eCarType::car_qty);
constexpr int kUpgradeCount = static_cast<int>(eUpgrade::qty);
// Both ends are included when UnlockAll and LockAll walk this range. An item numbered outside it
// would be skipped by both, and so would keep its state through Reset.
constexpr int kFirstItem = static_cast<int>(eItemKeys::Car01_Default);
constexpr int kLastItem = static_cast<int>(eItemKeys::Track13);
// Distance in eItemKeys between the default spoilers of neighbouring cars. It has to agree with
// the enum's layout, or SetFreshProfile would unlock the wrong spoilers.
constexpr int kSpoilersPerCar = 4;

eItemKeys Item(int value) { return static_cast<eItemKeys>(value); }
eCarType CarType(int value) { return static_cast<eCarType>(value); }
eUpgrade Upgrade(int value) { return static_cast<eUpgrade>(value); }

// Stages that UnlockAll and LockAll go through for each upgrade; one left out of this list would
// survive Reset.
constexpr std::array<eUpgradeStage, 4> kBuyableStages = {eUpgradeStage::Stage1, eUpgradeStage::Stage2,
                                                         eUpgradeStage::Stage3, eUpgradeStage::Stage4};

} // namespace

// Only adds unlocks and removes none: called on a used profile, it leaves everything earned or
// bought in place. Reset is the way to a clean start.
void UNLOCKING::SetFreshProfile() {
    CAR_SPECS::UnlockCar(0);
    UnlockItem(eItemKeys::Track01);
    UnlockItem(eItemKeys::Track13);
    for (int car = 0; car < kCarCount; ++car) {
        UnlockWindow(CarType(car), 0);
        UnlockCarColor(CarType(car), 0);
    }
    for (int wheel = 0; wheel < WHEEL_SPECS::kWheelCount; ++wheel) UnlockWheelColor(wheel, 0);
    // Steps from one car's block of spoilers to the next: position 0 gives Car01_Spoiler_Default
    // itself, position 2 the item 8 places further on.
    for (int position = 0; position < kCarCount; ++position)
        UnlockItem(Item(static_cast<int>(eItemKeys::Car01_Spoiler_Default) + kSpoilersPerCar * position));
    for (int upgrade = 0; upgrade < kUpgradeCount; ++upgrade) UnlockUpgrade(Upgrade(upgrade), eUpgradeStage::Stage1);
}

void UNLOCKING::UnlockAll() {
    for (int item = kFirstItem; item <= kLastItem; ++item) UnlockItem(Item(item));
    for (int upgrade = 0; upgrade < kUpgradeCount; ++upgrade)
        for (eUpgradeStage stage : kBuyableStages) UnlockUpgrade(Upgrade(upgrade), stage);
}

// Works by deleting the pairs of known keys, not by clearing the store, so other data kept there
// is untouched. Tints and colours are not members of eItemKeys and need their own loops.
void UNLOCKING::LockAll() {
    for (int item = kFirstItem; item <= kLastItem; ++item) LockItem(Item(item));
    for (int upgrade = 0; upgrade < kUpgradeCount; ++upgrade)
        for (eUpgradeStage stage : kBuyableStages) LockUpgrade(Upgrade(upgrade), stage);
    for (int wheel = 0; wheel < WHEEL_SPECS::kWheelCount; ++wheel)
        for (int color = 0; color < WHEEL_SPECS::kWheelColorCount; ++color) LockWheelColor(wheel, color);
    for (int car = 0; car < kCarCount; ++car) {
        for (int tint = 0; tint < WINDOW_SPECS::kWindowColorCount; ++tint) LockWindow(CarType(car), tint);
        // The number of body colours differs per car, so it is taken from the car's specs, unlike
        // the tint and wheel colour counts, which are shared constants.
        const int colorCount = static_cast<int>(CAR_SPECS::GetCarSpecs(CarType(car)).Colors.size());
        for (int color = 0; color < colorCount; ++color) LockCarColor(CarType(car), color);
    }
}

void UNLOCKING::Reset() {
    // Must come first: run after SetFreshProfile, it would delete the starting items again.
    LockAll();
    SetFreshProfile();
}

// ---- Garage names ----

namespace {

// The key is looked up as it stands and only the text found is upper-cased; upper-casing the key
// would ask for a different entry.
std::string UpperText(const std::string& key) { return engine::ToUpper(Language::Get(key)); }

} // namespace

// Indices count from 0 and text keys from 1, with at least two digits: index 0 asks for
// "stage_01_name", index 11 for "stage_12_name". The index is not range-checked.
std::string UNLOCKING::GetStageName(int index) { return UpperText(engine::Format(c_szStageNameFormat, index + 1)); }

std::string UNLOCKING::GetWheelName(int index) { return UpperText(engine::Format(c_szWheelNameFormat, index + 1)); }

std::string UNLOCKING::GetWindowName(int index) { return UpperText(engine::Format(c_szWindowNameFormat, index + 1)); }

std::string UNLOCKING::GetSpoilerName(eCarType car, int index) {
    const std::string key = engine::Format(c_szSpoilerNameFormat, CAR_SPECS::GetCarID(car), index + 1);
    engine::Log::Info(key);
    return UpperText(key);
}

// ---- Cash economy ----

namespace {

// eTrack stays qualified: its qty would clash with eUpgrade's.
using enum eCarType;
using enum eUpgrade;

// One row feeds three of the tables that Initialize builds. In stagePrices the first number is the
// car itself and the rest are its body-kit stages: for car_wada_r2 the car costs 27500 and index 2
// costs 5400.
struct CarRow {
    eCarType car;
    UNLOCKING::StagePrices stagePrices;
    const char* analyticsKey;
};

// In car unlock order.
constexpr std::array<CarRow, 21> kCars = {{
    {car_kodora_turbo, {0, 2500, 3500, 5000}, "VehicleStats_kodora_turbo"},
    {car_intenza_gs, {8500, 2700, 3900, 5750}, "VehicleStats_intenza"},
    {car_mizuchi_srz, {11250, 3000, 4100, 6100}, "VehicleStats_mizuchi"},
    {car_radia_helix, {14500, 3250, 4450, 6800}, "VehicleStats_radia_helix"},
    {car_tomahawk_600gt, {20000, 3500, 5000, 7150}, "VehicleStats_tomahawk_600gt"},
    {car_wada_r2, {27500, 3800, 5400, 7500}, "VehicleStats_wada"},
    {car_rohr_turbo, {32500, 4100, 6000, 8000}, "VehicleStats_rohr_turbo"},
    {car_elixa_m12, {38500, 4500, 6250, 8650}, "VehicleStats_elixa"},
    {car_stinger_gts, {40000, 4800, 6750, 9400}, "VehicleStats_stinger"},
    {car_oceana_lx, {43500, 5000, 7000, 10000}, "VehicleStats_oceana_lx"},
    {car_kommando_gto, {45000, 5250, 7200, 10750}, "VehicleStats_kommando_gto"},
    {car_tensio_gtx, {52500, 5500, 7600, 11200}, "VehicleStats_tensio"},
    {car_hydra_gsr, {57250, 5650, 8000, 11600}, "VehicleStats_hydra"},
    // The event name's spelling is the one the analytics reports already use.
    {car_avaneo_turbo, {62500, 5800, 8200, 12200}, "VehicleStats_aveneo_turbo"},
    {car_combusta_ls, {66500, 6100, 8500, 12650}, "VehicleStats_combusta_ls"},
    {car_tomahawk_69, {70500, 6400, 8900, 13200}, "VehicleStats_tomahawk_69"},
    {car_namazu_gts, {75250, 6500, 9350, 13800}, "VehicleStats_namazu_gts"},
    {car_vampire_svx, {85000, 6800, 9700, 14250}, "VehicleStats_vampire"},
    {car_macero_gt, {92500, 7000, 10000, 14600}, "VehicleStats_macero_gt"},
    {car_kunna_zxr, {100000, 7500, 10500, 15000}, "VehicleStats_kunna_zxr"},
    // The secret car: never for sale, earned with gold on every career track.
    {car_vulture, {0, 3500, 4500, 5500}, "VehicleStats_vulture"},
}};

// The same four prices apply to each car; Initialize copies them into a map by car, so callers
// look them up in the same way as stage prices.
constexpr UNLOCKING::SpoilerPrices kSpoilerPrices = {0, 500, 850, 1200};

// The upgrades stand in the order gold, silver, bronze. On japan3 these are Lubricants, Suspension
// and EngineOil, so a silver medal there concerns Suspension and EngineOil.
struct TrackRow {
    eTrack track;
    int price;
    UNLOCKING::MedalUpgrades medalUpgrades;
};

// In career order.
constexpr std::array<TrackRow, 12> kTracks = {{
    {eTrack::japan3, 0, {Lubricants, Suspension, EngineOil}},
    {eTrack::japan2, 5000, {Tires, Clutch, Exhaust}},
    {eTrack::canyon1, 7500, {Handbrake, ECU, Flywheel}},
    {eTrack::japan1, 10000, {WeightReduction, Lubricants, AirFilter}},
    {eTrack::alps2, 12500, {EngineOil, Transmission, Suspension}},
    {eTrack::sanfrancisco3, 15000, {Handbrake, Clutch, ECU}},
    {eTrack::canyon2, 17500, {Flywheel, WeightReduction, Exhaust}},
    {eTrack::alps1, 20000, {Suspension, EngineOil, Lubricants}},
    {eTrack::canyon3, 20000, {Transmission, Tires, AirFilter}},
    {eTrack::sanfrancisco2, 20000, {Clutch, Exhaust, WeightReduction}},
    {eTrack::alps3, 20000, {AirFilter, Flywheel, Handbrake}},
    {eTrack::sanfrancisco1, 20000, {Tires, ECU, Transmission}},
}};

// Wheel prices by runs of wheels: the last wheel number of each run and its price.
struct WheelRun {
    // Inclusive. A run starts right after the previous one ends, so the rows must stay in
    // ascending order: the second row covers wheels 11 to 20.
    int lastWheel;
    int price;
};
constexpr std::array<WheelRun, 6> kWheelRuns = {
    {{10, 1700}, {20, 2100}, {28, 2700}, {37, 3200}, {40, 3800}, {42, 4200}}};

// Held together in one object so that Initialize and ResetForTesting can replace the whole set
// with one assignment.
struct Tables {
    std::map<eCarType, UNLOCKING::StagePrices> stagePrice;
    std::map<eCarType, UNLOCKING::SpoilerPrices> spoilerPrice;
    std::map<eItemKeys, int> wheelPrice;
    std::map<eTrack, int> trackPrice;
    std::map<eTrack, std::string> gcKeys;
    std::map<eTrack, UNLOCKING::AchievementIds> gcAchievements;
    std::vector<UNLOCKING::MedalUpgrades> upgradeUnlock;
    std::map<eCarType, std::string> carAnalyticsKey;
    std::map<eTrack, std::string> trackAnalyticsKey;
};

// The static is created on first use, so the accessors work, with empty tables, even before
// Initialize has run.
Tables& TheTables() {
    static Tables tables;
    return tables;
}

// The entry of `key`; nullptr after a warning when the table has none.
template <class Map, class Key>
const typename Map::mapped_type* Entry(const Map& map, Key key, std::string_view operation, std::string_view what) {
    // Looks up with find because the map is const and a miss must not add an entry. The pointer
    // returned leads into the table and stays valid only until the tables are next replaced.
    const auto found = map.find(key);
    if (found != map.end()) return &found->second;
    engine::Log::Warning("UNLOCKING." + std::string(operation) + ": no entry for " + std::string(what) + " " +
                         std::to_string(static_cast<int>(key)) + "; using none.");
    return nullptr;
}

template <std::size_t N>
int PriceAt(const std::array<int, N>* prices, int index, std::string_view operation) {
    // A null pointer means Entry has already logged the missing car, so no second warning is
    // given.
    if (!prices) return 0;
    // Tested while still signed: converted first, -1 would turn into a huge unsigned number.
    if (index < 0 || index >= static_cast<int>(N)) {
        engine::Log::Warning("UNLOCKING." + std::string(operation) + ": index " + std::to_string(index) +
                             " is out of range 0.." + std::to_string(N - 1) + "; using price 0.");
        return 0;
    }
    return (*prices)[static_cast<std::size_t>(index)];
}

} // namespace

// Fills a local set and installs it at the end. Because it starts empty, a repeated call does not
// append a second dozen rows to upgradeUnlock.
void UNLOCKING::Initialize() {
    Tables tables;
    for (const TrackRow& row : kTracks) tables.trackPrice[row.track] = row.price;
    for (const CarRow& row : kCars) tables.stagePrice[row.car] = row.stagePrices;
    for (const CarRow& row : kCars) tables.spoilerPrice[row.car] = kSpoilerPrices;
    int firstWheel = 1;
    for (const WheelRun& run : kWheelRuns) {
        // Wheel numbers start at 1, hence the minus 1: wheel 1 lands on Wheel01 itself. With the
        // first two runs, wheels 1 to 10 cost 1700, then firstWheel becomes 11 and wheels 11 to 20
        // cost 2100.
        for (int wheel = firstWheel; wheel <= run.lastWheel; ++wheel)
            tables.wheelPrice[Item(static_cast<int>(eItemKeys::Wheel01) + wheel - 1)] = run.price;
        firstWheel = run.lastWheel + 1;
    }
    // This table is a vector without track keys, so the row order of kTracks is its index. Moving
    // a row would attach its medal upgrades to another career position.
    for (const TrackRow& row : kTracks) tables.upgradeUnlock.push_back(row.medalUpgrades);
    // The ids of the game-network account the game is published under, one scheme for all
    // tracks: "leaderboard_japan3", "achievement_japan3_0".."achievement_japan3_4".
    for (const TrackRow& row : kTracks) {
        const std::string name(TrackTypeName(row.track));
        tables.gcKeys[row.track] = "leaderboard_" + name;
    }
    for (const TrackRow& row : kTracks) {
        const std::string name(TrackTypeName(row.track));
        AchievementIds ids;
        for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = "achievement_" + name + "_" + std::to_string(i);
        tables.gcAchievements[row.track] = ids;
    }
    // Unlike the tables above, this one takes its tracks and their order from the TRACKS
    // catalogue, which must therefore be ready. The number in the event name is the unlock
    // position plus 1.
    for (int position = 0; position < TRACKS::GetNbTracks(); ++position) {
        const eTrack track = TRACKS::GetTrackUnlockOrder(position);
        tables.trackAnalyticsKey[track] =
            engine::Format("TrackStats_{0:00}_{1}", position + 1, TRACKS::GetTrackName(track, false));
    }
    for (const CarRow& row : kCars) tables.carAnalyticsKey[row.car] = row.analyticsKey;
    // Pointers to single entries taken before this assignment are no longer valid, while
    // references to the maps themselves now show the new contents.
    TheTables() = std::move(tables);
}

// The accessors hand out references to the live tables, not copies, so a caller that holds one
// sees later calls of Initialize and ResetForTesting.
const std::map<eCarType, UNLOCKING::StagePrices>& UNLOCKING::STAGE_PRICE() { return TheTables().stagePrice; }
const std::map<eCarType, UNLOCKING::SpoilerPrices>& UNLOCKING::SPOILER_PRICE() { return TheTables().spoilerPrice; }
const std::map<eItemKeys, int>& UNLOCKING::WHEEL_PRICE() { return TheTables().wheelPrice; }
const std::map<eTrack, int>& UNLOCKING::TRACK_PRICE() { return TheTables().trackPrice; }
const std::map<eTrack, std::string>& UNLOCKING::GC_KEYS() { return TheTables().gcKeys; }
const std::map<eTrack, UNLOCKING::AchievementIds>& UNLOCKING::GC_ACHIEVEMENTS() { return TheTables().gcAchievements; }
const std::vector<UNLOCKING::MedalUpgrades>& UNLOCKING::UPGRADE_UNLOCK() { return TheTables().upgradeUnlock; }
const std::map<eCarType, std::string>& UNLOCKING::CAR_ANALYTICS_KEY() { return TheTables().carAnalyticsKey; }
const std::map<eTrack, std::string>& UNLOCKING::TRACK_ANALYTICS_KEY() { return TheTables().trackAnalyticsKey; }

int UNLOCKING::GetStagePrice(eCarType car, int index) {
    return PriceAt(Entry(STAGE_PRICE(), car, "GetStagePrice", "car"), index, "GetStagePrice");
}

int UNLOCKING::GetSpoilerPrice(eCarType car, int index) {
    return PriceAt(Entry(SPOILER_PRICE(), car, "GetSpoilerPrice", "car"), index, "GetSpoilerPrice");
}

int UNLOCKING::GetWheelPrice(eItemKeys wheel) {
    const int* price = Entry(WHEEL_PRICE(), wheel, "GetWheelPrice", "item");
    return price ? *price : 0;
}

// A result of 0 does not prove that the entry is missing: japan3 is listed with price 0. Only the
// warning tells the two cases apart.
int UNLOCKING::GetTrackPrice(eTrack track) {
    const int* price = Entry(TRACK_PRICE(), track, "GetTrackPrice", "track");
    return price ? *price : 0;
}

std::string UNLOCKING::GetLeaderboardId(eTrack track) {
    const std::string* id = Entry(GC_KEYS(), track, "GetLeaderboardId", "track");
    return id ? *id : std::string();
}

// The track is checked before the index, so an unlisted track gives one warning whatever the index
// is.
std::string UNLOCKING::GetAchievementId(eTrack track, int index) {
    const AchievementIds* ids = Entry(GC_ACHIEVEMENTS(), track, "GetAchievementId", "track");
    if (!ids) return {};
    if (index < 0 || index >= static_cast<int>(ids->size())) {
        engine::Log::Warning("UNLOCKING.GetAchievementId: index " + std::to_string(index) +
                             " is out of range 0..4; using none.");
        return {};
    }
    return (*ids)[static_cast<std::size_t>(index)];
}

std::string UNLOCKING::GetCarAnalyticsKey(eCarType car) {
    const std::string* key = Entry(CAR_ANALYTICS_KEY(), car, "GetCarAnalyticsKey", "car");
    return key ? *key : std::string();
}

std::string UNLOCKING::GetTrackAnalyticsKey(eTrack track) {
    const std::string* key = Entry(TRACK_ANALYTICS_KEY(), track, "GetTrackAnalyticsKey", "track");
    return key ? *key : std::string();
}

// Clears just the tables in memory; lock states live in the store and are unaffected. Initialize
// has to run again before prices and ids can be read.
void UNLOCKING::ResetForTesting() { TheTables() = Tables{}; }
