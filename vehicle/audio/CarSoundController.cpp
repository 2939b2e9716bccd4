/*
 * Turns a car's motion into engine, tyre, off-road and collision sound. Init picks an engine type,
 * loads its clips and builds child audio sources, which the other methods reach through handles.
 * Update then derives a load and an RPM from the car's speed each frame and passes them to the
 * engine step, followed by the tyre and off-road steps. The one-shots are called from outside or
 * from Update and share the two master volumes, m_volumeSFX and m_volumeEngine, which muting,
 * fading and the settings change. Init has to succeed before the per-frame work does anything.
 */
#include "vehicle/audio/CarSoundController.h"

#include "content/device/QUALITY_SPECS.h"
#include "content/tracks/TRACKS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/plugin/VxCore.h"
#include "input/HandbrakeController.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

using engine::AudioClip;
using engine::AudioSource;
using engine::Mathf;

namespace {

using S = eCarSound;
// The qty members serve as counts, so the enumerators before them have to run from 0 without gaps:
// they index the clip and spec tables directly.
constexpr std::size_t kTypes = static_cast<std::size_t>(eCarSoundType::qty);
constexpr std::size_t kSlots = static_cast<std::size_t>(eCarSound::qty);

// ---- Engine clip paths below the root, by slot; "" = the type has no such clip ----
// clang-format off
constexpr std::array<std::array<const char*, kTypes>, kSlots> c_arCarSounds = {{
    //                   FourCylTurbo                      V8Muscle                         V6TwinTurbo                   EuroSport                          V12Supercar
    /* OnIdle         */ {"4_Cyl_Turbo/4cylt_onidle",      "v8_muscle/v8muscle_onidle",      "v6tt/v6tt_onidle",           "eurosport/eurosport_onidle",      "v12/supercar_onidle"},
    /* OnVeryLow      */ {"",                              "v8_muscle/v8muscle_onverylow",   "",                           "eurosport/eurosport_onverylow",   "v12/supercar_onverylow"},
    /* OnLow          */ {"4_Cyl_Turbo/4cylt_onlow",       "v8_muscle/v8muscle_onlow",       "v6tt/v6tt_onlow",            "eurosport/eurosport_onlow",       "v12/supercar_onlow"},
    /* OnMid          */ {"4_Cyl_Turbo/4cylt_onmid",       "v8_muscle/v8muscle_onmid",       "v6tt/v6tt_onmid",            "eurosport/eurosport_onmid",       "v12/supercar_onmid"},
    /* OnHigh         */ {"4_Cyl_Turbo/4cylt_onhigh",      "v8_muscle/v8muscle_onhigh",      "v6tt/v6tt_onhigh",           "eurosport/eurosport_onhigh",      "v12/supercar_onhigh"},
    /* OffIdle        */ {"4_Cyl_Turbo/4cylt_idle",        "v8_muscle/v8muscle_idle",        "v6tt/v6tt_idle",             "eurosport/eurosport_idle",        "v12/supercar_idle"},
    /* OffIdleOffIdle */ {"",                              "",                               "v6tt/v6tt_offidle",          "",                                ""},
    /* OffVeryLow     */ {"",                              "v8_muscle/v8muscle_offverylow",  "v6tt/v6tt_offverylow",       "eurosport/eurosport_offverylow",  "v12/supercar_offverylow"},
    /* OffLow         */ {"4_Cyl_Turbo/4cylt_offlow",      "v8_muscle/v8muscle_offlow",      "v6tt/v6tt_offlow",           "eurosport/eurosport_offlow",      "v12/supercar_offlow"},
    /* OffMid         */ {"4_Cyl_Turbo/4cylt_offmid",      "v8_muscle/v8muscle_offmid",      "v6tt/v6tt_offmid",           "eurosport/eurosport_offmid",      "v12/supercar_offmid"},
    /* OffHigh        */ {"4_Cyl_Turbo/4cylt_offhigh",     "v8_muscle/v8muscle_offhigh",     "v6tt/v6tt_offhigh",          "eurosport/eurosport_offhigh",     "v12/supercar_offhigh"},
    /* OffLimiter     */ {"4_Cyl_Turbo/4cylt_limiter",     "v8_muscle/v8muscle_limiter",     "v6tt/v6tt_offlimiter",       "eurosport/eurosport_limiter",     "v12/supercar_limiter"},
    /* OnLimiter      */ {"",                              "",                               "v6tt/v6tt_onlimiter",        "",                                ""},
    /* TurboDumpLow   */ {"4_Cyl_Turbo/turbo_dump_low_5",  "",                               "v6tt/turbo_dump_low_1",      "",                                ""},
    /* TurboDumpMed   */ {"4_Cyl_Turbo/turbo_dump_med_5",  "",                               "v6tt/turbo_dump_med_1",      "",                                ""},
    /* TurboDumpHigh  */ {"4_Cyl_Turbo/turbo_dump_high_5", "",                               "v6tt/turbo_dump_high_1",     "",                                ""},
    /* Rumble1        */ {"",                              "v8_muscle/v8muscle_offrumble",   "v6tt/v6tt_offrumble",        "eurosport/eurosport_rumbles_1",   "v12/supercar_exhaustrumbles"},
    /* Rumble2        */ {"",                              "",                               "",                           "eurosport/eurosport_rumbles_2",   ""},
    /* Rumble3        */ {"",                              "",                               "",                           "eurosport/eurosport_rumbles_3",   ""},
    /* Rumble4        */ {"",                              "",                               "",                           "eurosport/eurosport_rumbles_4",   ""},
    /* ExhaustResonation */ {"",                           "",                               "v6tt/exhaust_resonation_3",  "eurosport/exhaust_resonation_3",  "v12/exhaust_resonation_12"},
}};
// clang-format on

// ---- RPM bands: start < RPM < start + length, pitch RPM / reference ----
// Each type's on-throttle and off-throttle bands, each set in band order.
enum class eSet { On, Off };
// One line of the flat band table. Type and set choose the list the band goes to; the band itself
// names a clip slot, not a clip, so a slot such as OffLimiter can serve both sets.
struct sBandRow {
    eCarSoundType type;
    eSet set;
    CarSoundController::sBand band;
};
// Short names that keep the table rows below on one line each.
constexpr eCarSoundType T4 = eCarSoundType::FourCylTurbo, V8 = eCarSoundType::V8Muscle,
                        V6 = eCarSoundType::V6TwinTurbo, EU = eCarSoundType::EuroSport,
                        V12 = eCarSoundType::V12Supercar;
constexpr eSet On = eSet::On, Off = eSet::Off;
// clang-format off
constexpr sBandRow c_arBands[] = {
    // type set  slot               start     length    reference
    {T4,  On,  {S::OnIdle,          0.0f,     2598.9f,  2000.0f}},
    {T4,  On,  {S::OnLow,           1879.4f,  2556.3f,  3500.0f}},
    {T4,  On,  {S::OnMid,           3566.7f,  2592.8f,  5500.0f}},
    {T4,  On,  {S::OnHigh,          5453.4f,  1819.8f,  6500.0f}},
    {T4,  On,  {S::OffLimiter,      7200.0f,  2800.0f,  7200.0f}},
    {T4,  Off, {S::OffIdle,         0.0f,     2000.0f,  800.0f}},
    {T4,  Off, {S::OffLow,          1300.0f,  2200.0f,  3000.0f}},
    {T4,  Off, {S::OffMid,          3025.0f,  2702.4f,  4000.0f}},
    {T4,  Off, {S::OffHigh,         4747.4f,  2452.8f,  6500.0f}},
    {T4,  Off, {S::OffLimiter,      7072.4f,  2927.6f,  7200.0f}},

    {V8,  On,  {S::OnIdle,          0.0f,     2690.6f,  2268.0f}},
    {V8,  On,  {S::OnVeryLow,       1829.6f,  2595.9f,  3976.0f}},
    {V8,  On,  {S::OnLow,           3390.1f,  1721.9f,  4972.0f}},
    {V8,  On,  {S::OnMid,           4394.6f,  1946.2f,  5976.0f}},
    {V8,  On,  {S::OnHigh,          5587.4f,  1973.1f,  7732.0f}},
    {V8,  On,  {S::OffLimiter,      7497.8f,  2502.2f,  7892.0f}},
    {V8,  Off, {S::OffIdle,         0.0f,     1713.0f,  1000.0f}},
    {V8,  Off, {S::OffVeryLow,      1040.4f,  1838.6f,  2500.0f}},
    {V8,  Off, {S::OffLow,          2089.7f,  2538.1f,  3200.0f}},
    {V8,  Off, {S::OffMid,          3596.4f,  2914.8f,  4600.0f}},
    {V8,  Off, {S::OffHigh,         5695.1f,  1820.6f,  7000.0f}},
    {V8,  Off, {S::OffLimiter,      7291.5f,  2708.5f,  7892.0f}},

    {V6,  On,  {S::OnIdle,          0.0f,     2791.5f,  2484.0f}},
    {V6,  On,  {S::OnLow,           2026.9f,  2278.0f,  3756.0f}},
    {V6,  On,  {S::OnMid,           3399.1f,  2394.6f,  5104.0f}},
    {V6,  On,  {S::OnHigh,          5013.5f,  2349.8f,  7896.0f}},
    {V6,  On,  {S::OnLimiter,       7273.5f,  2726.5f,  6850.0f}},
    {V6,  Off, {S::OffIdle,         0.0f,     1372.2f,  1000.0f}},
    {V6,  Off, {S::OffIdleOffIdle,  995.5f,   1417.0f,  1390.0f}},
    {V6,  Off, {S::OffVeryLow,      1688.1f,  1541.3f,  2912.0f}},
    {V6,  Off, {S::OffLow,          2726.5f,  2044.8f,  4704.0f}},
    {V6,  Off, {S::OffMid,          3856.5f,  2313.9f,  5848.0f}},
    {V6,  Off, {S::OffHigh,         5662.5f,  1731.5f,  6580.0f}},
    {V6,  Off, {S::OffLimiter,      7246.6f,  2753.4f,  6400.0f}},

    {EU,  On,  {S::OnIdle,          0.0f,     1946.2f,  1488.0f}},
    {EU,  On,  {S::OnVeryLow,       1237.7f,  2125.6f,  2664.0f}},
    {EU,  On,  {S::OnLow,           2233.2f,  2582.9f,  4092.0f}},
    {EU,  On,  {S::OnMid,           4035.9f,  2269.1f,  4824.0f}},
    {EU,  On,  {S::OnHigh,          5040.4f,  2556.1f,  6612.0f}},
    {EU,  On,  {S::OffLimiter,      7443.9f,  2556.1f,  7500.0f}},
    {EU,  Off, {S::OffIdle,         0.0f,     1282.5f,  684.0f}},
    {EU,  Off, {S::OffVeryLow,      780.3f,   1775.8f,  1800.0f}},
    {EU,  Off, {S::OffLow,          1856.5f,  2008.9f,  3372.0f}},
    {EU,  Off, {S::OffMid,          3085.2f,  2322.9f,  4284.0f}},
    {EU,  Off, {S::OffHigh,         4269.1f,  3237.7f,  6264.0f}},
    {EU,  Off, {S::OffLimiter,      7336.3f,  2663.7f,  7500.0f}},

    {V12, On,  {S::OnIdle,          0.0f,     2700.0f,  1723.0f}},
    {V12, On,  {S::OnVeryLow,       2109.1f,  2000.0f,  3574.0f}},
    {V12, On,  {S::OnLow,           3200.0f,  2036.4f,  4013.0f}},
    {V12, On,  {S::OnMid,           4463.6f,  2263.6f,  5196.0f}},
    {V12, On,  {S::OnHigh,          5835.6f,  2224.2f,  7026.0f}},
    {V12, On,  {S::OffLimiter,      7982.1f,  2017.9f,  7522.0f}},
    {V12, Off, {S::OffIdle,         0.0f,     1679.9f,  1100.0f}},
    {V12, Off, {S::OffVeryLow,      1223.4f,  2093.7f,  2016.0f}},
    {V12, Off, {S::OffLow,          2653.7f,  2343.3f,  4465.0f}},
    {V12, Off, {S::OffMid,          4510.0f,  2020.7f,  5555.0f}},
    {V12, Off, {S::OffHigh,         5897.4f,  2090.7f,  6525.0f}},
    {V12, Off, {S::OffLimiter,      7766.8f,  2233.2f,  7522.0f}},
};
// clang-format on

// ---- Per-type values ----
// clang-format off
constexpr std::array<CarSoundController::sEngineSpec, kTypes> c_arEngineSpecs = {{
    //               min RPM  max RPM  resonance on / off  rumble windows: count, starts, lengths
    /* FourCylTurbo */ {800.0f,  7300.0f, 1.0f, 1.0f,  0, {},                         {}},
    /* V8Muscle     */ {1000.0f, 7500.0f, 1.0f, 1.0f,  1, {2265.8f},                  {4409.1f}},
    /* V6TwinTurbo  */ {1000.0f, 7300.0f, 1.0f, 0.5f,  1, {2466.4f},                  {5533.6f}},
    /* EuroSport    */ {684.0f,  7500.0f, 0.5f, 0.1f,  3, {3004.5f, 5291.5f, 6412.6f}, {1000.0f, 1000.0f, 1000.0f}},
    /* V12Supercar  */ {1100.0f, 8000.0f, 1.0f, 1.0f,  1, {5399.1f},                  {2529.2f}},
}};
// clang-format on

// The bands of each type and set, copied out of the table in its order.
struct sBandLists {
    // Both arrays are indexed by engine type.
    std::array<std::vector<CarSoundController::sBand>, kTypes> on, off;
};
// Built on the first call and never changed afterwards. OnBands and OffBands return spans into
// these vectors, and a controller keeps such spans in its members, so the lists have to outlive it
// and must not grow later.
const sBandLists& BandLists() {
    static const sBandLists lists = [] {
        sBandLists l;
        for (const sBandRow& row : c_arBands)
            (row.set == eSet::On ? l.on : l.off)[static_cast<std::size_t>(row.type)].push_back(row.band);
        return l;
    }();
    return lists;
}

// Compares as int so that a negative value cast to the enumeration is refused as well as qty and
// anything above it.
bool IsValidType(eCarSoundType type) {
    const int t = static_cast<int>(type);
    return t >= 0 && t < static_cast<int>(kTypes);
}

AudioClip* ClipOf(const engine::Handle<AudioClip>& clip) { return clip.Get(); }

// Plays a looped source that is silent, when it has a clip (a missing clip was reported at set-up).
void KeepPlaying(AudioSource* source) {
    // Called every frame for loops that should be running. The check for a playing source keeps a
    // loop from starting over each time.
    if (source && !source->IsPlaying() && source->Clip()) source->Play();
}

// Gives a one-shot source `clip` at `volume` and plays it; nothing without a clip.
void PlayClip(AudioSource* source, AudioClip* clip, float volume) {
    // Returns before touching the source, so a missing clip leaves the previous clip and volume in
    // place.
    if (!source || !clip) return;
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
}

bool IsOffroadSurface(carBase::eTrackType surface) {
    return surface == carBase::eTrackType::track_dirt || surface == carBase::eTrackType::track_snow;
}

// The race states in which a car's sounds follow the car.
bool IsSoundingState(GameController::GameState state) {
    using G = GameController::GameState;
    // Only the listed states hold the sounds back; a state added to the enumeration later counts
    // as sounding until it is listed here.
    switch (state) {
    case G::GameInactive:
    case G::GameIntro:
    case G::GameIntroFade:
    case G::GamePaused: return false;
    default: return true;
    }
}

} // namespace

