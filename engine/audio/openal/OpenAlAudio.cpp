#include "engine/audio/openal/OpenAlAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/audio/openal/OpenAlReverb.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <dlfcn.h>

namespace engine {

namespace {

/// A stream keeps this many chunks queued: a second ahead at pitch 1 with the default chunks.
constexpr int kStreamBuffers = 4;

/// OpenAL is right-handed: the engine's z turns round.
Vector3 Mirrored(const Vector3& v) { return {v.x, v.y, -v.z}; }

/// The engine's roll-off at `distance`, for voices between 2D and 3D (OpenAL attenuates only
/// fully placed ones).
float Rolloff(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    maxDistance = std::max(minDistance, maxDistance);
    const float d = std::clamp(distance, minDistance, maxDistance);
    if (mode == AudioRolloffMode::Linear)
        return maxDistance > minDistance ? 1.0f - (d - minDistance) / (maxDistance - minDistance) : 1.0f;
    return d > 0.0f ? minDistance / d : 1.0f;
}

/// A name given back earlier, else a new one from `make` (alGenBuffers, alGenSources); 0 when
/// OpenAL has none left.
ALuint TakeName(std::vector<ALuint>& pool, void (*make)(ALsizei, ALuint*)) {
    if (!pool.empty()) {
        const ALuint name = pool.back();
        pool.pop_back();
        return name;
    }
    alGetError();
    ALuint name = 0;
    make(1, &name);
    return alGetError() == AL_NO_ERROR ? name : 0;
}

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

/// ALSA, which OpenAL tries on Linux, prints every error of a machine without a sound card to
/// stderr itself; the game says once that it has no sound instead.
void QuietAlsaErrors() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static const bool once = [] {
        if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL))
            if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
        return true; // the library stays loaded: OpenAL takes it again when it opens the device
    }();
    (void)once;
}

/// OpenAL's error codes as its headers spell them ("0xA003").
std::string ErrorCode(int error) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
    return code;
}

/// A clip's samples on the device. A short clip has one buffer each way (the backward one made
/// when a voice first plays it backwards); a streamed one is read chunk by chunk by its voices.
struct ClipSound {
    ClipSound() = default;
    ClipSound(const ClipSound&) = delete;
    ClipSound& operator=(const ClipSound&) = delete;
    ~ClipSound() {
        if (forward) alDeleteBuffers(1, &forward);
        if (backward) alDeleteBuffers(1, &backward);
    }

    Handle<AudioClip> clip;
    /// False for clips without samples or whose samples failed to decode: their voices are silent.
    bool playable = false;
    bool streams = false;
    int channels = 1; // as played: 1 or 2
    ALenum format = AL_FORMAT_MONO_FLOAT32;
    int frequency = 44100;
    std::int64_t frames = 0;
    ALuint forward = 0;
    ALuint backward = 0;
    bool triedBackward = false;
    mutable bool warnedNotNumbers = false;
};

/// What a source was last told, so that settings that did not change cost no call.
struct SourceSettings {
    float gain = 1.0f;
    float maxGain = 1.0f;
    float pitch = 1.0f;
    bool placed = false;
    Vector3 position;
    ALint model = AL_INVERSE_DISTANCE_CLAMPED;
    float reference = 1.0f;
    float maximum = 500.0f;
    float rolloff = 0.0f;
    bool looping = false;
    ALuint send = AL_EFFECTSLOT_NULL;
};

struct Voice {
    std::shared_ptr<ClipSound> sound; // nullptr: the voice plays silently
    ALuint source = 0;
    /// Handed to the device (playing, paused or played out); false while it waits to start.
    bool onDevice = false;
    /// The buffer or stream runs backwards (negative pitch).
    bool backward = false;
    SourceSettings settings;
    bool settingsValid = false;
    // Streams: their own buffers, those not queued, and the frame the next chunk starts at
    // (going backwards: ends at).
    std::vector<ALuint> buffers;
    std::vector<ALuint> spare;
    std::int64_t next = 0;
    bool streamEnded = false; // nothing left to queue
};

} // namespace

