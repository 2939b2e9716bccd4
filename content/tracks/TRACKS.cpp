/*
 * Answers questions about tracks from three constant tables and keeps the player's place in the
 * career in the settings store. A table lookup turns a track into a row number with Row, which
 * resolves `current` and sends bad values to canyon2, and then reads kIdentity directly or the
 * joined list built by Settings. Career functions work on positions in arTrackOrder instead.
 * InitTrackProperties copies one track's race values into CONST, while the particle functions read
 * CONST::TRACK_TYPE, which must name the race's track before they are called.
 */
#include "content/tracks/TRACKS.h"

#include "content/progress/UNLOCKING.h"
#include "content/progress/eItemKeys.h"
#include "content/tracks/sTrackDifficulties.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/text/Language.h"
#include "foundation/store/PlayerPrefsExt.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneFile.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

using enum eTrack;

constexpr std::size_t kCount = static_cast<std::size_t>(TRACKS::kTrackCount);
// Includes the car park, which holds position 12 in arTrackOrder; GetNbTracks() leaves it out.
constexpr int kLastPosition = TRACKS::kTrackCount - 1;

// Short names for the table columns below.
constexpr eCountry japan = eCountry::japan;
constexpr eCountry usa = eCountry::usa;
constexpr eCountry swiss = eCountry::swiss;
constexpr eRoadDifficulty easy = eRoadDifficulty::detail_difficulty_easy;
constexpr eRoadDifficulty medium = eRoadDifficulty::detail_difficulty_medium;
constexpr eRoadDifficulty hard = eRoadDifficulty::detail_difficulty_hard;
constexpr eRoadDifficulty extreme = eRoadDifficulty::detail_difficulty_extreme;
constexpr eDayTime morning = eDayTime::race_time_morning;
constexpr eDayTime dawn = eDayTime::race_time_dawn;
constexpr eDayTime dusk = eDayTime::race_time_dusk;
constexpr eDayTime night = eDayTime::race_time_night;
constexpr eOffroadSoundType Dirt = eOffroadSoundType::Dirt;
constexpr eOffroadSoundType DirtAndSnow = eOffroadSoundType::DirtAndSnow;
constexpr eOffroadSoundType Sand = eOffroadSoundType::Sand;

// ---- Identity and assets ----
struct IdentityRow {
    // Must equal the row's own position, which InTrackOrder checks at compile time.
    // GetTrackFromSceneName returns this column as its answer.
    eTrack track;
    // Not the eTrack value: canyon2 is row 0 but scene 5. The number goes into the scene name, the
    // car map names and the localised name key.
    int scene;
    const char* offtrackPrefix;
    // Use "" for a track without snow, not a null pointer: GetSnowParticleName turns it into a
    // std::string, which cannot be built from null.
    const char* snowParticle;
};

constexpr std::array<IdentityRow, kCount> kIdentity = {{
    // eTrack         scene  off-track  snow
    {canyon2,         5,     "canyon",  ""},
    {sanfrancisco2,   8,     "sf",      ""},
    {japan2,          2,     "japan",   ""},
    {sanfrancisco3,   9,     "sf",      ""},
    {alps2,           11,    "alps",    "snow"},
    {alps1,           10,    "alps",    "snow"},
    {canyon3,         6,     "canyon",  ""},
    {alps3,           12,    "alps",    "snowdark"},
    {japan1,          1,     "japan",   ""},
    {sanfrancisco1,   7,     "sf",      ""},
    {japan3,          3,     "japan",   ""},
    {canyon1,         4,     "canyon",  ""},
    {parking,         13,    "sf",      ""},
}};

// ---- Track data; every track has head lights, shadow opacity 1 and ambient (0.5, 0.5, 0.5, 1) ----
struct DataRow {
    // Used only by the order check; the track's spec is built from the other columns.
    eTrack track;
    eCountry country;
    float lengthKm;
    int curves;
    eRoadDifficulty road;
    eDayTime dayTime;
    int altitudeM;
    int altitudeFt;
    float raceTimeS;
    float moneyGain;
    eOffroadSoundType offroadSound;
};