// ---- Tables ----

const char* CarSoundController::ClipPath(eCarSoundType type, eCarSound slot) {
    // Both indices are checked before the table is read. An empty string therefore means either a
    // slot the type does not have or an argument out of range.
    const int s = static_cast<int>(slot);
    if (!IsValidType(type) || s < 0 || s >= static_cast<int>(kSlots)) return "";
    return c_arCarSounds[static_cast<std::size_t>(s)][static_cast<std::size_t>(type)];
}

// An invalid type gives an empty span, for which UpdateBands does nothing.
std::span<const CarSoundController::sBand> CarSoundController::OnBands(eCarSoundType type) {
    return IsValidType(type) ? std::span<const sBand>(BandLists().on[static_cast<std::size_t>(type)]) : std::span<const sBand>{};
}

std::span<const CarSoundController::sBand> CarSoundController::OffBands(eCarSoundType type) {
    return IsValidType(type) ? std::span<const sBand>(BandLists().off[static_cast<std::size_t>(type)]) : std::span<const sBand>{};
}

// An invalid type gets the first row, FourCylTurbo, the same replacement that Init makes, so the
// returned reference is usable for any argument.
const CarSoundController::sEngineSpec& CarSoundController::EngineSpec(eCarSoundType type) {
    return c_arEngineSpecs[IsValidType(type) ? static_cast<std::size_t>(type) : 0];
}

