#pragma once
// Every sound of one car, on the car's "AudioSources" child: an engine built from looped
// recordings at fixed revolutions (RPM), cross-faded band by band and pitched by the current
// RPM, in an on-throttle and an off-throttle set mixed by the engine load; an off-throttle
// rumble, an exhaust resonance and a turbo blow-off for the engine types that have them; gear
// shifts, backfires, tyre skid, off-road loops and transitions, impacts and the wall scrape.
// All are 3D sources at the car.
//
// The car's start-up set-up calls Init() and sets the roll-off distances; the race controller
// fades, pause and quit screens mute, the driving code and the replay call the one-shots. The
// showroom car of the menus calls Init(type, true), unmutes it and drives UpdateMotor itself.
//
// Time: the game clock is the engine's scaled time (the race runs at time scale 2); "real"
// times are the game clock divided by the time scale. Speeds are the car's (metres per second
// of game time); the motor value SpeedCurrent is normalised (1 at the top speed). Volumes are
// 0..1. Main thread only.

#include "content/cars/eCarSoundType.h"
#include "content/tracks/eOffroadSoundType.h"
#include "foundation/settings/eCarVolumeType.h"
#include "vehicle/driving/carBase.h"
#include "vehicle/audio/eCarDamageSound.h"
#include "vehicle/audio/eCarSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/AudioClip.h"

#include <array>
#include <span>
#include <string>
#include <vector>

class CarSoundController : public engine::MonoBehaviour {
    ENGINE_CLASS(CarSoundController, engine::MonoBehaviour)
public:
    CarSoundController() = default;

    /// Whether the car's sounds fade in (the replay starts) or out (the race or the replay ends).
    enum class eFadeState : int { None = 0, In = 1, Out = 2 };

    /// One RPM band of an engine: it covers start < RPM < start + length (strict bounds) and
    /// plays its clip at pitch RPM / reference.
    struct sBand {
        eCarSound slot;
        float start;
        float length;
        float reference;
    };
    /// The per-type engine values.
    struct sEngineSpec {
        float motorMinRPM;
        float motorMaxRPM;
        /// Exhaust resonance volume on throttle (load above 0) and off throttle.
        float resonanceOnVolume;
        float resonanceOffVolume;
        /// Rumble windows: start < RPM <= start + length.
        int rumbleCount;
        std::array<float, 3> rumbleStarts;
        std::array<float, 3> rumbleLengths;
    };

    // ---- Constants ----
    /// Clip roots below Resources: high-quality sound (QUALITY_SPECS::IsSoundHighQuality) or not.
    static constexpr const char* c_carSoundRoot = "Audio/InGame/";
    static constexpr const char* c_carSoundRootLow = "Audio/InGameLow/";
    static constexpr int c_nbBackFires = 3;
    static constexpr int c_nbGearClips = 3;
    static constexpr int c_nbTireSkidClips = 3;
    /// "{0:0}" stands for the clip number 1 .. 3.
    static constexpr const char* c_szBackfireFormat = "backfires/backfire_long_{0:0}";
    static constexpr const char* c_szGearClipFormat = "gears/gearshift_{0:0}";
    static constexpr const char* c_szTireSkidClipFormat = "tires/tires_skid_{0:0}";
    static constexpr const char* c_szTireStartClip = "tire_start";
    /// Delayed blow-off: game clock x time scale after the request.
    static constexpr float c_turboDelay = 1.5f;
    /// Real seconds between two unforced blow-offs.
    static constexpr float c_turboMinTime = 3.0f;
    /// The scrape loop stops this many seconds x time scale of game clock after the last contact.
    static constexpr float c_scrapeTimeDelay = 0.2f;
    /// Below this speed (m/s) the scrape loop neither starts nor goes on.
    static constexpr float c_minScrapeSpeed = 5.0f;
    /// RPM wobble: amplitude per m/s of speed, phase rate per unit of slide speed.
    static constexpr float rpmOffsetSpeedMult = 16.0f;
    static constexpr float rpmOffsetSlideMult = 0.8f;
    /// Running frames between a pause (or the creation) and the automatic unmute.
    static constexpr int m_nbUnmuteDelayFrames = 2;
    /// The engine step clamps the RPM to this range; the limiter bands end at 10000.
    static constexpr float c_minRPM = 800.0f;
    static constexpr float c_maxRPM = 9000.0f;
    /// The exhaust resonance clip is recorded at this RPM (its pitch is RPM / 1800).
    static constexpr float c_resonanceReferenceRPM = 1800.0f;
    /// Damage clip names below the root, by eCarDamageSound.
    static constexpr std::array<const char*, 5> c_arCarDamageSounds = {"hit_barrier", "hit_car", "hit_cone",
                                                                        "hit_haystack", "scrape_barrier"};
    /// The off-road clips below the root.
    static constexpr const char* c_szGravelToRoad = "Offroad_sounds/gravel_to_road";
    static constexpr const char* c_szRoadToGravel = "Offroad_sounds/road_to_gravel";
    static constexpr std::array<const char*, 2> c_arGravelPair = {"Offroad_sounds/gravel_drive_loop",
                                                                  "Offroad_sounds/gravel_drift_loop"};
    static constexpr std::array<const char*, 2> c_arSnowPair = {"Offroad_sounds/snow_drive_loop",
                                                                "Offroad_sounds/snow_drift_loop"};
    static constexpr std::array<const char*, 2> c_arSandPair = {"Offroad_sounds/sand_drive_loop",
                                                                "Offroad_sounds/sand_drive_skid"};