constexpr std::array<DataRow, kCount> kData = {{
    // eTrack        country length curves road     time     alt m  alt ft race s money  off-road
    {canyon2,        usa,    10.1f,  58,    hard,    dusk,    1113,  3651,  300.0f, 6.0f,  Sand},
    {sanfrancisco2,  usa,    10.2f,  96,    extreme, night,   67,    223,   330.0f, 8.5f,  Dirt},
    {japan2,         japan,  9.3f,   26,    easy,    night,   1103,  3619,  270.0f, 3.0f,  Dirt},
    {sanfrancisco3,  usa,    6.1f,   62,    medium,  night,   49,    223,   225.0f, 12.6f, Dirt},
    {alps2,          swiss,  10.1f,  61,    medium,  dawn,    471,   1545,  285.0f, 6.4f,  DirtAndSnow},
    {alps1,          swiss,  9.7f,   58,    hard,    morning, 1560,  5113,  285.0f, 7.0f,  DirtAndSnow},
    {canyon3,        usa,    11.5f,  68,    hard,    dusk,    1288,  4225,  315.0f, 6.0f,  Sand},
    {alps3,          swiss,  15.6f,  91,    extreme, dusk,    200,   656,   450.0f, 6.4f,  DirtAndSnow},
    {japan1,         japan,  10.5f,  41,    easy,    dusk,    1828,  5997,  270.0f, 3.6f,  Dirt},
    {sanfrancisco1,  usa,    10.6f,  103,   extreme, dusk,    133,   439,   420.0f, 14.0f, Dirt},
    {japan3,         japan,  7.3f,   18,    easy,    night,   1103,  3619,  195.0f, 4.0f,  Dirt},
    {canyon1,        usa,    7.7f,   39,    easy,    dawn,    684,   2246,  240.0f, 6.4f,  Sand},
    {parking,        usa,    0.6f,   4,     easy,    night,   13,    43,    360.0f, 10.0f, Dirt},
}};

// ---- Cup thresholds (bronze, silver, gold points) and achievement targets ----
struct CupRow {
    eTrack track;
    sTrackDiffSpec easy;
    sTrackDiffSpec medium;
    sTrackDiffSpec hard;
    // Holds time, drift and combo in that order, the order in which ACHIEVEMENT reads
    // m_dataList[0], [1] and [2].
    sTrackAchievementData achievement;
};

// japan3's easy gold (100000) lies above its easy silver and below its medium gold, a round
// number near the six sevenths of medium gold that japan2 and canyon1 give their easy gold.
constexpr std::array<CupRow, kCount> kCups = {{
    // eTrack        easy                      medium                    hard                      time s, drift s, combo
    {canyon2,        {100000, 140000, 180000}, {135000, 180000, 225000}, {150000, 215000, 275000}, {210, 30, 30000}},
    {sanfrancisco2,  {90000, 120000, 150000},  {125000, 150000, 200000}, {140000, 180000, 230000}, {270, 40, 50000}},
    {japan2,         {50000, 100000, 150000},  {60000, 120000, 175000},  {75000, 150000, 225000},  {180, 8, 8000}},
    {sanfrancisco3,  {45000, 55000, 65000},    {55000, 75000, 100000},   {65000, 85000, 105000},   {165, 15, 12500}},
    {alps2,          {100000, 125000, 150000}, {125000, 160000, 185000}, {150000, 200000, 225000}, {210, 20, 18000}},
    {alps1,          {90000, 125000, 160000},  {115000, 160000, 200000}, {150000, 190000, 235000}, {210, 40, 50000}},
    {canyon3,        {100000, 150000, 175000}, {145000, 180000, 220000}, {175000, 210000, 250000}, {240, 45, 55000}},
    {alps3,          {150000, 200000, 250000}, {190000, 250000, 300000}, {250000, 275000, 325000}, {330, 50, 70000}},
    {japan1,         {80000, 125000, 150000},  {100000, 150000, 200000}, {125000, 175000, 225000}, {195, 15, 15000}},
    {sanfrancisco1,  {80000, 110000, 140000},  {100000, 140000, 175000}, {125000, 175000, 200000}, {285, 25, 25000}},
    {japan3,         {30000, 65000, 100000},   {40000, 80000, 120000},   {50000, 100000, 140000},  {135, 5, 5000}},
    {canyon1,        {50000, 80000, 120000},   {60000, 100000, 140000},  {75000, 125000, 175000},  {180, 10, 10000}},
    {parking,        {1000, 2000, 3000},       {1000, 2000, 3000},       {1000, 2000, 3000},       {150, 15, 20000}},
}};