// Puts the number in place of the first "{0:0}", whose length is the 5 in the replace call. For
// example "skid_{0:0}" with 3 gives "skid_3". A format without the placeholder comes back
// unchanged.
std::string CarSoundController::FormatClipName(const char* format, int number) {
    std::string name = format;
    const std::size_t at = name.find("{0:0}");
    if (at != std::string::npos) name.replace(at, 5, std::to_string(number));
    return name;
}

// Asked again for each clip, so the quality setting at the time of loading decides the folder.
const char* CarSoundController::GetCarSoundRoot() {
    return QUALITY_SPECS::IsSoundHighQuality() ? c_carSoundRoot : c_carSoundRootLow;
}

// ---- Set-up ----

void CarSoundController::Init() {
    // Passing true extends the search to inactive objects, so a car that is still switched off is
    // found.
    carBase* car = GetComponentInParent<carBase>(true);
    m_car = car;
    if (!car) {
        // Nothing to follow: no clips, no sources, and the per-frame update stays idle.
        engine::Log::Error("CarSoundController.Init: the sound controller on " + GetGameObject()->GetName() +
                               " cannot find its car (no carBase on it or its parents); the car stays silent.",
                           this);
        return;
    }
    eCarSoundType type = car->carSoundType;
    // Slow devices share one engine sound set between the cars, so that fewer clips are loaded.
    const int deviceClass = static_cast<int>(CONST::DEVICE_CLASS);
    const bool everyCar = deviceClass == 7 || deviceClass == 8 || deviceClass == 9 || deviceClass == 10 || deviceClass == 16;
    const bool opponents = deviceClass == 1 || deviceClass == 2;
    // Both device groups lead to the same result, and only for opponents: the player's own car
    // keeps its type. The opponent takes the type from the race's player car, so that car has to
    // be known to the race before an opponent is initialised; otherwise the opponent keeps its own
    // type and a warning is logged.
    if (car->IsOpponent() && (everyCar || opponents)) {
        const GameController* race = GameController::instance.Get();
        if (const carController* player = race ? race->GetPlayer() : nullptr) {
            type = player->carSoundType;
        } else {
            engine::Log::Warning("CarSoundController.Init: device class " + std::to_string(deviceClass) +
                                     " gives opponents the player's engine sound, but the race has no player car; " +
                                     car->GetGameObject()->GetName() + " keeps its own engine sound (" +
                                     std::to_string(static_cast<int>(type)) + ").",
                                 this);
        }
    }
    // This path does not mark the car as an NPC car, so Update will run for opponents too.
    Init(type, false);
}

void CarSoundController::Init(eCarSoundType soundType, bool isNPC) {
    // Update returns early for an NPC car, which leaves its sources without per-frame volumes and
    // pitches.
    m_isNPCCar = isNPC;
    m_soundTypeIdx = static_cast<int>(soundType);
    m_offtrackType = TRACKS::GetTrackSpec(eTrack::current).m_soundType;
    // The type is settled here before anything is looked up with it. A value of 7, say, is
    // reported and becomes FourCylTurbo with index 0, so the code below can index by type without
    // another check.
    if (!IsValidType(soundType)) {
        engine::Log::Error("Invalid sound type for car... Overwriting with 4cyl. (CarSoundController.Init: sound type " +
                               std::to_string(m_soundTypeIdx) + " is out of range 0..4; using FourCylTurbo.)",
                           this);
        soundType = eCarSoundType::FourCylTurbo;
        m_soundTypeIdx = 0;
    }
    m_soundType = soundType;
    // The two spans and the spec pointer refer to tables that last for the whole run, so they need
    // no clean-up when Init runs again with another type.
    m_onBands = OnBands(soundType);
    m_offBands = OffBands(soundType);
    m_spec = &EngineSpec(soundType);
    for (std::size_t v = 0; v < m_carVolumes.size(); ++v)
        m_carVolumes[v] = GAME_SETTINGS::GetCarVolume(soundType, static_cast<eCarVolumeType>(v));

    // The order matters. The old sources go first, so a second Init does not stack a new set on
    // top of them. The clips come before the new sources, because CreateSources assigns clips and
    // decides from them which optional sources exist.
    RemoveSources();
    LoadClips();
    CreateSources();
    m_isInit = true;
    // The flag keeps a repeated Init from binding the same handler twice, which would run it twice
    // for one change.
    if (!m_listensToVolume) {
        VxCore::Instance().onVolumeChanged.Bind(this, &CarSoundController::OnExternalVolumeChange);
        m_listensToVolume = true;
    }
}

void CarSoundController::OnDisable() {
    // Unbinds only what Init bound, and clears the flag so that a later Init binds again.
    if (m_listensToVolume) {
        VxCore::Instance().onVolumeChanged.Unbind(this, &CarSoundController::OnExternalVolumeChange);
        m_listensToVolume = false;
    }
    m_srcOfftrackGravelToRoad = nullptr;
    m_srcOfftrackRoadToGravel = nullptr;
}

// Returns null after logging the full path. Callers store the null, and the play helpers skip it,
// so one missing clip silences one sound and leaves the others working.
AudioClip* CarSoundController::LoadClip(const std::string& path) const {
    const std::string full = std::string(GetCarSoundRoot()) + path;
    AudioClip* clip = engine::Resources::Load<AudioClip>(full);
    if (!clip)
        engine::Log::Error("Cannot find audioclip : " + full + " (CarSoundController: no such clip below Resources); " +
                               "that sound stays silent.",
                           this);
    return clip;
}