struct OpenAlAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    double streamAboveSeconds = 10.0;
    double streamChunkSeconds = 0.25;
    bool canDisconnect = false;
    bool hasSpatialize = false;
    bool hasSourceModel = false;
    bool hasDirectChannels = false;
    std::unique_ptr<OpenAlReverb> reverb;

    std::unordered_map<const AudioClip*, std::shared_ptr<ClipSound>> clips;
    std::unordered_map<std::uint64_t, Voice> voices;
    /// Finished voices whose source still plays what the device holds.
    std::vector<Voice> tails;
    std::vector<ALuint> freeSources;
    std::vector<ALuint> freeBuffers;
    std::vector<float> raw;    // a clip's samples as it holds them
    std::vector<float> frames; // the same as played: one or two channels, either way
    Vector3 listener;          // engine coordinates
    Vector3 listenerForward = Vector3::forward;
    Vector3 listenerUp = Vector3::up;
    int sourcesMade = 0;
    bool warnedSources = false;
    bool warnedError = false;

    /// Opens the device of `options` with its context current; nullptr when it cannot play.
    /// `report` says why in the log (the first opening; the attempts after a loss are quiet).
    static std::unique_ptr<Device> Open(const OpenAlOptions& options, bool report);

    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    std::shared_ptr<ClipSound> Sound(const AudioClip* clip);
    bool Read(const ClipSound& sound, std::int64_t from, std::int64_t count, bool backward);
    ALuint Backward(ClipSound& sound);
    ALuint TakeSource();
    ALuint TakeBuffer();
    void Prepare(Voice& v, const AudioVoice& voice);
    void Release(Voice& v);
    void Halt(Voice& v);
    void Apply(Voice& v, const AudioVoice& voice);
    void Begin(Voice& v, const AudioVoice& voice, double time);
    bool Fill(Voice& v, ALuint buffer, bool loop);
    void Refill(Voice& v, bool loop, bool play);
    void UpdateListener();
    void ReleaseAll();
};

OpenAlAudio::Device::~Device() {
    ReleaseAll();
    clips.clear();
    if (!freeSources.empty()) alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
    if (!freeBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(freeBuffers.size()), freeBuffers.data());
    reverb.reset();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void OpenAlAudio::Device::ReleaseAll() {
    for (auto& [id, v] : voices) Release(v);
    voices.clear();
    for (Voice& v : tails) Release(v);
    tails.clear();
}

// ---- Clips ------------------------------------------------------------------------------

std::shared_ptr<ClipSound> OpenAlAudio::Device::Sound(const AudioClip* clip) {
    if (!clip) return nullptr;
    if (auto it = clips.find(clip); it != clips.end()) {
        if (it->second->clip.Get() == clip) return it->second;
        clips.erase(it); // a freed clip's address, taken by a new one
    }
    // Freed clips let go of their buffers once no voice plays them any more.
    std::erase_if(clips, [](const auto& entry) { return entry.second->clip.Get() == nullptr; });

    auto sound = std::make_shared<ClipSound>();
    sound->clip = const_cast<AudioClip*>(clip);
    clips.emplace(clip, sound);
    if (!clip->HasSampleData() || clip->Samples() <= 0 || clip->Frequency() <= 0) return sound; // plays silently
    if (clip->Channels() > 2)
        Log::Warning("Sound: clip \"" + clip->GetName() + "\" has " + std::to_string(clip->Channels()) +
                         " channels, more than the 2 the game plays; its first two play as left and right.",
                     clip);
    sound->channels = std::min(clip->Channels(), 2);
    sound->format = sound->channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
    sound->frequency = clip->Frequency();
    sound->frames = clip->Samples();
    sound->streams = clip->Length() > streamAboveSeconds;
    // The first read decodes the whole clip; a clip that cannot be decoded says so itself, once.
    const std::int64_t count = sound->streams ? 1 : sound->frames;
    if (!Read(*sound, 0, count, false)) return sound;
    if (!sound->streams) {
        sound->forward = TakeBuffer();
        if (!sound->forward) return sound;
        alBufferData(sound->forward, sound->format, frames.data(), static_cast<ALsizei>(frames.size() * sizeof(float)),
                     sound->frequency);
    }
    sound->playable = true;
    return sound;
}

/// Puts `count` frames of the clip from frame `from` on (wrapping at its end) into `frames`,
/// as played: its first one or two channels, reversed when `backward`.
bool OpenAlAudio::Device::Read(const ClipSound& sound, std::int64_t from, std::int64_t count, bool backward) {
    const AudioClip* clip = sound.clip.Get();
    if (!clip || count <= 0) return false;
    const std::size_t have = static_cast<std::size_t>(clip->Channels());
    const std::size_t keep = static_cast<std::size_t>(sound.channels);
    const std::size_t n = static_cast<std::size_t>(count);
    raw.resize(n * have);
    if (!clip->GetData(raw, from)) return false;
    frames.resize(n * keep);
    bool notNumbers = false;
    for (std::size_t f = 0; f < n; ++f) {
        const std::size_t at = (backward ? n - 1 - f : f) * have;
        for (std::size_t c = 0; c < keep; ++c) {
            // A float WAV may hold samples that are not numbers, which would poison the whole mix.
            const float sample = raw[at + c];
            notNumbers |= !std::isfinite(sample);
            frames[f * keep + c] = std::isfinite(sample) ? sample : 0.0f;
        }
    }
    if (notNumbers && !sound.warnedNotNumbers) {
        Log::Warning("Sound: clip \"" + clip->GetName() +
                         "\" holds samples that are not finite numbers (valid: -1..1); they play as silence.",
                     clip);
        sound.warnedNotNumbers = true;
    }
    return true;
}

ALuint OpenAlAudio::Device::Backward(ClipSound& sound) {
    if (sound.triedBackward) return sound.backward;
    sound.triedBackward = true;
    if (!Read(sound, 0, sound.frames, true)) return 0;
    sound.backward = TakeBuffer();
    if (sound.backward)
        alBufferData(sound.backward, sound.format, frames.data(), static_cast<ALsizei>(frames.size() * sizeof(float)),
                     sound.frequency);
    return sound.backward;
}

ALuint OpenAlAudio::Device::TakeBuffer() { return TakeName(freeBuffers, &alGenBuffers); }

ALuint OpenAlAudio::Device::TakeSource() {
    const bool made = freeSources.empty();
    if (const ALuint source = TakeName(freeSources, &alGenSources)) {
        sourcesMade += made;
        return source;
    }
    if (!warnedSources)
        Log::Warning("Sound: the device plays no more than " + std::to_string(sourcesMade) +
                     " sounds at once; further sounds stay silent until some end.");
    warnedSources = true;
    return 0;
}

// ---- Voices -----------------------------------------------------------------------------

void OpenAlAudio::Device::Prepare(Voice& v, const AudioVoice& voice) {
    std::shared_ptr<ClipSound> sound = Sound(voice.clip.Get());
    if (!sound || !sound->playable) return;
    v.source = TakeSource();
    if (!v.source) return;
    if (sound->streams) {
        for (int i = 0; i < kStreamBuffers; ++i)
            if (const ALuint buffer = TakeBuffer()) v.buffers.push_back(buffer);
        v.spare = v.buffers;
    }
    v.sound = std::move(sound);
}

void OpenAlAudio::Device::Release(Voice& v) {
    if (v.source) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources.push_back(v.source);
        v.source = 0;
    }
    freeBuffers.insert(freeBuffers.end(), v.buffers.begin(), v.buffers.end());
    v.buffers.clear();
    v.spare.clear();
    v.sound.reset();
    v.onDevice = false;
}