template <class Row>
constexpr bool InTrackOrder(const std::array<Row, kCount>& rows) {
    for (std::size_t i = 0; i < kCount; ++i)
        if (static_cast<std::size_t>(rows[i].track) != i) return false;
    return true;
}
// Rows are found by index, so a swapped pair would give one track the data of another. A forgotten
// row is caught as well: the array fills the gap at its end with a zero track, which is canyon2
// and does not match the last position.
static_assert(InTrackOrder(kIdentity) && InTrackOrder(kData) && InTrackOrder(kCups),
              "every track table lists the tracks in eTrack order");

// Pads one-digit numbers so that asset names and name keys have a fixed width: 5 gives "05" and 13
// gives "13".
std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// The lambda runs once, on the first call, and the list is not changed afterwards, so references
// into it stay valid between calls. The public getters still hand out copies.
const std::vector<sTrackDifficulties>& Settings() {
    static const std::vector<sTrackDifficulties> settings = [] {
        constexpr engine::Color kAmbient{0.5f, 0.5f, 0.5f, 1.0f};
        std::vector<sTrackDifficulties> built;
        built.reserve(kCount);
        for (std::size_t i = 0; i < kCount; ++i) {
            const DataRow& d = kData[i];
            const CupRow& c = kCups[i];
            // The arguments do not follow the column order: the off-road sound comes before the
            // money gain here but after it in DataRow. The literal true and 1.0f are the head
            // lights and the shadow opacity that all tracks share.
            const sTrackSpec spec(d.country, d.lengthKm, d.curves, d.road, d.dayTime, d.altitudeM, d.altitudeFt,
                                  d.raceTimeS, true, 1.0f, kAmbient, d.offroadSound, d.moneyGain);
            // The name key carries the scene number, not the row: canyon2, row 0, gets
            // "select_course_name_track05".
            built.emplace_back("select_course_name_track" + TwoDigits(kIdentity[i].scene), spec, c.easy, c.medium,
                               c.hard, c.achievement);
        }
        return built;
    }();
    return settings;
}

int TrackNumber(eTrack track) { return static_cast<int>(track); }

// The table row of a track; `current` first becomes CONST::TRACK_TYPE where the caller allows
// it. Anything else outside the catalogue reads as canyon2.
std::size_t Row(eTrack track, bool replaceCurrent, std::string_view operation) {
    // This comes before the range check, so a CONST::TRACK_TYPE that is itself `current` still
    // ends at canyon2 instead of indexing past the tables. With replaceCurrent false, `current`
    // takes that same path and logs the warning.
    if (replaceCurrent && track == current) track = CONST::TRACK_TYPE;
    const int number = TrackNumber(track);
    if (number < 0 || number >= TRACKS::kTrackCount) {
        engine::Log::Warning("TRACKS." + std::string(operation) + ": track " + std::to_string(number) +
                             " is not in the catalogue; using canyon2.");
        return 0;
    }
    return static_cast<std::size_t>(number);
}