void CarSoundController::LoadClips() {
    // 1. The engine slots of the type.
    for (std::size_t s = 0; s < kSlots; ++s) {
        // An empty path is a slot the type does not have, so it is stored as null without the
        // error that LoadClip would log. CreateSources later reads that null as a reason to leave
        // out the turbo, rumble or exhaust source.
        const char* path = ClipPath(m_soundType, static_cast<eCarSound>(s));
        m_arAudioClips[s] = *path ? LoadClip(path) : nullptr;
    }
    // 2. Damage.
    for (std::size_t k = 0; k < c_arCarDamageSounds.size(); ++k) m_arDamageAudioClips[k] = LoadClip(c_arCarDamageSounds[k]);
    // 3. The numbered families.
    for (int n = 1; n <= c_nbBackFires; ++n)
        m_arBackfireClips[static_cast<std::size_t>(n - 1)] = LoadClip(FormatClipName(c_szBackfireFormat, n));
    for (int n = 1; n <= c_nbGearClips; ++n)
        m_arGearClips[static_cast<std::size_t>(n - 1)] = LoadClip(FormatClipName(c_szGearClipFormat, n));
    for (int n = 1; n <= c_nbTireSkidClips; ++n)
        m_arTireSkidClips[static_cast<std::size_t>(n - 1)] = LoadClip(FormatClipName(c_szTireSkidClipFormat, n));
    // 4. Transitions.
    m_srcOfftrackGravelToRoad = LoadClip(c_szGravelToRoad);
    m_srcOfftrackRoadToGravel = LoadClip(c_szRoadToGravel);
    // 5. The track's off-road loops.
    const auto loadPair = [this](std::array<engine::Handle<AudioClip>, 2>& into, const std::array<const char*, 2>& paths) {
        into[0] = LoadClip(paths[0]);
        into[1] = LoadClip(paths[1]);
    };
    // Emptied first because Init may run again on a track with another set. Without this, snow
    // clips from a DirtAndSnow track would remain after a change to Dirt, which loads only the
    // gravel pair.
    m_arOfftrackGravelClips = {};
    m_arOfftrackSnowClips = {};
    switch (m_offtrackType) {
    // Sand goes into the gravel pair as well, so UpdateOffroad needs to tell only snow from
    // everything else.
    case eOffroadSoundType::Dirt: loadPair(m_arOfftrackGravelClips, c_arGravelPair); break;
    case eOffroadSoundType::DirtAndSnow:
        loadPair(m_arOfftrackGravelClips, c_arGravelPair);
        loadPair(m_arOfftrackSnowClips, c_arSnowPair);
        break;
    case eOffroadSoundType::Sand: loadPair(m_arOfftrackGravelClips, c_arSandPair); break;
    default:
        engine::Log::Warning("Invalid track sound type! (CarSoundController.Init: off-road sound set " +
                                 std::to_string(static_cast<int>(m_offtrackType)) +
                                 " is out of range 0..2; the car has no off-road loops.)",
                             this);
        break;
    }
    m_tireStartClip = LoadClip(c_szTireStartClip);
}

// Makes a child object that holds one 3D source at the parent's position. It starts silent and
// does not play by itself: the volume stays 0 until a later step sets it, so a new loop cannot
// burst out at full level before the first update. The clip may be null for sources that get one
// when they play.
AudioSource* CarSoundController::NewSource(engine::Transform* parent, const std::string& name, AudioClip* clip,
                                           bool loop, bool linear) {
    engine::GameObject* holder = engine::GameObject::Create(name);
    holder->GetTransform()->SetParent(parent, false);
    holder->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    AudioSource* source = holder->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    source->SetClip(clip);
    source->SetMinDistance(10.0f);
    source->SetVolume(0.0f);
    source->SetDopplerLevel(0.0f);
    source->SetSpatialBlend(1.0f);
    if (linear) source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    return source;
}

// Builds the sources in the same order as the bands, so index i of m_arMotorOn belongs to index i
// of m_onBands; UpdateBands depends on that pairing. Optional sources are made only when their
// clip was loaded, and their handles otherwise stay empty, which the users of those handles check
// for.
void CarSoundController::CreateSources() {
    engine::Transform* self = GetTransform();
    const auto single = [&](const char* name, AudioClip* clip, bool loop, bool linear) {
        AudioSource* source = NewSource(self, name, clip, loop, linear);
        m_created.push_back(source->GetGameObject());
        return source;
    };
    const auto slotClip = [this](eCarSound slot) { return m_arAudioClips[static_cast<std::size_t>(slot)].Get(); };

    engine::GameObject* motor = engine::GameObject::Create("Motor");
    motor->GetTransform()->SetParent(self, false);
    motor->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    // Only the parent object is recorded for the motor sources. Destroying it takes its children
    // along, so they need no entries of their own.
    m_created.push_back(motor);
    for (std::size_t i = 0; i < m_onBands.size(); ++i)
        m_arMotorOn.push_back(
            NewSource(motor->GetTransform(), "MotorOn" + std::to_string(i), slotClip(m_onBands[i].slot), true, true));
    for (std::size_t i = 0; i < m_offBands.size(); ++i)
        m_arMotorOff.push_back(
            NewSource(motor->GetTransform(), "MotorOff" + std::to_string(i), slotClip(m_offBands[i].slot), true, true));

    // The turbo needs both a clip and the player's setting. Without the source PlayTurbo returns
    // at once, which is how the setting takes effect; changing it later needs another Init.
    if (slotClip(S::TurboDumpLow) && GAME_SETTINGS::BOVSound() == eActiveState::enabled)
        m_srcTurbo = single("Turbo", slotClip(S::TurboDumpLow), false, false);
    if (slotClip(S::Rumble1)) m_srcMotorOffRumble = single("Rumble", slotClip(S::Rumble1), true, false);
    if (slotClip(S::ExhaustResonation))
        m_srcExhaustResonation = single("Exhaust", slotClip(S::ExhaustResonation), true, false);
    // These one-shots have no fixed clip: a random or matching one is set each time they play.
    m_srcGear = single("Gear", nullptr, false, false);
    m_srcBackfire = single("Backfire", nullptr, false, false);
    m_offroadTransition = single("OffroadTransition", nullptr, false, false);
    m_offroadDrive = single("OffroadDrive", nullptr, true, true);
    m_offroadDrift = single("OffroadDrift", nullptr, true, true);
    m_srcTireStart = single("TireStart", m_tireStartClip.Get(), false, false);
    m_srcTireSkid = single("TireSkid", ClipOf(m_arTireSkidClips[0]), true, true);
    m_srcDamage = single("Damage", nullptr, false, false);
    // The scrape loop uses the damage clip of the same kind, in a source of its own, so that a
    // single impact and a lasting scrape can sound together.
    const std::size_t scrape = static_cast<std::size_t>(eCarDamageSound::ScrapeBarrier);
    m_srcScrape = single("BarrierScrape", ClipOf(m_arDamageAudioClips[scrape]), true, false);
}

// Destroys at once, so the old objects are gone before CreateSources adds others with the same
// names. The motor lists have to be emptied because CreateSources appends to them, and the three
// optional handles because it may not assign them again.
void CarSoundController::RemoveSources() {
    for (const engine::Handle<engine::GameObject>& created : m_created)
        if (engine::GameObject* go = created.Get()) engine::Object::DestroyImmediate(go);
    m_created.clear();
    m_arMotorOn.clear();
    m_arMotorOff.clear();
    m_srcMotorOffRumble = m_srcExhaustResonation = m_srcTurbo = nullptr;
    // Makes UpdateOffroad see a surface change on its next off-road frame; otherwise the new drive
    // and drift sources would stay without clips.
    m_lastTrackType = carBase::eTrackType::track_none;
}