/// Takes the voice off the device; it starts again from its clock's time at its next advance.
void OpenAlAudio::Device::Halt(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0); // unqueues a stream's chunks too
    v.spare = v.buffers;
    v.onDevice = false;
}

void OpenAlAudio::Device::Apply(Voice& v, const AudioVoice& voice) {
    const AudioSource* source = voice.source;
    const float blend = source ? source->SpatialBlend() : 0.0f;
    SourceSettings now;
    now.pitch = std::abs(voice.pitch);
    now.looping = voice.loop && !v.sound->streams; // a stream wraps when it reads
    now.send = reverb && source && !source->BypassReverbZones() ? reverb->Slot() : AL_EFFECTSLOT_NULL;
    now.gain = voice.gain;
    if (blend > 0.0f) {
        const Vector3 world = source->GetTransform()->Position();
        now.placed = true;
        now.position = Mirrored(world);
        now.model = source->RolloffMode() == AudioRolloffMode::Linear ? AL_LINEAR_DISTANCE_CLAMPED
                                                                       : AL_INVERSE_DISTANCE_CLAMPED;
        now.reference = source->MinDistance();
        now.maximum = std::max(source->MinDistance(), source->MaxDistance());
        now.rolloff = 1.0f;
        if (blend < 1.0f) {
            // OpenAL has no blend: it only places such a voice, and its level blends here.
            now.rolloff = 0.0f;
            const float attenuation = Rolloff(source->RolloffMode(), Vector3::Distance(world, listener),
                                              source->MinDistance(), source->MaxDistance());
            now.gain = voice.gain * ((1.0f - blend) + blend * attenuation);
        }
    }
    // One-shots may be louder than the clip; OpenAL caps a source at its maximum gain.
    now.maxGain = std::max(1.0f, now.gain);

    const ALuint s = v.source;
    const SourceSettings& was = v.settings;
    const bool all = !v.settingsValid;
    if (all || now.gain != was.gain) alSourcef(s, AL_GAIN, now.gain);
    if (all || now.maxGain != was.maxGain) alSourcef(s, AL_MAX_GAIN, now.maxGain);
    if (all || now.pitch != was.pitch) alSourcef(s, AL_PITCH, now.pitch);
    if (all || now.looping != was.looping) alSourcei(s, AL_LOOPING, now.looping ? AL_TRUE : AL_FALSE);
    if (all || now.placed != was.placed) {
        alSourcei(s, AL_SOURCE_RELATIVE, now.placed ? AL_FALSE : AL_TRUE);
        // Stereo clips are placed only when asked; 2D ones keep their channels as they are.
        if (hasSpatialize) alSourcei(s, AL_SOURCE_SPATIALIZE_SOFT, now.placed ? AL_TRUE : AL_FALSE);
        if (hasDirectChannels) alSourcei(s, AL_DIRECT_CHANNELS_SOFT, now.placed ? AL_FALSE : AL_TRUE);
    }
    if (all || now.position != was.position) alSource3f(s, AL_POSITION, now.position.x, now.position.y, now.position.z);
    if (hasSourceModel && (all || now.model != was.model)) alSourcei(s, AL_DISTANCE_MODEL, now.model);
    if (all || now.reference != was.reference) alSourcef(s, AL_REFERENCE_DISTANCE, now.reference);
    if (all || now.maximum != was.maximum) alSourcef(s, AL_MAX_DISTANCE, now.maximum);
    if (all || now.rolloff != was.rolloff) alSourcef(s, AL_ROLLOFF_FACTOR, now.rolloff);
    if (reverb && (all || now.send != was.send))
        alSource3i(s, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(now.send), 0, AL_FILTER_NULL);
    v.settings = now;
    v.settingsValid = true;
}