// Guards the index into both the cup thresholds and arDifficultyName, so each of them needs an
// entry for every difficulty below qty.
std::size_t DifficultyRow(eGameDifficulty difficulty, std::string_view operation) {
    const int number = static_cast<int>(difficulty);
    if (number < 0 || number >= static_cast<int>(eGameDifficulty::qty)) {
        engine::Log::Warning("TRACKS." + std::string(operation) + ": difficulty " + std::to_string(number) +
                             " is not a race difficulty; using medium.");
        return static_cast<std::size_t>(eGameDifficulty::medium);
    }
    return static_cast<std::size_t>(number);
}

// Accepts position 12, the car park. It only reports a bad position; the caller chooses the
// answer, which is locked, not unlockable or no change.
bool IsCareerPosition(int index, std::string_view operation) {
    if (index >= 0 && index <= kLastPosition) return true;
    engine::Log::Warning("TRACKS." + std::string(operation) + ": career position " + std::to_string(index) +
                         " is outside 0.." + std::to_string(kLastPosition) + ".");
    return false;
}

// Relies on the track items following Track01 without gaps in eItemKeys: position 0 gives Track01
// and 12 gives Track13. There is no range check here, so callers run IsCareerPosition first.
eItemKeys TrackItem(int index) {
    return static_cast<eItemKeys>(static_cast<int>(eItemKeys::Track01) + index);
}

// The number is not padded here, unlike in CarMapName: scene 5 is "track_5", while its cube map is
// "track05_cubemap".
std::string SceneName(std::size_t row) { return "track_" + std::to_string(kIdentity[row].scene); }

// The asset name of the car maps: "track" + two-digit scene + suffix; the tutorial always uses
// japan3's maps, whatever the race's track.
std::string CarMapName(eTrack track, std::string_view suffix, std::string_view operation) {
    // The track is replaced before Row sees it, so in the tutorial a bad or `current` argument
    // neither matters nor logs a warning.
    if (GameManager::Instance().PlayMode() == ePlayMode::playmode_tutorial) track = japan3;
    return "track" + TwoDigits(kIdentity[Row(track, true, operation)].scene) + std::string(suffix);
}

} // namespace

int TRACKS::GetNbTracks() { return kTrackCount - 1; }

int TRACKS::GetProgressTotal() { return kTrackCount - 1; }

// Clamping is silent: -1 gives japan3 and 20 gives parking.
eTrack TRACKS::GetTrackUnlockOrder(int index) {
    return arTrackOrder[static_cast<std::size_t>(std::clamp(index, 0, kLastPosition))];
}

// canyon2 has eTrack value 0 but is found at position 6. An answer of 0 is ambiguous: japan3
// really is there, but parking and `current` give 0 as well.
int TRACKS::GetTrackOrderIndex(eTrack track) {
    // The car park's position is not searched: it counts as the first career track.
    for (int position = 0; position < GetNbTracks(); ++position)
        if (arTrackOrder[static_cast<std::size_t>(position)] == track) return position;
    return 0;
}

int TRACKS::GetTrackIndex(eTrack track) { return GetTrackOrderIndex(track); }

int TRACKS::GetCurrentTrackIndex() {
    const int stored = PlayerPrefsExt::GetInt(CONST::KEY_TRACK_INDEX, 0);
    const int clamped = std::clamp(stored, 0, kLastPosition);
    // The stored value is not corrected here, so the warning comes back on each read until
    // SetCurrentTrackIndex saves a position in range.
    if (clamped != stored)
        engine::Log::Warning("TRACKS.GetCurrentTrackIndex: saved career position " + std::to_string(stored) +
                             " is outside 0.." + std::to_string(kLastPosition) + "; using " +
                             std::to_string(clamped) + ".");
    return clamped;
}