// Calls f for each source that still exists, passing over empty handles. A source added to the
// class has to be listed here too, or muting and the distance setters will miss it.
template <class F> void CarSoundController::ForEachSource(F&& f) const {
    for (const auto& source : m_arMotorOn)
        if (AudioSource* s = source.Get()) f(*s);
    for (const auto& source : m_arMotorOff)
        if (AudioSource* s = source.Get()) f(*s);
    for (const engine::Handle<AudioSource>* source :
         {&m_srcMotorOffRumble, &m_srcExhaustResonation, &m_srcTurbo, &m_srcGear, &m_srcDamage, &m_srcScrape,
          &m_srcBackfire, &m_srcTireStart, &m_srcTireSkid, &m_offroadTransition, &m_offroadDrive, &m_offroadDrift})
        if (AudioSource* s = source->Get()) f(*s);
}

// ---- Per frame ----

void CarSoundController::Update() {
    const float timeScale = engine::Time::TimeScale();
    // 1. A pause restarts the unmute delay.
    if (timeScale == 0.0f) {
        // While time stands still the countdown is set back to its full length each frame. After
        // the pause it falls by one per frame and unmutes at 0, unless a forced mute holds it.
        // Returning here also leaves load, fades and volumes as they were.
        m_unmuteDelay = m_nbUnmuteDelayFrames;
        return;
    }
    // 2.
    carBase* car = m_car.Get();
    if (m_isNPCCar || !m_isInit || !car) return;
    // 3.
    if (m_unmuteDelay > 0 && !m_forceMute && --m_unmuteDelay == 0) SetMute(false);
    // 4.
    const float deltaTime = engine::Time::DeltaTime();
    // Placed before the check of the race state, so a fade goes on in states where the engine and
    // tyre steps are skipped.
    UpdateFade(deltaTime);
    // 5.
    if (const GameController* race = GameController::instance.Get(); race && !IsSoundingState(race->GameCurrentState()))
        return;

    // 6. Load from the change of the motor value.
    const float speedCurrent = car->SpeedCurrent();
    const float speedLast = car->SpeedLast();
    // Load is a running sum of speed changes: it rises while the car gains speed and falls below 0
    // while it slows. The smoothing below pulls it back, so a steady speed lets it settle.
    m_load += (speedCurrent - speedLast) * m_loadScale;
    // 7. RPM; the smoothing starts from rest every frame.
    constexpr float kNoMaxSpeed = std::numeric_limits<float>::infinity();
    float velocity = 0.0f;
    float rpm = 0.0f;
    // Reversing has its own branch because speedCurrent is then negative and the forward formula
    // would give only the minimum RPM. With speedCurrent at -0.2 and a maximum of 7300 the result
    // is 1.75 * 0.2 * 7300 = 2555 RPM. The load is drawn towards 1 with a twentieth of the usual
    // smoothing time, so the engine sounds under power.
    if (car->IsCarReverse(-1.5f) && speedCurrent < 0.1f) {
        m_load = Mathf::SmoothDamp(m_load, 1.0f, velocity, m_loadSmooth / 20.0f, kNoMaxSpeed, deltaTime);
        rpm = std::max(800.0f, -1.75f * speedCurrent * m_spec->motorMaxRPM);
    } else {
        m_load = Mathf::SmoothDamp(m_load, 0.0f, velocity, m_loadSmooth, kNoMaxSpeed, deltaTime);
        // Lifting off at speed releases the turbo: the car must be above half of the speed scale,
        // slowing, and the load below -1. This can hold for many frames, so the call is not forced
        // and PlayTurbo spaces the sounds out.
        if (speedCurrent > 0.5f && speedCurrent < speedLast && m_load < -1.0f) PlayTurbo(false);
        // GearTreshMult clamps the gear to the car's table (a replayed gear may lie outside it).
        rpm = std::max(m_spec->motorMinRPM, car->GearTreshMult() * speedCurrent * m_spec->motorMaxRPM);
    }
    // 8. Wobble and load offset.
    timeCnt += deltaTime * std::min(car->SlideSpeed() * rpmOffsetSlideMult, 20.0f);
    if (timeCnt > 10.0f) timeCnt -= 10.0f;
    const float offset = std::sin(timeCnt) * car->MySpeed() * rpmOffsetSpeedMult;
    // Shifts the mix towards the on-throttle set with speed: 25 gives 0.5, and 50 or more gives
    // the full 1.
    const float loadOffset = Mathf::Clamp(car->MySpeed() * 0.02f, 0.0f, 1.0f);
    // 9.
    m_lastMotorInput = {rpm, offset, loadOffset};
    UpdateMotor(rpm, offset, loadOffset);
    UpdateTireSkid(*car);
    UpdateOffroad(*car);
    // 10. The delayed blow-off.
    const float now = engine::Time::GameTime();
    // 0 stands for no request pending, so it is written back after playing. The comparison
    // multiplies the clock by the time scale, just as PlayDelayedTurbo did when it stored the
    // time. The call is forced because the delay has already been served.
    if (m_turboNextTime != 0.0f && m_turboNextTime < now * timeScale) {
        PlayTurbo(true);
        m_turboNextTime = 0.0f;
    }
    // 11. The scrape loop outlasts the last contact a little.
    if (AudioSource* scrape = m_srcScrape.Get(); scrape && scrape->IsPlaying()) {
        // PlayStaySound renews m_lastScrapeTime on each contact step. The loop stops once those
        // calls have ceased for the delay, or at once when the car is nearly still even if it
        // still touches the barrier.
        if (now > m_lastScrapeTime + c_scrapeTimeDelay * timeScale || std::fabs(car->MySpeed()) < c_minScrapeSpeed)
            scrape->Stop();
    }
}

// Moves both master volumes towards silence or towards the settings. Fading out takes 0.2 per
// second, so a volume of 1 is gone after 5 seconds; fading in takes 0.1 per second, so it needs
// 10. The exact comparisons work because max and min return the target itself once it is reached,
// and the fade ends only when both volumes have arrived.
void CarSoundController::UpdateFade(float deltaTime) {
    if (m_fadeState == eFadeState::Out) {
        m_volumeSFX = std::max(0.0f, m_volumeSFX - 0.2f * deltaTime);
        m_volumeEngine = std::max(0.0f, m_volumeEngine - 0.2f * deltaTime);
        if (m_volumeSFX == 0.0f && m_volumeEngine == 0.0f) m_fadeState = eFadeState::None;
    } else if (m_fadeState == eFadeState::In) {
        // Read again each frame, so a setting changed during the fade becomes the new target.
        const float sfx = GAME_SETTINGS::SoundFxVolume();
        const float engineVolume = GAME_SETTINGS::EngineFxValue();
        m_volumeSFX = std::min(sfx, m_volumeSFX + 0.1f * deltaTime);
        m_volumeEngine = std::min(engineVolume, m_volumeEngine + 0.1f * deltaTime);
        if (m_volumeSFX == sfx && m_volumeEngine == engineVolume) m_fadeState = eFadeState::None;
    }
}

// ---- Engine step ----