/// Puts the voice on the device from `time` (seconds into the clip), in its direction, and plays it.
void OpenAlAudio::Device::Begin(Voice& v, const AudioVoice& voice, double time) {
    ClipSound& sound = *v.sound;
    v.backward = voice.pitch < 0.0f;
    const std::int64_t at = std::clamp<std::int64_t>(std::llround(time * sound.frequency), 0, sound.frames);
    if (sound.streams) {
        v.next = at;
        v.streamEnded = false;
        Refill(v, voice.loop, false);
    } else {
        const ALuint buffer = v.backward ? Backward(sound) : sound.forward;
        if (!buffer) return;
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        const std::int64_t offset = std::min(v.backward ? sound.frames - at : at, sound.frames - 1);
        alSourcei(v.source, AL_SAMPLE_OFFSET, static_cast<ALint>(offset));
    }
    alSourcePlay(v.source);
    v.onDevice = true;
}

/// Reads the stream's next chunk into `buffer`; false once a stream that does not loop has
/// nothing left to read.
bool OpenAlAudio::Device::Fill(Voice& v, ALuint buffer, bool loop) {
    const ClipSound& sound = *v.sound;
    const std::int64_t total = sound.frames;
    std::int64_t count = std::max<std::int64_t>(1, std::llround(streamChunkSeconds * sound.frequency));
    std::int64_t from = 0;
    if (!v.backward) {
        if (loop) v.next %= total;
        else count = std::min(count, total - v.next);
        from = v.next;
        v.next = loop ? (from + count) % total : from + count;
    } else {
        if (loop) v.next = (v.next % total + total) % total;
        else count = std::min(count, v.next);
        from = ((v.next - count) % total + total) % total;
        v.next = from;
    }
    if (count <= 0 || !Read(sound, from, count, v.backward)) {
        v.streamEnded = true;
        return false;
    }
    alBufferData(buffer, sound.format, frames.data(), static_cast<ALsizei>(frames.size() * sizeof(float)),
                 sound.frequency);
    return true;
}

/// Gives the stream back its played chunks filled anew; a stream that ran dry while it should
/// play (a long frame) plays on.
void OpenAlAudio::Device::Refill(Voice& v, bool loop, bool play) {
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(v.source, 1, &buffer);
        v.spare.push_back(buffer);
    }
    while (!v.spare.empty() && Fill(v, v.spare.back(), loop)) {
        alSourceQueueBuffers(v.source, 1, &v.spare.back());
        v.spare.pop_back();
    }
    if (!play) return;
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && queued > 0) alSourcePlay(v.source);
}