void TRACKS::SetCurrentTrackIndex(int index) {
    // Clamps without a warning, unlike the read: 15 is saved as 12.
    PlayerPrefsExt::SetInt(CONST::KEY_TRACK_INDEX, std::clamp(index, 0, kLastPosition));
}

eTrack TRACKS::GetCurrentTrack() { return GetTrackUnlockOrder(GetCurrentTrackIndex()); }

bool TRACKS::IsTrackLocked(int index) {
    // A position that does not exist counts as locked, so a bad index cannot make a track look
    // available.
    if (!IsCareerPosition(index, "IsTrackLocked")) return true;
    return UNLOCKING::IsLocked(TrackItem(index));
}

void TRACKS::UnlockTrack(int index) {
    if (!IsCareerPosition(index, "UnlockTrack")) return;
    UNLOCKING::UnlockItem(TrackItem(index));
}

bool TRACKS::IsUnlockable(int index) {
    if (!IsCareerPosition(index, "IsUnlockable")) return false;
    // Positions 0 to 7, japan3 to alps1, pass; canyon3 at 8 is the first that does not.
    // UnlockTrack does not consult this rule, so the caller has to ask first.
    return index < c_firstNotUnlockablePosition;
}

// Stores the value without a range check, since CleanUnlockedTrackIndex sends -1 through here as
// the cleared state.
void TRACKS::SetUnlockedTrackIndex(int newTrack) { GAME_SETTINGS::SetLastUnlockedTrack(newTrack); }

int TRACKS::GetUnlockedTrackIndex() { return GAME_SETTINGS::LastUnlockedTrack(); }

bool TRACKS::HasAnyUnlockedTrack() { return GetUnlockedTrackIndex() != -1; }

void TRACKS::CleanUnlockedTrackIndex() { SetUnlockedTrackIndex(-1); }

// The upper bound is exclusive, so 12, the value of parking, is not drawn. The result is an eTrack
// value rather than a career position, and locks are not looked at.
eTrack TRACKS::GetRandomTrack() { return static_cast<eTrack>(engine::Random::Range(0, GetNbTracks())); }

std::string TRACKS::GetTrackName(eTrack track, bool isLocalized) {
    // `current` is not replaced here: it would log a warning and give the name of canyon2, so pass
    // a concrete track.
    const std::string& key = Settings()[Row(track, false, "GetTrackName")].m_nameKey;
    return Language::Get(isLocalized ? key : key + "_EN");
}

sTrackSpec TRACKS::GetTrackSpec(eTrack track) { return Settings()[Row(track, true, "GetTrackSpec")].m_trackSpec; }

sTrackDiffSpec TRACKS::GetTrackDiffSpec(eTrack track, eGameDifficulty difficulty) {
    const sTrackDifficulties& settings = Settings()[Row(track, true, "GetTrackDiffSpec")];
    return settings.arDifficultySpecs[DifficultyRow(difficulty, "GetTrackDiffSpec")];
}

sTrackAchievementData TRACKS::GetTrackAchievement(eTrack track) {
    return Settings()[Row(track, false, "GetTrackAchievement")].m_achievementData;
}

// Both getters resolve `current` through CONST::TRACK_TYPE, which this method does not set, so it
// must be set beforehand when `current` is passed. For japan3 on easy the values are 195 seconds
// and cups at 30000, 65000 and 100000 points.
void TRACKS::InitTrackProperties(eTrack track, eGameDifficulty difficulty) {
    const sTrackSpec spec = GetTrackSpec(track);
    const sTrackDiffSpec cups = GetTrackDiffSpec(track, difficulty);
    CONST::HAS_HEADLIGHTS = spec.m_hasHeadLights;
    CONST::RACE_TIME = spec.m_raceTime;
    CONST::BRONZE_CUP_PTS = cups.m_bronzeCupPts;
    CONST::SILVER_CUP_PTS = cups.m_silverCupPts;
    CONST::GOLDEN_CUP_PTS = cups.m_goldCupPts;
}