void CarSoundController::UpdateMotor(float curRPM, float rpmOffset, float loadOffset) {
    if (!m_isInit) return;
    // The clamped value drives the rumble and the exhaust; the wobble is added only for the bands,
    // which may therefore see an RPM slightly outside the limits.
    const float rpm = Mathf::Clamp(curRPM, c_minRPM, c_maxRPM);
    const float bandRpm = rpm + rpmOffset;
    // The gain that the on and off sets divide between them. With m_load at -0.4 and an offset of
    // 1, onLoad is 0.6: the on set gets 0.6 of v and the off set 0.4, each then scaled by its own
    // car volume.
    const float v = m_volumeEngineMult * m_volumeEngine;
    // 2.
    const float onLoad = Mathf::Clamp01(m_load + loadOffset);
    // 1, 3, 4.
    UpdateBands(m_arMotorOn, m_onBands, bandRpm, onLoad * v * CarVolume(eCarVolumeType::MotorOn), "MotorOn", true);
    UpdateBands(m_arMotorOff, m_offBands, bandRpm, (1.0f - onLoad) * v * CarVolume(eCarVolumeType::MotorOff),
                "MotorOff", false);

    // 5. Rumble while lifting inside a window.
    if (AudioSource* rumble = m_srcMotorOffRumble.Get()) {
        // Takes the first window that contains the RPM, with its start excluded and its end
        // included. A type with a rumbleCount of 0 never finds one.
        int window = -1;
        for (int w = 0; w < m_spec->rumbleCount && window < 0; ++w) {
            const float start = m_spec->rumbleStarts[static_cast<std::size_t>(w)];
            if (rpm > start && rpm <= start + m_spec->rumbleLengths[static_cast<std::size_t>(w)]) window = w;
        }
        if (window >= 0) {
            if (!rumble->IsPlaying()) {
                // A clip is drawn only when the loop starts, so it does not change while the RPM
                // stays inside windows. The draw is independent of which window matched, and
                // rumbleCount bounds both the windows and the clips to choose from.
                const int pick = static_cast<int>(S::Rumble1) + engine::Random::Range(0, m_spec->rumbleCount);
                if (AudioClip* clip = m_arAudioClips[static_cast<std::size_t>(pick)].Get()) {
                    rumble->SetClip(clip);
                    rumble->Play();
                }
            }
            // The window decides whether the rumble runs, this line how loud it is. At 3100 RPM
            // the first factor is 900 / 1800 = 0.5; with a load of -0.5 the product is 0.25 of v.
            // A load of 0 or more gives silence while the loop keeps running.
            rumble->SetVolume((Mathf::Clamp(rpm, 2200.0f, 4000.0f) - 2200.0f) / 1800.0f *
                              std::fabs(Mathf::Clamp(m_load, -1.0f, 0.0f)) * v * CarVolume(eCarVolumeType::Rumble));
        } else if (rumble->IsPlaying()) {
            rumble->Stop();
        }
    }

    // 6. Exhaust resonance, louder the harder the load either way.
    if (AudioSource* exhaust = m_srcExhaustResonation.Get()) {
        KeepPlaying(exhaust);
        exhaust->SetPitch(rpm / c_resonanceReferenceRPM);
        // A load of 3 either way is full strength. For V6TwinTurbo a load of 1.5 gives 0.5 * 1.0 =
        // 0.5, while -1.5 gives 0.5 * 0.5 = 0.25, so lifting is quieter than accelerating.
        const float c = Mathf::Clamp(m_load / 3.0f, -1.0f, 1.0f);
        const float share = c > 0.0f ? c * m_spec->resonanceOnVolume : std::fabs(c) * m_spec->resonanceOffVolume;
        exhaust->SetVolume(v * share * CarVolume(eCarVolumeType::Exhaust));
    }
}

// Plays one engine set at the given RPM. It finds up to two bands that contain the RPM, silences
// the others, then gives one band the whole gain or fades between two neighbours. Silenced loops
// are turned down, not stopped. With warnInsideRangeOnly an RPM at or beyond the limits that fits
// no band passes without a warning; the off set warns in that case too.
void CarSoundController::UpdateBands(const std::vector<engine::Handle<AudioSource>>& sources,
                                     std::span<const sBand> bands, float rpm, float gain, const char* setName,
                                     bool warnInsideRangeOnly) {
    // The shorter length guards the indexing below should sources and bands ever differ in number.
    const std::size_t count = std::min(sources.size(), bands.size());
    if (count == 0) return;
    int first = -1, second = -1;
    for (std::size_t b = 0; b < count; ++b) {
        AudioSource* source = sources[b].Get();
        const bool contains = rpm > bands[b].start && rpm < bands[b].start + bands[b].length;
        // A third band that contains the RPM falls to the other branch and is silenced, so no more
        // than two are heard.
        if (contains && (first < 0 || second < 0)) {
            (first < 0 ? first : second) = static_cast<int>(b);
            KeepPlaying(source);
        } else if (source) {
            source->SetVolume(0.0f);
        }
    }
    if (first < 0 && (!warnInsideRangeOnly || (rpm > c_minRPM && rpm < c_maxRPM)))
        engine::Log::Warning(std::string("Missing ") + setName + " sound for RPM :" + engine::FormatFloat(rpm) +
                                 " (CarSoundController.UpdateMotor: outside every band of 0 to 10000 RPM; " +
                                 "cross-fading the first two bands).",
                             this);
    // Volume and pitch are set together. The pitch is the ratio to the band's reference, so a clip
    // referenced at 3500 RPM plays at 2.0 for 7000. A source that is gone is skipped, and its
    // share of the gain is simply not heard.
    const auto set = [&](std::size_t b, float volume) {
        if (AudioSource* source = sources[b].Get()) {
            source->SetVolume(volume);
            source->SetPitch(rpm / bands[b].reference);
        }
    };
    if (first >= 0 && second < 0) {
        set(static_cast<std::size_t>(first), gain);
        return;
    }
    // Two bands, or none (then the first two): a cross-fade of band i and i + 1. Out of every
    // band the share is clamped, so that neither band plays louder than one band alone.
    const std::size_t i = first < 0 ? 0 : static_cast<std::size_t>(first);
    // The last band has no neighbour to fade with, so it takes the whole gain.
    if (i + 1 >= count) {
        set(i, gain);
        return;
    }
    // The fade runs across the stretch that both bands cover. For FourCylTurbo on throttle, OnIdle
    // ends at 2598.9 and OnLow starts at 1879.4, an overlap of 719.5. At 2200 RPM d is 320.6 /
    // 719.5, about 0.45, so OnIdle gets 0.55 of the gain and OnLow 0.45. Bands that only touch
    // have an overlap of 0 and would divide by it, hence the fixed 1.
    const float overlap = bands[i].start + bands[i].length - bands[i + 1].start;
    const float d = overlap != 0.0f ? Mathf::Clamp01((rpm - bands[i + 1].start) / overlap) : 1.0f;
    set(i, gain * (1.0f - d));
    set(i + 1, gain * d);
}

// ---- Tyres and off-road ----

float CarSoundController::BurnoutStrength(const carBase& car) {
    // Gives the part of the burnout still to come, from 1 down to 0. burnoutTimer is an end time
    // on this scaled clock: with an end at 20, a length of 4 and the clock at 19 the result is
    // 0.25. A length of 0 gives 0 instead of a division by zero.
    const float clock = engine::Time::GameTime() * engine::Time::TimeScale();
    return car.burnoutLength > 0.0f ? Mathf::Clamp01((car.burnoutTimer - clock) / car.burnoutLength) : 0.0f;
}