    // ---- The engine tables (also read by the content kit's clip generator) ----
    /// The clip path of a slot below the root; "" when the type has no such clip or either
    /// value is out of range.
    static const char* ClipPath(eCarSoundType type, eCarSound slot);
    /// The on-throttle and off-throttle bands of a type, in order; empty out of range.
    static std::span<const sBand> OnBands(eCarSoundType type);
    static std::span<const sBand> OffBands(eCarSoundType type);
    /// The per-type values; FourCylTurbo's out of range.
    static const sEngineSpec& EngineSpec(eCarSoundType type);
    /// A family format with `number` in place of "{0:0}".
    static std::string FormatClipName(const char* format, int number);
    /// c_carSoundRoot, or c_carSoundRootLow where the quality tables choose low-quality sound.
    static const char* GetCarSoundRoot();

    // ---- Set-up ----
    /// From the car's start-up set-up: the car on this object or above it, the engine type
    /// (the player car's for opponents at device classes 1 and 2, for every car at 7 to 10
    /// and 16; otherwise the car's own), then Init(type, false). Without a car: an error, and
    /// the controller stays inert.
    void Init();
    /// Loads the clips of `soundType` (a type outside FourCylTurbo .. V12Supercar becomes
    /// FourCylTurbo, with an error) and the current track's off-road set, creates the sources,
    /// and listens to the app-wide volume changes until disabled. `isNPC`: the showroom car,
    /// whose per-frame update does nothing. A second call replaces the first set-up.
    void Init(eCarSoundType soundType, bool isNPC);
    bool IsInit() const { return m_isInit; }

    /// The per-frame update: unmute, fades, then in a running race the engine, tyres,
    /// off-road, delayed blow-off and scrape.
    void Update() override;
    /// Leaves the volume-changed event and drops the two off-road transition clips.
    void OnDisable() override;

    /// The engine step: `curRPM` is clamped to 800 .. 9000; the bands get it plus `rpmOffset`,
    /// the rumble and resonance without. `loadOffset` (0..1) is added to the load of the
    /// on-throttle set.
    void UpdateMotor(float curRPM, float rpmOffset, float loadOffset);

    // ---- One-shots ----
    /// A gear clip (none while one plays), 1 in 6 times the tyre start, then a backfire.
    void PlayGearUp();
    /// A backfire clip (none while one plays), then the car's OnBackfireAudio hook.
    void PlayBackfire();
    /// A forced blow-off 1.5 (game clock x time scale) from now; only at a running time scale.
    void PlayDelayedTurbo();
    /// The blow-off clip by SpeedCurrent (low < 0.6 <= medium < 0.8 <= high). Only with a
    /// turbo source at a running time scale; unforced ones come at least c_turboMinTime real
    /// seconds apart; none while one plays.
    void PlayTurbo(bool force);
    void DoTireStart();
    /// A collision's one-shot (barrier, car, cone, hay bale) at |SpeedCurrent|; none while one plays.
    void PlayDamage(eCarDamageSound kind);
    /// Called while a contact lasts: ScrapeBarrier keeps the scrape loop going; others do nothing.
    void PlayStaySound(eCarDamageSound kind);

    // ---- Volume ----
    /// Mutes every source, or unmutes them at the settings' effects and engine volumes; ends a fade.
    void SetMute(bool isMute);
    bool IsMute() const { return m_isMute; }
    /// A mute that lasts (the tutorial, pause and quit screens): no automatic unmute while set.
    void ForceMute(bool isMute);
    bool IsForceMute() const { return m_forceMute; }
    /// Out lowers the volumes by 0.2 per game second, In raises them by 0.1 up to the
    /// settings (and silences every source at once).
    void SetFadeState(eFadeState state);
    eFadeState FadeState() const { return m_fadeState; }
    /// The app-wide volume changed: the effects and engine volumes follow (0 while muted).
    void OnExternalVolumeChange();
    /// Doppler level of the engine-band sources (0 .. 5).
    void SetDopplerEffect(float level);
    /// The 3D roll-off distances of every source, metres.
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    float MinDistance() const { return m_minDistance; }
    float MaxDistance() const { return m_maxDistance; }
    float VolumeEngineMult() const { return m_volumeEngineMult; }
    void SetVolumeEngineMult(float value) { m_volumeEngineMult = value; }

