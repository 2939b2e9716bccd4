#include "engine/audio/HeadlessAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sums of frame deltas and delays in seconds may fall short of a clip's end by rounding;
// a voice within a microsecond of its end has ended.
constexpr double kEndTolerance = 1e-6;
} // namespace

HeadlessAudio& HeadlessAudio::Instance() {
    static HeadlessAudio instance;
    return instance;
}

void HeadlessAudio::EndClip(AudioSource& source) { source.FinishVoices(); }

void HeadlessAudio::Start(AudioVoice& /*voice*/) {}

void HeadlessAudio::Stop(const AudioVoice& /*voice*/) {}

void HeadlessAudio::Advance(AudioVoice& voice, double realSeconds) { AdvanceClock(voice, realSeconds); }

void HeadlessAudio::AdvanceClock(AudioVoice& voice, double realSeconds) {
    if (voice.paused || voice.finished || realSeconds <= 0.0) return;
    double played = realSeconds;
    if (voice.delay > 0.0) {
        const double waited = std::min(voice.delay, played);
        voice.delay -= waited;
        played -= waited;
        if (voice.delay > 0.0 || played <= 0.0) return;
    }
    const AudioClip* clip = voice.clip.Get();
    if (!clip) {
        voice.finished = true;
        return;
    }
    const double length = clip->Length();
    voice.time += played * voice.pitch;
    if (voice.loop) {
        voice.time = length > 0.0 ? std::fmod(voice.time, length) : 0.0;
        if (voice.time < 0.0) voice.time += length;
        return;
    }
    if (voice.time >= length - kEndTolerance || voice.time < 0.0) {
        voice.time = voice.time < 0.0 ? 0.0 : length;
        voice.finished = true;
    }
}

} // namespace engine