// Combines slide, burnout, e-brake and reverse gear into one slip value that sets the volume and
// pitch of the skid loop. s collects the slip and v the speed; both are raised before the
// threshold is tested, so a burnout can be heard on a car that hardly moves.
void CarSoundController::UpdateTireSkid(carBase& car) {
    AudioSource* skid = m_srcTireSkid.Get();
    if (!skid) return;
    // 1.
    KeepPlaying(skid);
    float s = std::fabs(car.SlideSpeed());
    float v = std::fabs(car.MySpeed());
    // 2.
    if (car.burnoutTimer != 0.0f) {
        // At half strength this adds 15 to the slip and 60 to the speed. Storing the slide sign
        // first keeps the loop from switching clips while the burnout lasts.
        const float f = BurnoutStrength(car);
        m_lastTireSkidSign = car.SlideSign();
        s += 30.0f * f;
        v += 80.0f * f + 20.0f;
    }
    // 3. A fading e-brake squeals, but not one held down for good.
    float b = 0.0f;
    // The speed is signed here, so it has to exceed 20 going forward. A missing handbrake control
    // counts as not held. The squeal gives way to real sliding: with half of the brake time left
    // and s at 5 it is 0.5 * 17 * 0.5 = 4.25, and from s at 10 it is 0.
    if (car.EBrake() && 2.0f * car.MySpeed() > 40.0f) {
        const HandbrakeController* control = HandbrakeController::INSTANCE.Get();
        if (!control || !control->IsEbrakeHeld())
            b = car.EBrakeRemainingTimeNorm() * 17.0f * (1.0f - Mathf::Clamp01(s / 10.0f));
    }
    // 4.
    if (car.GearCurrent() == -1) s += car.MySpeed() / 3.0f;
    // 5.
    float volume = 0.0f;
    if (b + s > 2.0f && car.HasRearWheelOnGround()) {
        // A slide that changes side gets a newly drawn clip, so a chain of drifts does not repeat
        // one loop. While the brake squeals the clip is left alone.
        if (b == 0.0f && car.SlideSign() != m_lastTireSkidSign) {
            if (AudioClip* clip = m_arTireSkidClips[static_cast<std::size_t>(engine::Random::Range(0, c_nbTireSkidClips))].Get()) {
                skid->SetClip(clip);
                skid->Play();
            }
        }
        // Speed counts fully from 12 and slip from 20. With v at 6 and a slip of 10 the two
        // factors give 0.5 * 0.5 = 0.25 before the master volume is applied.
        volume = Mathf::Clamp01(v / 12.0f) * Mathf::Clamp01((b + s) / 20.0f) * m_volumeSFX * 0.55f;
        skid->SetPitch(0.7f + 0.01f * s);
        m_lastTireSkidSign = car.SlideSign();
    } else {
        skid->Stop();
    }
    // 6. Loose ground muffles the tyres.
    if (IsOffroadSurface(car.TrackType())) volume *= 0.25f;
    // Set on both paths, so a car below the threshold, or without a rear wheel on the ground, ends
    // with volume 0.
    skid->SetVolume(volume);
}

// Plays a one-shot when the car crosses between road and loose ground, then balances two loops
// while it stays there: drive for rolling and drift for sliding.
void CarSoundController::UpdateOffroad(carBase& car) {
    using TrackType = carBase::eTrackType;
    float v = std::fabs(car.MySpeed());
    const TrackType surface = car.TrackType();
    const bool offroad = IsOffroadSurface(surface);
    // 1.
    AudioSource* transition = m_offroadTransition.Get();
    // Follows speed within limits: 10 gives the lower bound of 0.8, 24 gives 1.2, and 30 or more
    // gives 1.5.
    const float transitionPitch = Mathf::Clamp(v / 20.0f, 0.8f, 1.5f);
    const auto playTransition = [&](const engine::Handle<AudioClip>& clip) {
        // At 15 or slower the crossing makes no sound, but the callers below still change the
        // flag, so the sound does not come late when the car speeds up.
        if (v <= 15.0f || !transition || !clip.Get()) return;
        transition->SetClip(clip.Get());
        transition->SetPitch(transitionPitch);
        transition->Play();
    };
    // The flag remembers which side the car was last on, so each crossing is handled once and not
    // on every frame. A surface that is neither road, none, dirt nor snow leaves it as it is.
    if (m_offtrackSoundPlayed && (surface == TrackType::track_road || surface == TrackType::track_none)) {
        playTransition(m_srcOfftrackGravelToRoad);
        m_offtrackSoundPlayed = false;
    } else if (!m_offtrackSoundPlayed && !car.isOfftrack && offroad) {
        playTransition(m_srcOfftrackRoadToGravel);
        m_offtrackSoundPlayed = true;
    }
    // 2.
    if (transition && transition->IsPlaying()) transition->SetVolume(Mathf::Clamp01(v / 30.0f) * m_volumeSFX * 0.4f);

    // 3.
    AudioSource* drive = m_offroadDrive.Get();
    AudioSource* drift = m_offroadDrift.Get();
    if (!drive || !drift) return;
    if (!offroad) {
        for (AudioSource* loop : {drive, drift}) {
            loop->SetVolume(0.0f);
            loop->Stop();
        }
        return;
    }
    // Clips are assigned only when the loose surface differs from the last one. m_lastTrackType is
    // not changed on the road, so going back to the same ground keeps the clips.
    if (surface != m_lastTrackType) {
        const auto& pair = surface == TrackType::track_snow ? m_arOfftrackSnowClips : m_arOfftrackGravelClips;
        drive->SetClip(pair[0].Get());
        drift->SetClip(pair[1].Get());
        m_lastTrackType = surface;
    }
    float s = std::fabs(car.SlideSpeed());
    if (car.burnoutTimer != 0.0f) {
        // The same boost as for the skid loop, so spinning the wheels on the spot throws up gravel
        // noise as well.
        const float f = BurnoutStrength(car);
        v += 80.0f * f + 20.0f;
        s += 30.0f * f;
    }
    // a and c rise with speed and slide, and their product is the drift share; g is the overall
    // level, full from a speed of 25. At v = 25 and s = 10 they are 1, 0.5 and 1, so drive and
    // drift each get half. The two shares always add up to g, which keeps the loudness even as a
    // slide builds.
    const float a = Mathf::Clamp01(v / 12.0f);
    const float c = Mathf::Clamp01(s / 20.0f);
    const float g = Mathf::Clamp01(2.0f * v / 50.0f);
    const float pitch = 0.5f + 0.01f * s;
    KeepPlaying(drive);
    KeepPlaying(drift);
    drive->SetVolume(g * (1.0f - a * c) * m_volumeSFX * 0.65f);
    drift->SetVolume(g * a * c * m_volumeSFX * 0.65f);
    drive->SetPitch(pitch);
    drift->SetPitch(pitch);
}

// ---- One-shots ----

void CarSoundController::PlayGearUp() {
    AudioSource* gear = m_srcGear.Get();
    // A gear sound still playing swallows the whole call, including the tyre chirp and the
    // backfire, so quick shifts do not pile up.
    if (!gear || gear->IsPlaying()) return;
    PlayClip(gear, m_arGearClips[static_cast<std::size_t>(engine::Random::Range(0, c_nbGearClips))].Get(),
             m_volumeSFX * 0.3f);
    // A random draw lets only some of the shifts chirp the tyres.
    if (engine::Random::Range(0, 6) == 0) DoTireStart();
    PlayBackfire();
}

void CarSoundController::PlayBackfire() {
    AudioSource* backfire = m_srcBackfire.Get();
    if (!backfire || backfire->IsPlaying()) return;
    PlayClip(backfire, m_arBackfireClips[static_cast<std::size_t>(engine::Random::Range(0, c_nbBackFires))].Get(),
             m_volumeSFX * 0.4f);
    // The car is told even when the clip was missing, but not when an earlier backfire is still
    // playing.
    if (carBase* car = m_car.Get()) car->OnBackfireAudio();
}

// Stores a due time that Update checks each frame. A second call before then moves the time back,
// so two quick shifts give one blow-off. During a pause the request is dropped.
void CarSoundController::PlayDelayedTurbo() {
    const float timeScale = engine::Time::TimeScale();
    if (timeScale == 0.0f) return;
    m_turboNextTime = engine::Time::GameTime() * timeScale + c_turboDelay;
}

