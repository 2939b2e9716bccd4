/*
 * Checks how the static listener settings act on sources that are already playing, by running
 * frames and then reading back voice gains and clip times. The fixture helper builds looping
 * sources, so no clip runs out while a test is still measuring. Volume and pause are set on the
 * listener class itself, so a test can change them without holding a listener instance.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/tests/fixtures/AssetFolderTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace audiotest {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;
using engine::Resources;

class AudioListenerTest : public enginetest::AssetFolderTest {
protected:
    AudioSource* PlayingSource(float volume) {
        WriteResource("Audio/loop.audio", R"({"length": 1})");
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(Resources::Load<AudioClip>("Audio/loop"));
        source->SetLoop(true);
        source->SetVolume(volume);
        source->Play();
        return source;
    }
};

TEST_F(AudioListenerTest, TheListenerVolumeScalesEverySourceAndIsClamped) {
    GameObject::Create("camera")->AddComponent<AudioListener>();
    AudioSource* source = PlayingSource(0.5f);
    AudioListener::SetVolume(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(source->Voices().at(0)->gain, 0.25f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f); // the source's own setting is untouched

    source->SetMute(true);
    Frame();
    EXPECT_EQ(source->Voices().at(0)->gain, 0.0f);
    EXPECT_TRUE(source->IsPlaying()); // muted sources play on

    // Values outside 0 to 1 are clamped without a warning. NaN is refused with one instead, and
    // the volume stays at the 0 set just before.
    AudioListener::SetVolume(3.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    AudioListener::SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AudioListenerTest, TheListenerPauseHoldsSourcesExceptThoseThatIgnoreIt) {
    AudioSource* game = PlayingSource(1.0f);
    AudioSource* menu = PlayingSource(1.0f);
    menu->SetIgnoreListenerPause(true);
    // The game source advances 0.2 s before the pause and 0.1 s after it, ending at 0.3. The menu
    // source also runs through the three paused frames, so it stands at 0.5 when the pause ends.
    Frames(2, 0.1);
    AudioListener::SetPause(true);
    Frames(3, 0.1);
    EXPECT_TRUE(AudioListener::Pause());
    EXPECT_TRUE(game->IsPlaying()); // held, not paused by itself
    EXPECT_NEAR(game->Time(), 0.2, 1e-5);
    EXPECT_NEAR(menu->Time(), 0.5, 1e-5);
    AudioListener::SetPause(false);
    Frames(1, 0.1);
    EXPECT_NEAR(game->Time(), 0.3, 1e-5);
}

TEST_F(AudioListenerTest, AResetRestoresTheDefaults) {
    AudioListener::SetVolume(0.2f);
    AudioListener::SetPause(true);
    // The listener settings are static, so they are put back by the runtime reset and not by
    // destroying an object.
    engine::Runtime::Get().Reset();
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(AudioListener::Pause());
}

} // namespace audiotest