void OpenAlAudio::Device::UpdateListener() {
    Vector3 position, forward = Vector3::forward, up = Vector3::up;
    if (const AudioListener* l = AudioSystem::Get().ActiveListener()) {
        const Transform* t = l->GetTransform();
        position = t->Position();
        forward = t->Forward();
        up = t->Up();
    }
    if (position != listener) {
        const Vector3 p = Mirrored(position);
        alListener3f(AL_POSITION, p.x, p.y, p.z);
        listener = position;
    }
    if (forward != listenerForward || up != listenerUp) {
        const Vector3 f = Mirrored(forward), u = Mirrored(up);
        const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListenerfv(AL_ORIENTATION, orientation);
        listenerForward = forward;
        listenerUp = up;
    }
}

// ---- The back-end -----------------------------------------------------------------------

std::unique_ptr<OpenAlAudio> OpenAlAudio::Install(const OpenAlOptions& options) {
    auto audio = std::make_unique<OpenAlAudio>(options);
    AudioSystem::SetBackend(audio.get());
    return audio;
}

std::unique_ptr<OpenAlAudio::Device> OpenAlAudio::Device::Open(const OpenAlOptions& options, bool report) {
    const auto warn = [report](const std::string& message) {
        if (report) Log::Warning(message);
    };
    const std::string wanted =
        options.device.empty() ? "the default sound device" : "sound device \"" + options.device + "\"";
    ALCdevice* device = alcOpenDevice(options.device.empty() ? nullptr : options.device.c_str());
    if (!device) {
        warn("Sound: opening " + wanted + " failed (OpenAL found no such device); the game runs without sound.");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        warn("Sound: " + wanted + " gives no playback context (OpenAL error " + ErrorCode(alcGetError(device)) +
             "); the game runs without sound.");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto d = std::make_unique<Device>();
    d->device = device;
    d->context = context;
    // Chunks of at least a millisecond; anything not a number takes the defaults.
    if (options.streamAboveSeconds >= 0.0) d->streamAboveSeconds = options.streamAboveSeconds;
    if (options.streamChunkSeconds >= 0.001) d->streamChunkSeconds = options.streamChunkSeconds;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    d->name = name ? name : "?";
    if (!alIsExtensionPresent("AL_EXT_FLOAT32")) {
        warn("Sound: sound device \"" + d->name +
             "\" takes no floating-point samples (AL_EXT_FLOAT32), which the game plays; the game runs without "
             "sound.");
        return nullptr; // the device closes with `d`
    }
    d->canDisconnect = alcIsExtensionPresent(device, "ALC_EXT_disconnect");
    d->hasSpatialize = alIsExtensionPresent("AL_SOFT_source_spatialize");
    d->hasDirectChannels = alIsExtensionPresent("AL_SOFT_direct_channels");
    d->hasSourceModel = alIsExtensionPresent("AL_EXT_source_distance_model");
    // Each source then takes its own roll-off; without the extension all share the inverse one.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (d->hasSourceModel) alEnable(AL_SOURCE_DISTANCE_MODEL);
    d->reverb = std::make_unique<OpenAlReverb>();
    if (!d->reverb->Open(device)) {
        d->reverb.reset();
        if (report)
            Log::Info("Sound: sound device \"" + d->name +
                      "\" has no effects extension (ALC_EXT_EFX); reverb zones are not heard.");
    }
    alGetError();
    return d;
}

OpenAlAudio::OpenAlAudio(const OpenAlOptions& options) : m_options(options) {
    // The game reports sound problems itself, once; the library's own log stays off unless
    // the user asks for it.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietAlsaErrors();
    m_device = Device::Open(options, true);
}

OpenAlAudio::~OpenAlAudio() {
    if (&AudioSystem::Get().Backend() == this) AudioSystem::SetBackend(nullptr);
}

bool OpenAlAudio::HasDevice() const { return m_device != nullptr; }

bool OpenAlAudio::HasReverb() const { return m_device && m_device->reverb; }

bool OpenAlAudio::Sounding() const {
    if (!m_device) return false;
    auto playing = [](const Voice& v) {
        ALint state = AL_STOPPED;
        if (v.source) alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A stream that ran dry in a long frame sounds on at the next update.
        return state == AL_PLAYING || (v.sound && v.sound->streams && v.onDevice && !v.streamEnded);
    };
    for (const auto& [id, v] : m_device->voices)
        if (playing(v)) return true;
    return std::any_of(m_device->tails.begin(), m_device->tails.end(), playing);
}

void OpenAlAudio::BeginUpdate(double realSeconds) {
    if (!m_device && m_lost) {
        // Sound comes back by itself (headphones plugged in again, the sound server restarted);
        // an attempt costs a device probe, so not every frame.
        m_sinceLastTry += realSeconds;
        if (m_sinceLastTry < kReopenSeconds) return;
        m_sinceLastTry = 0.0;
        m_device = Device::Open(m_options, false);
        if (!m_device) return;
        m_lost = false;
        // The voices still playing join the new device from their clocks at their next advance.
        Log::Info("Sound: sound device \"" + m_device->name + "\" found again; the game's sound resumes.");
    }
    if (!m_device) return;
    Device& d = *m_device;
    if (d.canDisconnect) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(d.device, ALC_CONNECTED, 1, &connected);
        if (!connected) {
            Log::Warning("Sound: sound device \"" + d.name + "\" was lost while playing; the game goes on without "
                         "sound and looks for a sound device every " + std::to_string(static_cast<int>(kReopenSeconds)) +
                         " seconds.");
            m_device.reset();
            m_lost = true;
            m_sinceLastTry = 0.0;
            return;
        }
    }
    if (const ALenum error = alGetError(); error != AL_NO_ERROR && !d.warnedError) {
        Log::Warning("Sound: OpenAL refused a call of the last audio update (error " + ErrorCode(error) +
                     "); sound goes on, and further such errors are not reported.");
        d.warnedError = true;
    }
    d.UpdateListener();
    if (d.reverb) d.reverb->Update(d.listener, AudioSystem::Get().ReverbZones());
    // Finished voices play out what the device still holds, then give their source back.
    std::erase_if(d.tails, [&d](Voice& v) {
        if (v.sound->streams) d.Refill(v, false, true);
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        d.Release(v);
        return true;
    });
}