std::string TRACKS::GetSceneNameFromTrack(eTrack track) { return SceneName(Row(track, false, "GetSceneNameFromTrack")); }

void TRACKS::RegisterSceneVariants() {
    const std::string lowres(GameManager::c_lowresSuffix);
    const std::string large(GameManager::c_largeSuffix);
    // Adds two names per track, 26 in all. A name with the large suffix but without the
    // low-resolution one is not registered here.
    for (std::size_t row = 0; row < kCount; ++row) {
        const std::string scene = SceneName(row);
        engine::RegisterSceneFileVariant(scene + lowres, scene);
        engine::RegisterSceneFileVariant(scene + lowres + large, scene);
    }
}

eTrack TRACKS::GetTrackFromSceneName(std::string_view trackName) {
    const std::string stripped = GameManager::StripQualitySuffixes(trackName);
    // The whole name has to match, because "track_1" is also the start of "track_10" to
    // "track_13". For example, "track_10_lowres" is stripped to "track_10" and gives alps1.
    for (std::size_t row = 0; row < kCount; ++row)
        if (SceneName(row) == stripped) return kIdentity[row].track;
    engine::Log::Warning("Could not find track index of name " + stripped);
    return canyon2;
}

int TRACKS::GetCurrentNumberInTrackName() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene == nullptr) {
        engine::Log::Warning("TRACKS.GetCurrentNumberInTrackName: no scene is loaded; using scene number " +
                             std::to_string(c_fallbackSceneNumber) + ".");
        return c_fallbackSceneNumber;
    }
    const std::string& name = scene->GetName();
    // Tested before the table search so that a tutorial scene gets its number without the warning
    // below. The word may stand anywhere in the name, and it wins even if the rest would match a
    // track scene.
    if (name.find("tutorial") != std::string::npos) return 3;
    const std::string stripped = GameManager::StripQualitySuffixes(name);
    for (std::size_t row = 0; row < kCount; ++row)
        if (SceneName(row) == stripped) return kIdentity[row].scene;
    // Menu scenes have no number; callers index per-scene tables with the answer, so it must
    // stay a valid scene number.
    engine::Log::Warning("TRACKS.GetCurrentNumberInTrackName: scene \"" + name +
                         "\" is not a track scene; using scene number " + std::to_string(c_fallbackSceneNumber) + ".");
    return c_fallbackSceneNumber;
}

// This and the next two methods differ only in the suffix and in the method name passed along,
// which lets the warning in Row say which call had the bad track.
std::string TRACKS::GetCarCubeMapName(eTrack track) { return CarMapName(track, "_cubemap", "GetCarCubeMapName"); }

std::string TRACKS::GetCarSphereMapName(eTrack track) { return CarMapName(track, "_spheremap", "GetCarSphereMapName"); }

std::string TRACKS::GetCarLightMapName(eTrack track) { return CarMapName(track, "_carlightmap", "GetCarLightMapName"); }

std::string TRACKS::GetOfftrackParticlePrefix() {
    // No replacement is asked for, because CONST::TRACK_TYPE is itself the value `current` would
    // turn into. If it still holds `current`, the answer is canyon2's prefix, with a warning.
    return kIdentity[Row(CONST::TRACK_TYPE, false, "GetOfftrackParticlePrefix")].offtrackPrefix;
}

std::string TRACKS::GetSnowParticleName() {
    // Only the alps rows have a name: alps1 and alps2 give "snow", alps3 gives "snowdark". Callers
    // must expect "" for the other tracks.
    return kIdentity[Row(CONST::TRACK_TYPE, false, "GetSnowParticleName")].snowParticle;
}

std::string TRACKS::GetDifficultyName(eGameDifficulty diff) {
    // An unknown difficulty is logged and answered with "medium", so the result is not empty.
    return std::string(arDifficultyName[DifficultyRow(diff, "GetDifficultyName")]);
}