// Plays the blow-off that suits the car's speed. Without force, requests closer together than
// c_turboMinTime are ignored. The time scale is checked first because the clock below is divided
// by it.
void CarSoundController::PlayTurbo(bool force) {
    AudioSource* turbo = m_srcTurbo.Get();
    const float timeScale = engine::Time::TimeScale();
    const carBase* car = m_car.Get();
    if (!turbo || timeScale == 0.0f || !car) return;
    const float now = engine::Time::GameTime() / timeScale;
    if (!force && now - m_turboLastTime < c_turboMinTime) return;
    // Stamped before the check for a playing source, so a request that finds the turbo busy also
    // restarts the waiting time.
    m_turboLastTime = now;
    if (turbo->IsPlaying()) return;
    const float speed = car->SpeedCurrent();
    // Three clips by speed: 0.5 takes the low one, 0.7 the middle one, and 0.8 or more the high
    // one.
    const eCarSound slot = speed < 0.6f ? S::TurboDumpLow : speed < 0.8f ? S::TurboDumpMed : S::TurboDumpHigh;
    PlayClip(turbo, m_arAudioClips[static_cast<std::size_t>(slot)].Get(),
             m_volumeEngine * CarVolume(eCarVolumeType::Turbo));
}

// Sets no volume of its own; the chirp plays at whatever level the source was last given, for
// instance by SetMute.
void CarSoundController::DoTireStart() {
    if (AudioSource* start = m_srcTireStart.Get(); start && start->Clip()) start->Play();
}

void CarSoundController::PlayDamage(eCarDamageSound kind) {
    // Counted and remembered before any check, so the counters show what was asked for even when
    // nothing is played.
    ++m_damageSoundCount;
    m_lastDamageSound = kind;
    const int k = static_cast<int>(kind);
    if (k < 0 || k >= static_cast<int>(m_arDamageAudioClips.size())) {
        engine::Log::Warning("CarSoundController.PlayDamage: damage sound " + std::to_string(k) +
                                 " is out of range 0..4; no sound is played.",
                             this);
        return;
    }
    AudioSource* damage = m_srcDamage.Get();
    const carBase* car = m_car.Get();
    // An impact sound is not cut off by the next one; hits that arrive while it plays are silent.
    if (!damage || !car || damage->IsPlaying()) return;
    PlayClip(damage, m_arDamageAudioClips[static_cast<std::size_t>(k)].Get(),
             std::fabs(car->SpeedCurrent()) * m_volumeSFX * 0.5f);
}

void CarSoundController::PlayStaySound(eCarDamageSound kind) {
    ++m_staySoundCount;
    m_lastStaySound = kind;
    // Only the barrier scrape has a loop; other kinds are counted and go no further.
    if (kind != eCarDamageSound::ScrapeBarrier) return;
    AudioSource* scrape = m_srcScrape.Get();
    const carBase* car = m_car.Get();
    if (!scrape || !car) return;
    // Renewed even when the loop does not start, because Update measures the time since the last
    // contact from here.
    m_lastScrapeTime = engine::Time::GameTime();
    if (!scrape->IsPlaying() && std::fabs(car->MySpeed()) > c_minScrapeSpeed) KeepPlaying(scrape);
    // Set on each call, so the scrape follows the speed while contact lasts: at 10 it is half of
    // the upper level, and from 20 it stays there.
    scrape->SetVolume(Mathf::Clamp01(car->MySpeed() / 20.0f) * m_volumeSFX * 0.5f);
}

// ---- Volume ----

void CarSoundController::SetMute(bool isMute) {
    // Ends any fade, since one left running would move the master volumes away from the values set
    // below. The sources are muted and given their levels right away, because Update may be
    // standing still in a pause or returning early in the current race state. Update's later
    // frames replace the loop volumes with ones that follow the car.
    m_isMute = isMute;
    m_fadeState = eFadeState::None;
    m_volumeSFX = isMute ? 0.0f : GAME_SETTINGS::SoundFxVolume();
    m_volumeEngine = isMute ? 0.0f : GAME_SETTINGS::EngineFxValue();
    ForEachSource([isMute](AudioSource& source) { source.SetMute(isMute); });
    const auto setVolume = [](const engine::Handle<AudioSource>& source, float volume) {
        if (AudioSource* s = source.Get()) s->SetVolume(volume);
    };
    for (const auto& source : m_arMotorOn) setVolume(source, m_volumeEngine * CarVolume(eCarVolumeType::MotorOn));
    for (const auto& source : m_arMotorOff) setVolume(source, m_volumeEngine * CarVolume(eCarVolumeType::MotorOff));
    setVolume(m_srcMotorOffRumble, m_volumeEngine * CarVolume(eCarVolumeType::Rumble));
    setVolume(m_srcExhaustResonation, m_volumeEngine * CarVolume(eCarVolumeType::Exhaust));
    setVolume(m_srcTurbo, m_volumeEngine * CarVolume(eCarVolumeType::Turbo));
    setVolume(m_srcGear, m_volumeSFX * 0.3f);
    setVolume(m_srcDamage, m_volumeSFX * 0.5f);
    setVolume(m_srcScrape, m_volumeSFX * 0.5f);
    setVolume(m_srcBackfire, m_volumeSFX * 0.4f);
    setVolume(m_offroadTransition, m_volumeSFX * 0.4f);
    setVolume(m_offroadDrift, m_volumeSFX * 0.9f);
    setVolume(m_offroadDrive, m_volumeSFX * 0.65f);
    setVolume(m_srcTireStart, m_volumeSFX * 0.55f);
    setVolume(m_srcTireSkid, m_volumeSFX * 0.55f);
}

void CarSoundController::ForceMute(bool isMute) {
    // The flag stops Update's countdown from unmuting the car behind a forced mute. Passing false
    // unmutes at once, without that delay.
    m_forceMute = isMute;
    SetMute(isMute);
}

void CarSoundController::SetFadeState(eFadeState state) {
    m_fadeState = state;
    // Fading in silences the sources now, but the master volumes keep their values and rise from
    // there. Fading out needs no such step, as it starts from the current level.
    if (state == eFadeState::In) ForEachSource([](AudioSource& source) { source.SetVolume(0.0f); });
}

void CarSoundController::OnExternalVolumeChange() {
    // Only the master volumes change here, and a muted car stays at 0. The sources pick the new
    // values up in the next update or the next time they play.
    m_volumeSFX = m_isMute ? 0.0f : GAME_SETTINGS::SoundFxVolume();
    m_volumeEngine = m_isMute ? 0.0f : GAME_SETTINGS::EngineFxValue();
}

void CarSoundController::SetDopplerEffect(float level) {
    // Reaches only the engine loops; the other sources keep the level of 0 from NewSource.
    for (const auto* set : {&m_arMotorOn, &m_arMotorOff})
        for (const auto& source : *set)
            if (AudioSource* s = source.Get()) s->SetDopplerLevel(level);
}

void CarSoundController::SetMinDistance(float distance) {
    // Applies to the sources that exist at the time of the call. Those made by a later Init start
    // at the 10 set in NewSource, so the distance has to be set after Init.
    m_minDistance = distance;
    ForEachSource([distance](AudioSource& source) { source.SetMinDistance(distance); });
}

void CarSoundController::SetMaxDistance(float distance) {
    // Remembered as well as applied, so the getter answers even before there are sources.
    // NewSource sets no maximum, so this too belongs after Init.
    m_maxDistance = distance;
    ForEachSource([distance](AudioSource& source) { source.SetMaxDistance(distance); });
}