void OpenAlAudio::Start(AudioVoice& voice) {
    if (!m_device) return;
    Device& d = *m_device;
    auto [it, added] = d.voices.try_emplace(voice.id);
    if (added) d.Prepare(it->second, voice);
    else if (it->second.sound && it->second.onDevice) d.Halt(it->second); // moved or restarted
}

void OpenAlAudio::Stop(const AudioVoice& voice) {
    if (!m_device) return;
    Device& d = *m_device;
    if (auto it = d.voices.find(voice.id); it != d.voices.end()) {
        d.Release(it->second);
        d.voices.erase(it);
    }
}

void OpenAlAudio::Advance(AudioVoice& voice, double realSeconds) {
    // A voice goes on the device from where its clock was when this frame's time began: one
    // started between frames, or whose delay ended within the frame, is then heard from its
    // start, a frame behind its clock at most.
    const double from = voice.time;
    HeadlessAudio::AdvanceClock(voice, realSeconds);
    if (!m_device) return;
    Device& d = *m_device;
    auto it = d.voices.find(voice.id);
    if (it == d.voices.end()) {
        if (voice.finished) return;
        // Started before this back-end was installed: it joins from where its clock is.
        it = d.voices.try_emplace(voice.id).first;
        d.Prepare(it->second, voice);
    }
    Voice& v = it->second;
    if (v.sound) {
        d.Apply(v, voice);
        const bool backward = voice.pitch < 0.0f;
        if (v.onDevice && backward != v.backward) d.Halt(v); // turned round: on from where it was
        if (!v.onDevice) {
            if (voice.delay <= 0.0 && !voice.paused) d.Begin(v, voice, from);
        } else {
            ALint state = AL_STOPPED;
            alGetSourcei(v.source, AL_SOURCE_STATE, &state);
            if (voice.paused && state == AL_PLAYING) alSourcePause(v.source);
            if (!voice.paused && state == AL_PAUSED) alSourcePlay(v.source);
            if (v.sound->streams) d.Refill(v, voice.loop, !voice.paused);
        }
    }
    if (!voice.finished) return;
    if (v.onDevice) d.tails.push_back(std::move(v));
    else d.Release(v);
    d.voices.erase(it);
}

void OpenAlAudio::Reset() {
    if (m_device) m_device->ReleaseAll();
}

} // namespace engine
