/*
 * Plays one main voice and a list of overlapping one-shots through the back-end that the
 * AudioSystem holds. A new voice passes through Begin, which numbers it, fills in its settings and
 * starts it; AdvanceVoices then refreshes and advances it and drops it once finished. m_mainActive
 * tells whether m_main is live; while it is not, m_startTime holds the position for the next
 * start. A voice cut short is reported to the back-end with Stop before its storage is reused or
 * released.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

namespace engine {

namespace {

/// Stores `value` clamped to [lo, hi]; a value that is not finite is refused with a warning.
void SetClamped(float& field, float value, float lo, float hi, const char* what, const Object* context) {
    if (!std::isfinite(value)) {
        Log::Warning(std::string("AudioSource: the ") + what + " must be a finite number", context);
        return;
    }
    field = std::clamp(value, lo, hi);
}

// Unlike SetClamped, this replaces a value that is not finite and does so silently.
float Sanitized(float value, float lo, float hi, float fallback) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

// The limit holds in both directions, so a negative pitch down to -3 is accepted.
constexpr float kMaxPitch = 3.0f;
constexpr float kMaxDoppler = 5.0f;
constexpr float kMaxDistance = 1e30f;

} // namespace

// The fields are bound to the members themselves, so values written this way skip the setters'
// range checks; ClampSettings makes up for that in Awake.
void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
    c.Field("clip", &AudioSource::m_clip);
    c.Field("playOnAwake", &AudioSource::m_playOnAwake);
    c.Field("loop", &AudioSource::m_loop);
    c.Field("volume", &AudioSource::m_volume);
    c.Field("pitch", &AudioSource::m_pitch);
    c.Field("mute", &AudioSource::m_mute);
    c.Field("ignoreListenerPause", &AudioSource::m_ignoreListenerPause);
    c.Field("spatialBlend", &AudioSource::m_spatialBlend);
    c.Field("dopplerLevel", &AudioSource::m_dopplerLevel);
    c.Field("minDistance", &AudioSource::m_minDistance);
    c.Field("maxDistance", &AudioSource::m_maxDistance);
    c.Field("rolloffMode", &AudioSource::m_rolloffMode);
    c.Field("bypassEffects", &AudioSource::m_bypassEffects);
    c.Field("bypassListenerEffects", &AudioSource::m_bypassListenerEffects);
    c.Field("bypassReverbZones", &AudioSource::m_bypassReverbZones);
    c.Method("Play", &AudioSource::Play);
    c.Method("Pause", &AudioSource::Pause);
    c.Method("UnPause", &AudioSource::UnPause);
    c.Method("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource() { AudioSystem::Get().Register(this); }

// The voices live inside this object, so the back-end has to let go of them before the memory
// goes.
AudioSource::~AudioSource() {
    AudioSystem& system = AudioSystem::Get();
    StopMain();
    for (const Playing& p : m_oneShots) system.Backend().Stop(p.voice);
    system.Unregister(this);
}

void AudioSource::Awake() { ClampSettings(); }

// Runs at every enabling, not just the first. Testing the clip here keeps a source without one
// from logging a warning.
void AudioSource::OnEnable() {
    if (m_playOnAwake && m_clip.Get()) Play();
}

// Stop also clears the stored start position, so the next enabling does not resume where the sound
// was cut.
void AudioSource::OnDisable() { Stop(); }

// Out-of-range values go to the nearest limit and those that are not finite to a default: a volume
// of 1.7 becomes 1, a pitch of -5 becomes -3, a NaN maximum distance becomes 500.
void AudioSource::ClampSettings() {
    m_volume = Sanitized(m_volume, 0.0f, 1.0f, 1.0f);
    m_pitch = Sanitized(m_pitch, -kMaxPitch, kMaxPitch, 1.0f);
    m_spatialBlend = Sanitized(m_spatialBlend, 0.0f, 1.0f, 0.0f);
    m_dopplerLevel = Sanitized(m_dopplerLevel, 0.0f, kMaxDoppler, 1.0f);
    m_minDistance = Sanitized(m_minDistance, 0.0f, kMaxDistance, 1.0f);
    m_maxDistance = Sanitized(m_maxDistance, 0.0f, kMaxDistance, 500.0f);
}

// ---- Clip and playback ------------------------------------------------------------------

void AudioSource::SetClip(AudioClip* clip) {
    // Assigning the current clip again lets it play on undisturbed.
    if (clip == m_clip.Get()) return;
    // Only the main voice stops; one-shots carry their own clip and play on.
    StopMain();
    m_startTime = 0.0;
    m_clip = clip;
    if (clip) m_warnedNoClip = false;
}

// The flag keeps a disabled source that is played every frame from flooding the log.
bool AudioSource::CanPlay() {
    if (!IsActiveAndEnabled()) {
        if (!m_warnedDisabled) Log::Warning("AudioSource: cannot play a disabled audio source", this);
        m_warnedDisabled = true;
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    // Must be read before UnPause clears the flag. A paused main voice continues where it was,
    // while a running one starts over. One-shots are resumed in both cases.
    const bool resume = m_mainActive && m_main.pausedBySource;
    UnPause();
    if (!resume) StartMain(0.0);
}

// Restarts the main voice even if it was paused, and leaves paused one-shots alone. A negative or
// non-finite delay counts as 0.
void AudioSource::PlayDelayed(float delaySeconds) {
    if (!CanPlay()) return;
    if (!std::isfinite(delaySeconds)) {
        Log::Warning("AudioSource: the delay must be a finite number", this);
        delaySeconds = 0.0f;
    }
    StartMain(std::max(0.0f, delaySeconds));
}

// Without a clip this returns before touching the main voice, so one already running is kept.
void AudioSource::StartMain(double delay) {
    AudioClip* clip = m_clip.Get();
    if (!clip) {
        // Game code plays sources whose clip failed to load every frame; one warning is enough.
        if (!m_warnedNoClip) Log::Warning("AudioSource: no clip to play", this);
        m_warnedNoClip = true;
        return;
    }
    // The old voice is stopped while m_main still holds its id; the next line wipes that together
    // with its pause and finished flags.
    StopMain();
    m_main = Playing{};
    // A stored position of 5 s in a clip of 2 s starts at 2 s.
    m_main.voice.time = std::min(m_startTime, static_cast<double>(clip->Length()));
    m_main.voice.delay = delay;
    // The stored position serves one start; the one after begins at 0 again.
    m_startTime = 0.0;
    m_mainActive = true;
    Begin(m_main, clip);
}

// Each call adds a voice, so shots overlap. The scale has no upper limit: 2 doubles the source's
// volume, a negative value gives silence and a non-finite one counts as 1.
void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!CanPlay()) return;
    if (!clip) {
        if (!m_warnedNoClip) Log::Warning("AudioSource: no clip to play", this);
        m_warnedNoClip = true;
        return;
    }
    Playing& shot = m_oneShots.emplace_back();
    shot.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    Begin(shot, clip);
}

void AudioSource::Begin(Playing& playing, AudioClip* clip) {
    playing.voice.id = AudioSystem::Get().NextVoiceId();
    playing.voice.source = this;
    playing.voice.clip = clip;
    playing.startFrame = engine::Time::FrameCount();
    // Done before Start, so the back-end sees the right gain, pitch and pause from the outset. The
    // address tells the main voice from a one-shot.
    Refresh(playing, &playing == &m_main);
    AudioSystem::Get().Backend().Start(playing.voice);
}

// Only marks the voices that exist now; the back-end learns of it at the next Refresh, and a shot
// started later is not paused.
void AudioSource::Pause() {
    if (m_mainActive) m_main.pausedBySource = true;
    for (Playing& p : m_oneShots) p.pausedBySource = true;
}

void AudioSource::UnPause() {
    if (m_mainActive) m_main.pausedBySource = false;
    for (Playing& p : m_oneShots) p.pausedBySource = false;
}

void AudioSource::Stop() {
    StopMain();
    AudioBackend& backend = AudioSystem::Get().Backend();
    for (const Playing& p : m_oneShots) backend.Stop(p.voice);
    m_oneShots.clear();
    m_startTime = 0.0;
}

// An inactive main voice is skipped, so one that already ended is not stopped twice. m_startTime
// is left alone because StartMain still needs it after this call.
void AudioSource::StopMain() {
    if (!m_mainActive) return;
    m_mainActive = false;
    AudioSystem::Get().Backend().Stop(m_main.voice);
}

// Only the source's own pause counts here; a voice held by the listener or application pause, or
// still in its delay, is playing.
bool AudioSource::IsPlaying() const {
    if (m_mainActive && !m_main.pausedBySource) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(), [](const Playing& p) { return !p.pausedBySource; });
}

float AudioSource::Time() const {
    return static_cast<float>(m_mainActive ? m_main.voice.time : m_startTime);
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("AudioSource: the time must be a finite number", this);
        return;
    }
    const AudioClip* clip = m_clip.Get();
    const double length = clip ? clip->Length() : 0.0;
    double time = seconds;
    // With a clip of 3 s, 7 gives a warning and becomes 3. Without a clip only a negative time is
    // caught, and it becomes 0.
    if (time < 0.0 || (clip && time > length)) {
        std::ostringstream text;
        text << "AudioSource: time " << seconds << " s lies outside the clip (0 to " << length << " s)";
        Log::Warning(text.str(), this);
        time = std::clamp(time, 0.0, length);
    }
    if (!m_mainActive) {
        m_startTime = time;
        return;
    }
    m_main.voice.time = time;
    m_main.voice.finished = false;
    // Counts as started this frame, so the next advance in the same frame adds no time to the new
    // position.
    m_main.startFrame = engine::Time::FrameCount();
    Refresh(m_main, true);
    AudioSystem::Get().Backend().Start(m_main.voice);
}

int AudioSource::TimeSamples() const {
    const AudioClip* clip = m_clip.Get();
    // Rounds down: 1.5 s at 44100 Hz is sample 66150. Without a clip the answer is 0.
    return clip ? static_cast<int>(std::floor(static_cast<double>(Time()) * clip->Frequency())) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    const AudioClip* clip = m_clip.Get();
    // The frequency is the divisor below, so 0 is refused as well. At 44100 Hz, sample 22050
    // becomes 0.5 s.
    if (!clip || clip->Frequency() <= 0) {
        Log::Warning("AudioSource: a time in samples needs a clip", this);
        return;
    }
    SetTime(static_cast<float>(static_cast<double>(samples) / clip->Frequency()));
}

// ---- Settings ---------------------------------------------------------------------------

void AudioSource::SetVolume(float volume) { SetClamped(m_volume, volume, 0.0f, 1.0f, "volume", this); }
void AudioSource::SetPitch(float pitch) { SetClamped(m_pitch, pitch, -kMaxPitch, kMaxPitch, "pitch", this); }
void AudioSource::SetSpatialBlend(float blend) {
    SetClamped(m_spatialBlend, blend, 0.0f, 1.0f, "spatial blend", this);
}
void AudioSource::SetDopplerLevel(float level) {
    SetClamped(m_dopplerLevel, level, 0.0f, kMaxDoppler, "Doppler level", this);
}
void AudioSource::SetMinDistance(float distance) {
    SetClamped(m_minDistance, distance, 0.0f, kMaxDistance, "minimum distance", this);
}
void AudioSource::SetMaxDistance(float distance) {
    SetClamped(m_maxDistance, distance, 0.0f, kMaxDistance, "maximum distance", this);
}

// ---- Audio update -----------------------------------------------------------------------

void AudioSource::Refresh(Playing& playing, bool isMain) const {
    const AudioSystem& system = AudioSystem::Get();
    AudioVoice& v = playing.voice;
    // A volume of 0.5, a scale of 2 and a listener volume of 0.5 give 0.5. The product is not
    // clamped, so a large scale can lift it above 1.
    v.gain = m_mute ? 0.0f : m_volume * playing.volumeScale * system.ListenerVolume();
    v.pitch = m_pitch;
    v.loop = isMain && m_loop;
    // Ignoring the listener pause exempts a voice from that pause alone; the application's and the
    // source's own still hold it.
    v.paused = playing.pausedBySource || system.ApplicationPaused() ||
               (system.ListenerPaused() && !m_ignoreListenerPause);
}

void AudioSource::AdvanceVoices(AudioBackend& backend, double realSeconds) {
    const std::int64_t frame = engine::Time::FrameCount();
    auto advance = [&](Playing& p, bool isMain) {
        // Checked first, so Advance is not handed a voice without a clip.
        if (!p.voice.clip.Get()) {
            // The clip was freed under it; the back-end lets go of what it plays it with.
            backend.Stop(p.voice);
            p.voice.finished = true;
            return;
        }
        Refresh(p, isMain);
        // A voice started during this frame starts sounding now; the frame's time lies before it.
        backend.Advance(p.voice, p.startFrame == frame ? 0.0 : realSeconds);
    };
    if (m_mainActive) {
        advance(m_main, true);
        // No Stop here: the back-end ended the voice itself, or was already told about the freed
        // clip.
        if (m_main.voice.finished) m_mainActive = false;
    }
    for (Playing& p : m_oneShots) advance(p, false);
    // Removed after the loop, because erasing inside it would invalidate the iteration.
    std::erase_if(m_oneShots, [](const Playing& p) { return p.voice.finished; });
}

void AudioSource::FinishVoices() {
    AudioBackend& backend = AudioSystem::Get().Backend();
    // The pointers lead into m_main and m_oneShots, so they are used before the list is cleared.
    for (const AudioVoice* voice : Voices()) backend.Stop(*voice);
    m_mainActive = false;
    m_oneShots.clear();
    m_startTime = 0.0;
}

// The main voice comes first if active. The pointers are for immediate use, as playing or stopping
// can change the voices behind them.
std::vector<const AudioVoice*> AudioSource::Voices() const {
    std::vector<const AudioVoice*> voices;
    if (m_mainActive) voices.push_back(&m_main.voice);
    for (const Playing& p : m_oneShots) voices.push_back(&p.voice);
    return voices;
}

} // namespace engine
