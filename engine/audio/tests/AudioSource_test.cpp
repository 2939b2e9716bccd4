/*
 * Drives audio sources through simulated frames of fixed length and checks when clips start,
 * advance, hold and end. The fixture writes a small clip file, loads it by path and puts it on a
 * source of a new game object; the tests then alternate between calls on the source and batches of
 * frames. Results are read from the playing state, the clip time, the voices and the number of
 * logged warnings. That number adds up over a whole test, so a later expectation includes the
 * warnings of earlier steps.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/tests/fixtures/AssetFolderTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace audiotest {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::HeadlessAudio;
using engine::LogLevel;
using engine::Resources;

// 0.1 has no exact binary form, so sums of frames drift slightly; this is why clip times are
// compared with a tolerance of 1e-5.
constexpr double kFrame = 0.1; // seconds of real time per frame in these tests

class AudioSourceTest : public enginetest::AssetFolderTest {
protected:
    /// A clip of `seconds` loaded by path, as game code loads its clips.
    AudioClip* Clip(const std::string& name, double seconds) {
        WriteResource("Audio/" + name + ".audio", "{\"length\": " + std::to_string(seconds) + "}");
        AudioClip* clip = Resources::Load<AudioClip>("Audio/" + name);
        EXPECT_NE(clip, nullptr);
        return clip;
    }
    // The clip may be null, for tests that need only the settings or the missing-clip path.
    AudioSource* Source(AudioClip* clip) {
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }
    // Hides the inherited version that also takes a frame length, so every test on this fixture
    // steps by the same kFrame.
    void Frames(int count) { EngineTest::Frames(count, kFrame); }
};

struct PitchCase {
    float pitch;
    int framesToEnd; // frames of 0.1 s until a 1 s clip has played
};

// Readable test names in listings instead of a byte dump.
inline void PrintTo(const PitchCase& c, std::ostream* os) { *os << "pitch " << c.pitch; }

class AudioSourcePitchTest : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioSourcePitchTest, AClipEndsWhenItsLengthHasPassedAtThePitch) {
    AudioSource* source = Source(Clip("beep", 1.0));
    source->SetPitch(GetParam().pitch);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Stops one frame short of the end. At pitch 2 that is 4 frames, and the time reads 4 * 0.1 *
    // 2 = 0.8 of the 1 s clip; the fifth frame ends it and puts the time back to 0.
    Frames(GetParam().framesToEnd - 1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), (GetParam().framesToEnd - 1) * kFrame * GetParam().pitch, 1e-5);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourcePitchTest,
                         ::testing::Values(PitchCase{1.0f, 10}, PitchCase{2.0f, 5}, PitchCase{0.5f, 20}),
                         [](const ::testing::TestParamInfo<PitchCase>& info) {
                             // GoogleTest allows no dot in a parameterized test name, so the pitch
                             // is multiplied by ten: 0.5 becomes Pitch5 and 2 becomes Pitch20.
                             return "Pitch" + std::to_string(static_cast<int>(info.param.pitch * 10));
                         });

TEST_F(AudioSourceTest, ALoopingClipWrapsAroundAndNeverEnds) {
    AudioSource* source = Source(Clip("engine", 1.0));
    source->SetLoop(true);
    source->Play();
    // 2.5 s of a 1 s clip is two full rounds plus 0.5 s. The five frames after looping is switched
    // off then cover exactly the remaining half.
    Frames(25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 1e-5);

    source->SetLoop(false); // the clip now ends at its end
    Frames(5);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, MusicKeepsPlayingAtTimeScaleZero) {
    engine::Time::SetTimeScale(0.0f);
    AudioSource* source = Source(Clip("music", 1.0));
    source->Play();
    Frames(5);
    EXPECT_EQ(engine::Time::GameTime(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5, 1e-5);
    Frames(5);
    EXPECT_FALSE(source->IsPlaying());
}

class PlayOnFirstUpdate : public engine::MonoBehaviour {
    ENGINE_CLASS(PlayOnFirstUpdate, engine::MonoBehaviour)
public:
    AudioSource* source = nullptr;
    void Update() override {
        // The frame count check limits this to a single start. Without it the source would be
        // started again once the clip had ended, and the final expectation could not hold.
        if (source && !source->IsPlaying() && engine::Time::FrameCount() == 1) source->Play();
    }
};

TEST_F(AudioSourceTest, AClipStartedDuringAFrameSoundsFromTheNextFrame) {
    AudioSource* source = Source(Clip("beep", 0.3));
    source->GetGameObject()->AddComponent<PlayOnFirstUpdate>()->source = source;
    Frames(1);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    // The frame that started the clip added no time, so the 0.3 s clip needs three more: 0.2 s has
    // played after these two, and the next one ends it.
    Frames(2);
    EXPECT_TRUE(source->IsPlaying());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, TheTestHookEndsEvenALoopingClipAtOnce) {
    AudioSource* source = Source(Clip("engine", 10.0));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip("gear", 5.0));
    Frames(1);
    // One frame in, both the 10 s loop and the 5 s one-shot have most of their length left, so
    // only the hook can have emptied the voices. The extra frame afterwards shows that the loop
    // does not come back.
    HeadlessAudio::EndClip(*source);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->Voices().empty());
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

struct ClampCase {
    float value;
    float volume; // expected volume after setting it
    float pitch;  // expected pitch after setting it
};

TEST_F(AudioSourceTest, VolumeAndPitchAreClampedAndNonNumbersRefused) {
    AudioSource* source = Source(nullptr);
    // Volume is limited to 0 to 1 and pitch to -3 to 3, so one input can give two results: 7
    // becomes volume 1 and pitch 3. Negative pitch is valid, and -0.5 is kept as it is.
    const std::vector<ClampCase> cases = {
        {0.25f, 0.25f, 0.25f}, {-0.5f, 0.0f, -0.5f}, {1.5f, 1.0f, 1.5f}, {7.0f, 1.0f, 3.0f}, {-9.0f, 0.0f, -3.0f},
    };
    for (const ClampCase& c : cases) {
        source->SetVolume(c.value);
        source->SetPitch(c.value);
        EXPECT_EQ(source->Volume(), c.volume) << c.value;
        EXPECT_EQ(source->Pitch(), c.pitch) << c.value;
    }
    // Both setters still hold the results of the last case, 0 and -3. Infinity leaves the pitch at
    // -3 and is not clamped to 3, and the two warnings come from these calls alone, since clamping
    // logs nothing.
    source->SetVolume(std::numeric_limits<float>::quiet_NaN());
    source->SetPitch(std::numeric_limits<float>::infinity());
    EXPECT_EQ(source->Volume(), 0.0f);
    EXPECT_EQ(source->Pitch(), -3.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(AudioSourceTest, FieldsFromAFileAreClampedWhenTheSourceWakes) {
    GameObject* go = GameObject::Create("speaker");
    // The object must be inactive before the component is added, so that the source wakes only
    // after the field has been written.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    // Writing through the field's address bypasses SetVolume and its clamping, as loading from a
    // file would. The 4 is brought down to 1 on activation.
    const engine::FieldInfo* volume = AudioSource::StaticClass().FindField("volume");
    ASSERT_NE(volume, nullptr);
    *static_cast<float*>(volume->Address(*source)) = 4.0f;
    go->SetActive(true);
    EXPECT_EQ(source->Volume(), 1.0f);
}

TEST_F(AudioSourceTest, AMissingClipLeavesTheSourceSilentWithOneWarning) {
    AudioClip* missing = Resources::Load<AudioClip>("Audio/does_not_exist");
    EXPECT_EQ(missing, nullptr);
    AudioSource* source = Source(missing);
    // Six refused attempts in three frames give a single warning. Setting a clip arms the warning
    // again, which is why the last Play of this test raises the count to 2.
    for (int frame = 0; frame < 3; ++frame) {
        source->Play(); // as the engine sounds do every frame while silent
        source->PlayOneShot(missing);
        Frames(1);
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSource: no clip to play"));

    source->SetClip(Clip("found", 1.0));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetClip(nullptr); // a new clip stops the old one
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u); // warned again after a clip was set
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndPlayResumes) {
    AudioSource* source = Source(Clip("music", 1.0));
    source->Play();
    Frames(3);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // Held frames add nothing: 0.3 s before the pause plus two frames after resuming gives 0.5.
    // Stop differs from Pause in that it also returns the time to 0.
    Frames(5);
    EXPECT_NEAR(source->Time(), 0.3, 1e-5);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_NEAR(source->Time(), 0.5, 1e-5);

    source->Pause();
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    source->Play(); // a stopped source starts over
    Frames(1);
    EXPECT_NEAR(source->Time(), 0.1, 1e-5);
}

TEST_F(AudioSourceTest, TheTimeMovesAPlayingClipOrSetsWhereTheNextPlayStarts) {
    AudioSource* source = Source(Clip("track", 2.0));
    source->SetTime(1.5f);
    EXPECT_FLOAT_EQ(source->Time(), 1.5f);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    Frames(4);
    EXPECT_NEAR(source->Time(), 1.9, 1e-5);
    source->SetTime(0.5f);
    // The clip counts 44100 samples per second, so 0.5 s is sample 22050.
    EXPECT_EQ(source->TimeSamples(), 22050);
    Frames(1);
    EXPECT_NEAR(source->Time(), 0.6, 1e-5);

    source->SetTimeSamples(44100);
    EXPECT_FLOAT_EQ(source->Time(), 1.0f);
    // A time past the end is cut to the clip's 2 s length, with a warning.
    source->SetTime(3.0f);
    EXPECT_FLOAT_EQ(source->Time(), 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndKeepTheSourcePlaying) {
    AudioSource* source = Source(Clip("engine", 1.0));
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(Clip("gear", 0.2), 0.6f);
    source->PlayOneShot(Clip("gear", 0.2), 0.6f); // the same clip twice at once
    // Voice 0 is the clip and the one-shots follow it. The size is asserted first because indexing
    // a shorter list would be undefined behaviour. A one-shot's gain is the source volume times
    // its own scale, 0.5 * 0.6 = 0.3.
    ASSERT_EQ(source->Voices().size(), 3u);
    EXPECT_FLOAT_EQ(source->Voices()[1]->gain, 0.3f);
    EXPECT_FALSE(source->Voices()[1]->loop);
    Frames(2);
    EXPECT_EQ(source->Voices().size(), 1u);
    EXPECT_NEAR(source->Time(), 0.2, 1e-5); // one-shots do not move the clip's time

    source->Stop();
    // With the clip stopped, the one-shot alone keeps the source playing while the clip time stays
    // at 0.
    source->PlayOneShot(Clip("hit", 0.3));
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);
    Frames(3);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedWaitsInRealTimeAndCountsAsPlaying) {
    AudioSource* source = Source(Clip("count", 0.5));
    source->PlayDelayed(0.3f);
    // Three frames use up the 0.3 s delay, four more bring the clip to 0.4, and the eighth ends it
    // at 0.5.
    Frames(3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.0, 1e-5);
    Frames(4);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.4, 1e-5);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlayAndDisablingStopsIt) {
    AudioSource* source = Source(Clip("beep", 1.0));
    source->SetEnabled(false);
    source->Play();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "AudioSource: cannot play a disabled audio source"));

    // Must come before enabling, because a source with play-on-awake set starts by itself at that
    // point, as the end of this test shows.
    source->SetPlayOnAwake(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());

    source->SetPlayOnAwake(true);
    source->GetGameObject()->SetActive(true); // plays by itself when enabled
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceTest, TheApplicationPauseHoldsEverySource) {
    AudioSource* source = Source(Clip("music", 1.0));
    source->SetIgnoreListenerPause(true); // only the listener pause is ignored
    source->Play();
    Frames(1);
    engine::Runtime::Get().RaiseApplicationPause(true);
    // The source still reports playing while held, unlike after its own Pause, and the five held
    // frames leave its time at 0.1.
    Frames(5);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.1, 1e-5);
    engine::Runtime::Get().RaiseApplicationPause(false);
    Frames(1);
    EXPECT_NEAR(source->Time(), 0.2, 1e-5);
}

TEST_F(AudioSourceTest, AFreedClipEndsItsVoices) {
    AudioSource* source = Source(Clip("beep", 5.0));
    source->Play();
    // Clearing the cache frees the clip while its voice is active. The source then reports a null
    // clip, and the voice is gone after the next frame although nearly all of the 5 s remained.
    Resources::ClearCache();
    EXPECT_EQ(source->Clip(), nullptr);
    Frames(1);
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace audiotest
