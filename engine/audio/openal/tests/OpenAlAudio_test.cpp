// Sound through a real OpenAL Soft whose wave-file writer stands in for the sound card: what the
// device plays lands in a WAV file, complete once the device is closed, and is measured there
// (levels, frequencies, lengths, channels). The writer plays in real time, so each frame of
// these tests waits ten milliseconds for it; the voices' clocks still run on the virtual clock
// (ten milliseconds a frame), and nothing asserts on how long anything took. Clips last a
// fraction of a second.

#include "engine/audio/openal/OpenAlAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioReverbZone.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"
#include "engine/data/tests/fixtures/AssetFolderTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace openaltest {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioReverbPreset;
using engine::AudioReverbZone;
using engine::AudioRolloffMode;
using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;
using engine::OpenAlAudio;
using engine::OpenAlOptions;
using engine::Quaternion;
using engine::Resources;
using engine::Vector3;

constexpr int kRate = 44100;
constexpr double kTone = 440.0;
/// Below this a sample counts as silence (the mixer's silence is exactly 0).
constexpr float kSilence = 1e-4f;

// ---- The wave writer --------------------------------------------------------------------

/// OpenAL Soft reads its configuration once per process, so every test of the process shares
/// one. Its writer writes to a link in a folder of the process's own, and each test points the
/// link where it wants the sound: the capture file, a missing folder (the device cannot open)
/// or /dev/full (the device is lost at its first write that fails).
class WaveWriter {
public:
    static WaveWriter& Get() {
        static WaveWriter writer;
        return writer;
    }
    void WriteTo(const std::string& target) const {
        std::error_code ec;
        fs::remove(Link(), ec);
        fs::create_symlink(target, Link());
    }
    std::string Capture() const { return m_folder + "/capture.wav"; }

private:
    WaveWriter() {
        std::string pattern = (fs::temp_directory_path() / "drift-openal-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_folder = pattern;
        const std::string conf = m_folder + "/alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << Link() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    ~WaveWriter() {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    std::string Link() const { return m_folder + "/out.wav"; }

    std::string m_folder;
};

// ---- Clips and measurements -------------------------------------------------------------

std::string LittleEndian(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

/// A 32-bit float WAV file of interleaved samples.
std::string WaveFile(int channels, const std::vector<float>& samples) {
    std::string data(samples.size() * sizeof(float), '\0');
    std::memcpy(data.data(), samples.data(), data.size());
    const std::uint32_t block = static_cast<std::uint32_t>(channels) * 4;
    const std::string fmt = "fmt " + LittleEndian(16, 4) + LittleEndian(3, 2) + LittleEndian(channels, 2) +
                            LittleEndian(kRate, 4) + LittleEndian(kRate * block, 4) + LittleEndian(block, 2) +
                            LittleEndian(32, 2);
    const std::string body = "WAVE" + fmt + "data" + LittleEndian(data.size(), 4) + data;
    return "RIFF" + LittleEndian(body.size(), 4) + body;
}

/// A 440 Hz sine, interleaved: each piece lasts its seconds at one amplitude per channel.
struct Piece {
    double seconds;
    std::vector<float> amplitudes;
};
std::vector<float> Sine(const std::vector<Piece>& pieces) {
    std::vector<float> out;
    std::int64_t frame = 0;
    for (const Piece& piece : pieces) {
        const std::int64_t frames = std::llround(piece.seconds * kRate);
        for (std::int64_t f = 0; f < frames; ++f, ++frame) {
            const double phase = std::sin(2.0 * std::numbers::pi * kTone * static_cast<double>(frame) / kRate);
            for (float a : piece.amplitudes) out.push_back(static_cast<float>(a * phase));
        }
    }
    return out;
}

/// What the device wrote: one vector per channel.
struct Recording {
    int rate = 0;
    std::vector<float> left, right;
};

/// The samples that sound, in order (the silent ones, gaps of a stream or a pause, left out).
std::vector<float> Sounding(const std::vector<float>& x) {
    std::vector<float> out;
    for (float v : x)
        if (std::abs(v) > kSilence) out.push_back(v);
    return out;
}

/// Root mean square of the middle eight tenths (the device ramps each start and end).
double Level(const std::vector<float>& x) {
    const std::size_t from = x.size() / 10, to = x.size() - x.size() / 10;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

/// Hertz of the sounding samples, from their sign changes.
double Frequency(const std::vector<float>& sounding, int rate) {
    int crossings = 0;
    for (std::size_t i = 1; i < sounding.size(); ++i) crossings += (sounding[i - 1] < 0.0f) != (sounding[i] < 0.0f);
    return sounding.empty() ? 0.0 : crossings / 2.0 / (static_cast<double>(sounding.size()) / rate);
}

/// The longest run of silent samples between the first and the last that sound.
std::size_t LongestGap(const std::vector<float>& x) {
    std::size_t first = 0, last = x.size();
    while (first < x.size() && std::abs(x[first]) <= kSilence) ++first;
    while (last > first && std::abs(x[last - 1]) <= kSilence) --last;
    std::size_t longest = 0, run = 0;
    for (std::size_t i = first; i < last; ++i) {
        run = std::abs(x[i]) <= kSilence ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

std::size_t FirstSounding(const std::vector<float>& x) {
    std::size_t i = 0;
    while (i < x.size() && std::abs(x[i]) <= kSilence) ++i;
    return i;
}

// ---- The fixture ------------------------------------------------------------------------

class OpenAlAudioTest : public enginetest::AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        WaveWriter::Get().WriteTo(WaveWriter::Get().Capture());
    }
    void TearDown() override {
        m_audio.reset();
        AssetFolderTest::TearDown();
    }

    /// Opens the writer's device and installs the back-end.
    void Open(const OpenAlOptions& options = {}) {
        m_audio = OpenAlAudio::Install(options);
        ASSERT_TRUE(m_audio->HasDevice());
    }
    /// Frames of ten milliseconds, each after ten milliseconds of the writer's playing, for at
    /// least `seconds` of its real time.
    void PlayFor(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) Tick();
    }
    /// Frames until no source sounds any more (at most five seconds: a voice that never ends
    /// shows in the recording).
    void PlayOut() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do Tick();
        while (m_audio->Sounding() && std::chrono::steady_clock::now() < end);
    }
    /// Plays until the writer's device, writing to /dev/full, has failed and the back-end has
    /// seen it lost (at most five seconds).
    void LoseTheDevice() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_audio->HasDevice() && std::chrono::steady_clock::now() < end) PlayFor(0.01);
        ASSERT_FALSE(m_audio->HasDevice());
    }
    /// Closes the device, which completes the file, and reads what it holds.
    Recording Close() {
        m_audio.reset();
        std::ifstream in(WaveWriter::Get().Capture(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        AudioClip file;
        Recording r;
        std::string error;
        if (!file.Read(bytes, ".wav", [&](std::string e) { error = std::move(e); })) {
            ADD_FAILURE() << "the capture is no WAV file: " << error;
            return r;
        }
        EXPECT_EQ(file.Channels(), 2);
        std::vector<float> samples(static_cast<std::size_t>(file.Samples()) * 2);
        if (!samples.empty()) {
            EXPECT_TRUE(file.GetData(samples, 0));
        }
        r.rate = file.Frequency();
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            r.left.push_back(samples[i]);
            r.right.push_back(samples[i + 1]);
        }
        return r;
    }

    AudioClip* Clip(const std::string& name, int channels, const std::vector<Piece>& pieces) {
        WriteResource("Audio/" + name + ".wav", WaveFile(channels, Sine(pieces)));
        AudioClip* clip = Resources::Load<AudioClip>("Audio/" + name);
        EXPECT_NE(clip, nullptr);
        return clip;
    }
    /// 0.2 s of a mono tone at half of full scale.
    AudioClip* Tone() { return Clip("tone", 1, {{0.2, {0.5f}}}); }

    AudioSource* Source(AudioClip* clip, const Vector3& position = {}) {
        GameObject* speaker = GameObject::Create("speaker");
        speaker->GetTransform()->SetPosition(position);
        auto* source = speaker->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
        return source;
    }
    /// A fully placed voice at `position`.
    AudioSource* Source3D(AudioClip* clip, const Vector3& position) {
        AudioSource* source = Source(clip, position);
        source->SetSpatialBlend(1.0f);
        return source;
    }
    /// Plays the source's clip to its end on the device. The voice's clock may still run when
    /// the device is done (slow frames): it is stopped, so that no next device plays its rest.
    Recording Record(AudioSource* source) {
        source->Play();
        PlayOut();
        source->Stop();
        return Close();
    }

    std::unique_ptr<OpenAlAudio> m_audio;

private:
    void Tick() {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Frame(0.01);
    }
};

// ---- Level, pitch, pause, loop, delay ---------------------------------------------------

TEST_F(OpenAlAudioTest, HalfTheVolumeIsHalfTheLevel) {
    Open();
    const Recording full = Record(Source(Tone()));
    Open();
    AudioSource* half = Source(Tone());
    half->SetVolume(0.5f);
    const Recording halved = Record(half);

    const double reference = Level(Sounding(full.left));
    ASSERT_GT(reference, 0.1);
    EXPECT_NEAR(Level(Sounding(halved.left)) / reference, 0.5, 0.01);
    // A 2D voice sounds in both channels alike.
    EXPECT_NEAR(Level(Sounding(full.right)) / reference, 1.0, 0.01);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

struct PitchCase {
    float pitch;
    bool streamed; // the clip streams through chunks instead of one buffer
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch << (c.streamed ? " streamed" : ""); }

class OpenAlPitchTest : public OpenAlAudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(OpenAlPitchTest, ThePitchScalesFrequencyAndLengthAndItsSignTheDirection) {
    const PitchCase c = GetParam();
    // Streams of short chunks, so that the clip needs refilling while it plays.
    OpenAlOptions options;
    if (c.streamed) options.streamAboveSeconds = options.streamChunkSeconds = 0.05;
    Open(options);
    // Loud, then quiet: which comes first tells the direction.
    AudioClip* clip = Clip("steps", 1, {{0.15, {0.5f}}, {0.15, {0.125f}}});
    AudioSource* source = Source(clip);
    source->SetPitch(c.pitch);
    if (c.pitch < 0.0f) source->SetTime(clip->Length()); // backwards from the end
    const std::vector<float> sound = Sounding(Record(source).left);

    const double scale = std::abs(c.pitch);
    EXPECT_NEAR(Frequency(sound, kRate), kTone * scale, kTone * scale * 0.02);
    EXPECT_NEAR(static_cast<double>(sound.size()), 0.3 * kRate / scale, 0.3 * kRate / scale * 0.03);
    const std::size_t half = sound.size() / 2;
    const auto middle = sound.begin() + static_cast<std::ptrdiff_t>(half);
    const double first = Level(std::vector<float>(sound.begin(), middle));
    const double second = Level(std::vector<float>(middle, sound.end()));
    if (c.pitch > 0.0f) {
        EXPECT_GT(first, 3.0 * second);
    } else {
        EXPECT_GT(second, 3.0 * first);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(OpenAl, OpenAlPitchTest,
                         ::testing::Values(PitchCase{1.0f, false}, PitchCase{2.0f, false}, PitchCase{-2.0f, false},
                                           PitchCase{1.0f, true}, PitchCase{-2.0f, true}),
                         [](const auto& info) {
                             const PitchCase& c = info.param;
                             return std::string(c.pitch < 0 ? "Backwards" : "Forwards") +
                                    std::to_string(static_cast<int>(std::abs(c.pitch))) +
                                    (c.streamed ? "Streamed" : "Whole");
                         });

TEST_F(OpenAlAudioTest, APausedVoiceIsSilentAndGoesOnWhereItWas) {
    Open();
    // Long enough to be paused before its end however slowly the frames come.
    AudioSource* source = Source(Clip("long", 1, {{0.4, {0.5f}}}));
    source->Play();
    PlayFor(0.08);
    source->Pause();
    PlayFor(0.15);
    source->UnPause();
    PlayOut();
    const Recording r = Close();

    EXPECT_GE(LongestGap(r.left), static_cast<std::size_t>(0.1 * kRate));
    // The whole clip sounds, in two parts.
    EXPECT_NEAR(static_cast<double>(Sounding(r.left).size()), 0.4 * kRate, 0.4 * kRate * 0.03);
}

class OpenAlLoopTest : public OpenAlAudioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OpenAlLoopTest, ALoopingVoicePlaysPastItsClipUntilStopped) {
    OpenAlOptions options;
    if (GetParam()) options.streamAboveSeconds = options.streamChunkSeconds = 0.03;
    Open(options);
    AudioSource* source = Source(Clip("blip", 1, {{0.1, {0.5f}}}));
    source->SetLoop(true);
    source->Play();
    PlayFor(0.35);
    source->Stop();
    PlayFor(0.1);
    const Recording r = Close();

    const std::vector<float> sound = Sounding(r.left);
    EXPECT_GT(sound.size(), static_cast<std::size_t>(0.25 * kRate));
    EXPECT_NEAR(Frequency(sound, kRate), kTone, kTone * 0.02);
    // Stopped: the file ends in silence.
    ASSERT_FALSE(r.left.empty());
    EXPECT_LE(std::abs(r.left.back()), kSilence);
}

INSTANTIATE_TEST_SUITE_P(OpenAl, OpenAlLoopTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Streamed" : "Whole"); });

TEST_F(OpenAlAudioTest, ADelayedVoiceStartsAfterItsDelay) {
    Open();
    AudioClip* tone = Tone();
    Source3D(tone, {-2.0f, 0.0f, 0.0f})->Play();
    Source3D(tone, {2.0f, 0.0f, 0.0f})->PlayDelayed(0.15f);
    PlayOut();
    const Recording r = Close();

    // Left the one at once, right the delayed one; the delay counts frames, each of which
    // waited ten milliseconds for the writer.
    const double late = static_cast<double>(FirstSounding(r.right)) - static_cast<double>(FirstSounding(r.left));
    EXPECT_GE(late, 0.1 * kRate);
    EXPECT_NEAR(static_cast<double>(Sounding(r.right).size()), 0.2 * kRate, 0.2 * kRate * 0.03);
}

// ---- Placement and roll-off -------------------------------------------------------------

struct PlaceCase {
    const char* name;
    int channels;       // of the clip
    float blend;        // spatial blend
    float listenerYaw;  // degrees about +y
    Vector3 listener;
    Vector3 source;
    double leftToRight; // left level over right level (0: right only; large: left only)
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class OpenAlPlaceTest : public OpenAlAudioTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(OpenAlPlaceTest, AVoiceSoundsWhereItIsSeenFromTheListener) {
    const PlaceCase& c = GetParam();
    Open();
    GameObject* ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    ears->GetTransform()->SetPositionAndRotation(c.listener, Quaternion::Euler({0.0f, c.listenerYaw, 0.0f}));
    // The stereo clip sounds in its left channel only.
    AudioClip* clip = c.channels == 1 ? Tone() : Clip("stereo", 2, {{0.2, {0.5f, 0.0f}}});
    AudioSource* source = Source(clip, c.source);
    source->SetSpatialBlend(c.blend);
    const Recording r = Record(source);

    const double left = Level(Sounding(r.left)), right = Level(Sounding(r.right));
    ASSERT_GT(std::max(left, right), 0.05);
    if (c.leftToRight == 0.0) {
        EXPECT_LT(left, right * 0.01) << left << " left, " << right << " right";
    } else if (c.leftToRight > 100.0) {
        EXPECT_LT(right, left * 0.01) << left << " left, " << right << " right";
    } else {
        EXPECT_NEAR(left / right, c.leftToRight, 0.01);
    }
}

// The engine is left-handed (+z forward, +x right); a listener turned to +x has -z on its right.
INSTANTIATE_TEST_SUITE_P(
    OpenAl, OpenAlPlaceTest,
    ::testing::Values(PlaceCase{"RightOfTheListener", 1, 1.0f, 0.0f, {}, {3.0f, 0.0f, 0.0f}, 0.0},
                      PlaceCase{"LeftOfTheListener", 1, 1.0f, 0.0f, {}, {-3.0f, 0.0f, 0.0f}, 1e9},
                      PlaceCase{"RightOfATurnedListener", 1, 1.0f, 90.0f, {}, {0.0f, 0.0f, -3.0f}, 0.0},
                      PlaceCase{"LeftOfAMovedListener", 1, 1.0f, 0.0f, {10.0f, 0.0f, 5.0f}, {7.0f, 0.0f, 5.0f}, 1e9},
                      PlaceCase{"StereoPlacedRight", 2, 1.0f, 0.0f, {}, {3.0f, 0.0f, 0.0f}, 0.0},
                      PlaceCase{"StereoIn2DKeepsItsChannels", 2, 0.0f, 0.0f, {}, {3.0f, 0.0f, 0.0f}, 1e9},
                      PlaceCase{"MonoIn2DInTheMiddle", 1, 0.0f, 0.0f, {}, {3.0f, 0.0f, 0.0f}, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RolloffCase {
    const char* name;
    AudioRolloffMode mode;
    float minDistance, maxDistance;
    float distance; // to the listener's right
    float blend;
    double level; // relative to the same voice at its minimum distance
};
void PrintTo(const RolloffCase& c, std::ostream* os) { *os << c.name; }

class OpenAlRolloffTest : public OpenAlAudioTest, public ::testing::WithParamInterface<RolloffCase> {};

TEST_P(OpenAlRolloffTest, ThreeDVoicesFadeWithDistanceAsTheirRolloffSays) {
    const RolloffCase& c = GetParam();
    auto record = [&](float distance) {
        Open();
        AudioSource* source = Source(Tone(), {distance, 0.0f, 0.0f});
        source->SetSpatialBlend(c.blend);
        source->SetRolloffMode(c.mode);
        source->SetMinDistance(c.minDistance);
        source->SetMaxDistance(c.maxDistance);
        return Level(Sounding(Record(source).right));
    };
    const double near = record(c.minDistance);
    const double far = record(c.distance);
    ASSERT_GT(near, 0.1);
    EXPECT_NEAR(far / near, c.level, c.level * 0.03);
}

INSTANTIATE_TEST_SUITE_P(
    OpenAl, OpenAlRolloffTest,
    ::testing::Values(RolloffCase{"LogarithmicAtTenTimesTheMinimum", AudioRolloffMode::Logarithmic, 2, 500, 20, 1, 0.1},
                      RolloffCase{"LogarithmicStopsAtTheMaximum", AudioRolloffMode::Logarithmic, 2, 8, 40, 1, 0.25},
                      RolloffCase{"CustomFadesAsLogarithmic", AudioRolloffMode::Custom, 1, 500, 4, 1, 0.25},
                      RolloffCase{"LinearHalfWay", AudioRolloffMode::Linear, 1, 11, 6, 1, 0.5},
                      // Half placed: half the level unattenuated, half at the tenth.
                      RolloffCase{"HalfBlendMixesByGain", AudioRolloffMode::Logarithmic, 2, 500, 20, 0.5f, 0.55}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Reverb zones -----------------------------------------------------------------------

struct ReverbCase {
    const char* name;
    float listenerDistance; // from the zone's centre; the zone is full within 5, none beyond 10
    bool bypass;
    bool reverberates;
};
void PrintTo(const ReverbCase& c, std::ostream* os) { *os << c.name; }

class OpenAlReverbTest : public OpenAlAudioTest, public ::testing::WithParamInterface<ReverbCase> {};

TEST_P(OpenAlReverbTest, AZoneAroundTheListenerReverberatesSourcesThatDoNotBypassIt) {
    const ReverbCase& c = GetParam();
    Open();
    ASSERT_TRUE(m_audio->HasReverb());
    GameObject* hall = GameObject::Create("hall");
    auto* zone = hall->AddComponent<AudioReverbZone>();
    zone->SetMinDistance(5.0f);
    zone->SetMaxDistance(10.0f);
    zone->SetReverbPreset(AudioReverbPreset::Hangar);
    GameObject* ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    ears->GetTransform()->SetPosition({c.listenerDistance, 0.0f, 0.0f});
    AudioSource* source = Source(Clip("click", 1, {{0.05, {0.5f}}}), {c.listenerDistance, 0.0f, 0.0f});
    source->SetBypassReverbZones(c.bypass);
    source->Play();
    PlayFor(0.3);
    const Recording r = Close();

    // What sounds after the dry clip's end.
    const std::size_t end = FirstSounding(r.left) + static_cast<std::size_t>(0.06 * kRate);
    ASSERT_LT(end, r.left.size());
    const std::vector<float> after(r.left.begin() + static_cast<std::ptrdiff_t>(end), r.left.end());
    if (c.reverberates) {
        EXPECT_GT(Sounding(after).size(), static_cast<std::size_t>(0.1 * kRate));
    } else {
        EXPECT_THAT(Sounding(after), ::testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(OpenAl, OpenAlReverbTest,
                         ::testing::Values(ReverbCase{"InsideTheZone", 2.0f, false, true},
                                           ReverbCase{"BypassingTheZone", 2.0f, true, false},
                                           ReverbCase{"BeyondTheZone", 12.0f, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No device, a lost device, clips without sound --------------------------------------

TEST_F(OpenAlAudioTest, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
    WaveWriter::Get().WriteTo(WaveWriter::Get().Capture() + ".missing/capture.wav");
    m_audio = OpenAlAudio::Install();
    EXPECT_FALSE(m_audio->HasDevice());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Sound: opening the default sound device failed"));

    // Voices keep their time as without sound.
    AudioSource* source = Source(Tone());
    source->Play();
    Frames(10, 0.01);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.1, 1e-4);
    Frames(12, 0.01);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(OpenAlAudioTest, ADeviceLostWhilePlayingLeavesTheGameSilentAfterOneWarning) {
    WaveWriter::Get().WriteTo("/dev/full"); // the first write that reaches it fails
    Open();
    AudioSource* source = Source(Clip("hum", 1, {{0.1, {0.5f}}}));
    source->SetLoop(true);
    source->Play();
    ASSERT_NO_FATAL_FAILURE(LoseTheDevice());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "was lost while playing; the game goes on without sound"));

    const float before = source->Time();
    Frames(3, 0.01);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(std::fmod(source->Time() - before + 0.1f, 0.1f), 0.03f, 1e-4f);
    source->Stop();
    source->Play();
    Frames(3, 0.01);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(OpenAlAudioTest, ALostDeviceIsLookedForEveryFewSecondsAndTheVoicesPlayOnWhenOneOpens) {
    WaveWriter::Get().WriteTo("/dev/full");
    Open();
    AudioSource* source = Source(Clip("hum", 1, {{0.1, {0.5f}}}));
    source->SetLoop(true);
    source->Play();
    ASSERT_NO_FATAL_FAILURE(LoseTheDevice());
    // Frames of the virtual clock's real time: the attempts follow it, not the wall clock.
    constexpr double kFrame = 0.01;
    const int framesPerTry = static_cast<int>(std::lround(OpenAlAudio::kReopenSeconds / kFrame));

    // The first attempt finds no device, and says nothing.
    WaveWriter::Get().WriteTo(WaveWriter::Get().Capture() + ".missing/capture.wav");
    Frames(framesPerTry + 5, kFrame);
    EXPECT_FALSE(m_audio->HasDevice());
    // A device is there now, but the next attempt waits its whole interval after the last.
    WaveWriter::Get().WriteTo(WaveWriter::Get().Capture());
    Frames(framesPerTry - 10, kFrame);
    EXPECT_FALSE(m_audio->HasDevice());
    Frames(10, kFrame);
    ASSERT_TRUE(m_audio->HasDevice());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "\" found again; the game's sound resumes."));

    // The voice that kept playing meanwhile is heard on the new device.
    EXPECT_TRUE(source->IsPlaying());
    PlayFor(0.3);
    source->Stop();
    const Recording r = Close();
    EXPECT_GT(Sounding(r.left).size(), static_cast<std::size_t>(0.2 * kRate));
    EXPECT_NEAR(Level(Sounding(r.left)), Level(Sounding(r.right)), 0.01);
    EXPECT_GT(Level(Sounding(r.left)), 0.1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(OpenAlAudioTest, AVoiceWhoseClipIsFreedFallsSilent) {
    Open();
    AudioSource* source = Source(Clip("hum", 1, {{0.1, {0.5f}}}));
    source->SetLoop(true);
    source->Play();
    PlayFor(0.15);
    Resources::ClearCache(); // frees the clip under the playing voice
    PlayFor(0.05);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(m_audio->Sounding());
    const Recording r = Close();
    EXPECT_GT(Sounding(r.left).size(), static_cast<std::size_t>(0.1 * kRate));
    ASSERT_FALSE(r.left.empty());
    EXPECT_LE(std::abs(r.left.back()), kSilence);
}

TEST_F(OpenAlAudioTest, BeyondTheDevicesSourcesFurtherSoundsStaySilentAfterOneWarning) {
    Open();
    AudioClip* blip = Clip("blip", 1, {{0.05, {0.0002f}}}); // all of them together stay quiet
    AudioSource* source = Source(blip);
    for (int i = 0; i < 300; ++i) source->PlayOneShot(blip);
    PlayOut();
    Frames(6, 0.01); // past the clip's end on the voices' clocks too
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "sounds at once; further sounds stay silent until some end"));
    EXPECT_FALSE(source->IsPlaying());
    // Sources that came free serve new sounds.
    source->SetClip(Tone());
    const Recording r = Record(source);
    float loudest = 0.0f;
    for (float v : r.left) loudest = std::max(loudest, std::abs(v));
    EXPECT_GT(loudest, 0.15f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(OpenAlAudioTest, SamplesThatAreNotNumbersPlayAsSilenceAfterOneWarning) {
    Open();
    std::vector<float> samples = Sine({{0.1, {0.5f}}});
    for (std::size_t i = 0; i < samples.size(); i += 7) samples[i] = std::numeric_limits<float>::quiet_NaN();
    samples[1] = std::numeric_limits<float>::infinity();
    WriteResource("Audio/broken.wav", WaveFile(1, samples));
    AudioSource* source = Source(Resources::Load<AudioClip>("Audio/broken"));
    // Played out twice, as fast as the device plays (not for a span of the wall clock, which a
    // busy machine gives the writer less of): the device reads the clip once, so the warning
    // comes once.
    for (int play = 0; play < 2; ++play) {
        source->Play();
        PlayOut();
        source->Stop();
    }
    const Recording r = Close();

    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "AudioClip broken: holds samples that are not finite"));
    bool finite = true;
    for (float v : r.left) finite = finite && std::isfinite(v);
    EXPECT_TRUE(finite);
    // The rest plays, both times: all but one sample in seven, less the device's ramps.
    EXPECT_GT(Sounding(r.left).size(), static_cast<std::size_t>(2 * 0.8 * 0.1 * kRate));
}

TEST_F(OpenAlAudioTest, APlaceholderPlaysSilentlyWithItsTimeRunning) {
    Open();
    WriteResource("Audio/engine.audio", R"({"length": 0.1})");
    AudioSource* source = Source(Resources::Load<AudioClip>("Audio/engine"));
    source->Play();
    Frames(5, 0.01);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.05, 1e-4);
    Frames(6, 0.01);
    EXPECT_FALSE(source->IsPlaying());
    const Recording r = Close();
    EXPECT_THAT(Sounding(r.left), ::testing::IsEmpty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

} // namespace openaltest
