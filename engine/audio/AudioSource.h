#pragma once
// A sound emitter on a game object. It plays one clip at a time (looped or not, from a set
// time, after a delay) plus any number of overlapping one-shots, at a volume and pitch, as a
// 2D sound or placed in the world at its object's position. Sound runs in real time: a clip
// advances by real seconds x pitch, so music keeps playing while the time scale is 0, and
// IsPlaying() turns false once a clip that does not loop has played to its end (seen from
// the audio update of the frame in which that happens). Main thread only.
//
// Settings keep their ranges: volume 0..1, pitch -3..3, spatial blend 0..1, Doppler level
// 0..5, distances 0 or more; values outside are clamped, values that are not finite are
// refused with a logged warning. Fields read from scene files are clamped when the
// component wakes.

#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/AudioClip.h"

#include <cstdint>
#include <vector>

namespace engine {

class AudioBackend;

/// How a 3D sound fades between the minimum and the maximum distance.
enum class AudioRolloffMode {
    /// Full volume up to the minimum distance, then falling as minDistance / distance.
    Logarithmic,
    /// Full volume up to the minimum distance, falling in a straight line to silence at the maximum.
    Linear,
    /// A custom curve; back-ends without curves treat it as Logarithmic.
    Custom,
};

class AudioSource final : public MonoBehaviour {
    ENGINE_CLASS(AudioSource, MonoBehaviour)
public:
    static void Describe(ClassBuilder<AudioSource>& c);

    AudioSource();
    ~AudioSource() override;

    // ---- Clip and playback ----
    AudioClip* Clip() const { return m_clip.Get(); }
    /// A different clip stops the clip playing (one-shots go on). nullptr: the source is silent.
    void SetClip(AudioClip* clip);
    /// Plays the clip from the start (or from the time set while stopped); a source that was
    /// paused resumes instead. Without a clip the source stays silent, with a logged warning
    /// once until a clip is set; a disabled or inactive source refuses, with a warning once.
    void Play();
    /// Play after `delaySeconds` of real time (it counts as playing meanwhile); always restarts.
    void PlayDelayed(float delaySeconds);
    /// Plays `clip` once over whatever plays, at volume x `volumeScale` (0 or more); not looped,
    /// not reflected in Time(). Stop() ends it too.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    /// Holds the clip and the one-shots where they are; IsPlaying() is false until UnPause or Play.
    void Pause();
    void UnPause();
    /// Ends the clip and every one-shot; the time goes back to 0.
    void Stop();
    /// A clip or one-shot plays (or waits for its delay) and the source is not paused.
    /// The listener pause and the application pause do not change it.
    bool IsPlaying() const;
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    /// Plays by itself each time the component becomes enabled on an active object (default true).
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }
    /// Seconds into the clip: where it plays, where it is paused, or where the next Play starts.
    float Time() const;
    /// Clamped to the clip's length (a logged warning when outside); moves a playing clip.
    void SetTime(float seconds);
    /// The same position in sample frames of the clip (Time() x the clip's frequency).
    int TimeSamples() const;
    void SetTimeSamples(int samples);

    // ---- Level ----
    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    float Pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    /// Muted sources play on silently.
    bool Mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    /// Keeps playing while AudioListener::Pause is set (menu sounds over a paused game).
    bool IgnoreListenerPause() const { return m_ignoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_ignoreListenerPause = ignore; }

    // ---- 3D sound (distances in world units) ----
    /// 0 plays as a 2D sound, 1 fully placed in the world (default 0).
    float SpatialBlend() const { return m_spatialBlend; }
    void SetSpatialBlend(float blend);
    /// 0 switches the Doppler shift off; 1 is natural (default).
    float DopplerLevel() const { return m_dopplerLevel; }
    void SetDopplerLevel(float level);
    /// Full volume up to here (default 1).
    float MinDistance() const { return m_minDistance; }
    void SetMinDistance(float distance);
    /// Linear roll-off reaches silence here; the others stop fading here (default 500).
    float MaxDistance() const { return m_maxDistance; }
    void SetMaxDistance(float distance);
    AudioRolloffMode RolloffMode() const { return m_rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { m_rolloffMode = mode; }

    // ---- Effects routing ----
    bool BypassEffects() const { return m_bypassEffects; }
    void SetBypassEffects(bool bypass) { m_bypassEffects = bypass; }
    bool BypassListenerEffects() const { return m_bypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass) { m_bypassListenerEffects = bypass; }
    bool BypassReverbZones() const { return m_bypassReverbZones; }
    void SetBypassReverbZones(bool bypass) { m_bypassReverbZones = bypass; }

    // ---- Internal (the audio system and back-ends) ----
    /// Advances every voice by `realSeconds` through `backend` and drops the finished ones.
    void AdvanceVoices(AudioBackend& backend, double realSeconds);
    /// Ends every voice at once, as if it had finished (HeadlessAudio::EndClip).
    void FinishVoices();
    /// The voices playing now: the clip's first, then the one-shots.
    std::vector<const AudioVoice*> Voices() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        AudioVoice voice;
        float volumeScale = 1.0f; // PlayOneShot's
        bool pausedBySource = false;
        std::int64_t startFrame = 0; // sounds from the next frame's audio update on
    };

    bool CanPlay();
    void StartMain(double delay);
    void Begin(Playing& playing, AudioClip* clip);
    void Refresh(Playing& playing, bool isMain) const;
    void StopMain();
    void ClampSettings();

    Handle<AudioClip> m_clip;
    bool m_playOnAwake = true;
    bool m_loop = false;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_mute = false;
    bool m_ignoreListenerPause = false;
    float m_spatialBlend = 0.0f;
    float m_dopplerLevel = 1.0f;
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    AudioRolloffMode m_rolloffMode = AudioRolloffMode::Logarithmic;
    bool m_bypassEffects = false;
    bool m_bypassListenerEffects = false;
    bool m_bypassReverbZones = false;

    bool m_mainActive = false;
    Playing m_main;
    std::vector<Playing> m_oneShots;
    double m_startTime = 0.0; // where the next Play starts
    bool m_warnedNoClip = false;
    bool m_warnedDisabled = false;
};

} // namespace engine