    // ---- State (read by the race code and tests) ----
    eCarSoundType SoundType() const { return m_soundType; }
    eOffroadSoundType OfftrackType() const { return m_offtrackType; }
    float VolumeSFX() const { return m_volumeSFX; }
    float VolumeEngine() const { return m_volumeEngine; }
    /// Engine load: positive while the motor speeds up, negative while it slows down.
    float Load() const { return m_load; }
    /// The phase of the RPM wobble (wraps at 10).
    float TimeCnt() const { return timeCnt; }
    /// What the last per-frame update handed to UpdateMotor.
    struct sMotorInput {
        float rpm = 0.0f;
        float rpmOffset = 0.0f;
        float loadOffset = 0.0f;
    };
    const sMotorInput& LastMotorInput() const { return m_lastMotorInput; }
    /// Collision sounds asked for so far (played or not) and the last of each kind of call.
    int DamageSoundCount() const { return m_damageSoundCount; }
    eCarDamageSound LastDamageSound() const { return m_lastDamageSound; }
    int StaySoundCount() const { return m_staySoundCount; }
    eCarDamageSound LastStaySound() const { return m_lastStaySound; }

private:
    engine::AudioClip* LoadClip(const std::string& path) const;
    void LoadClips();
    void CreateSources();
    void RemoveSources();
    engine::AudioSource* NewSource(engine::Transform* parent, const std::string& name, engine::AudioClip* clip,
                                   bool loop, bool linear);
    /// Band selection and cross-fade of one set; `setName` names it in the warning.
    void UpdateBands(const std::vector<engine::Handle<engine::AudioSource>>& sources, std::span<const sBand> bands,
                     float rpm, float gain, const char* setName, bool warnInsideRangeOnly);
    void UpdateFade(float deltaTime);
    void UpdateTireSkid(carBase& car);
    void UpdateOffroad(carBase& car);
    /// Every source that exists, in creation order.
    template <class F> void ForEachSource(F&& f) const;
    float CarVolume(eCarVolumeType type) const { return m_carVolumes[static_cast<std::size_t>(type)]; }
    /// The burnout's share left (0..1), 0 without one.
    static float BurnoutStrength(const carBase& car);

    float timeCnt = 0.0f;
    bool m_isInit = false;
    bool m_isNPCCar = false;
    int m_unmuteDelay = m_nbUnmuteDelayFrames;
    eFadeState m_fadeState = eFadeState::None;
    int m_soundTypeIdx = -1;
    eCarSoundType m_soundType = eCarSoundType::None;
    float m_volumeSFX = 0.0f;
    float m_volumeEngine = 0.0f;
    float m_volumeEngineMult = 1.0f;
    engine::Handle<carBase> m_car;
    float m_turboNextTime = 0.0f;
    float m_turboLastTime = 0.0f;
    float m_lastTireSkidSign = 0.0f;
    float m_lastScrapeTime = 0.0f;
    eOffroadSoundType m_offtrackType = eOffroadSoundType::None;
    carBase::eTrackType m_lastTrackType = carBase::eTrackType::track_none;
    bool m_offtrackSoundPlayed = false;
    bool m_forceMute = false;
    std::vector<engine::Handle<engine::AudioSource>> m_arMotorOn, m_arMotorOff;
    engine::Handle<engine::AudioSource> m_srcMotorOffRumble, m_srcExhaustResonation, m_srcTurbo;
    engine::Handle<engine::AudioSource> m_srcGear, m_srcDamage, m_srcScrape, m_srcBackfire, m_srcTireStart,
        m_srcTireSkid, m_offroadTransition, m_offroadDrive, m_offroadDrift;
    std::array<engine::Handle<engine::AudioClip>, static_cast<std::size_t>(eCarSound::qty)> m_arAudioClips{};
    std::array<engine::Handle<engine::AudioClip>, 5> m_arDamageAudioClips{};
    std::array<engine::Handle<engine::AudioClip>, c_nbBackFires> m_arBackfireClips{};
    std::array<engine::Handle<engine::AudioClip>, c_nbGearClips> m_arGearClips{};
    std::array<engine::Handle<engine::AudioClip>, c_nbTireSkidClips> m_arTireSkidClips{};
    engine::Handle<engine::AudioClip> m_srcOfftrackGravelToRoad, m_srcOfftrackRoadToGravel, m_tireStartClip;
    std::array<engine::Handle<engine::AudioClip>, 2> m_arOfftrackSnowClips{}, m_arOfftrackGravelClips{};
    float m_loadScale = 7.0f;
    float m_loadSmooth = 0.2f;
    float m_load = 0.0f;
    bool m_isMute = false;

    // Set up by Init: the bands of the type, its values and its GetCarVolume row.
    std::span<const sBand> m_onBands, m_offBands;
    const sEngineSpec* m_spec = nullptr;
    std::array<float, static_cast<std::size_t>(eCarVolumeType::qty)> m_carVolumes{};
    /// The "Motor" child and the single sources' objects, removed by a second Init.
    std::vector<engine::Handle<engine::GameObject>> m_created;
    bool m_listensToVolume = false;
    float m_minDistance = 10.0f;
    float m_maxDistance = 500.0f;
    sMotorInput m_lastMotorInput;
    int m_damageSoundCount = 0;
    eCarDamageSound m_lastDamageSound = eCarDamageSound::Barrier;
    int m_staySoundCount = 0;
    eCarDamageSound m_lastStaySound = eCarDamageSound::ScrapeBarrier;
};
