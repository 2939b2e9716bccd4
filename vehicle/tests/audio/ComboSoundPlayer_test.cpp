/*
 * Checks that a combo cheer depends on a random draw, the crowd setting and the presence of its
 * clips. The player draws from the engine's shared random generator, so a test seeds it, reads the
 * first draw, seeds it again with the same number and then asks for a cheer, which makes the
 * outcome predictable. The asset root has to be set before the player is added and a frame is run,
 * because the clips are loaded at start.
 */
#include "vehicle/audio/ComboSoundPlayer.h"

#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/testing/GameTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/AudioClip.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

namespace ComboSoundPlayer_test {

/// A started cheer player on the committed clips.
class ComboSoundPlayerTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        player = engine::GameObject::Create("Car_Player")->AddComponent<ComboSoundPlayer>();
        Frame();
    }
    void TearDown() override {
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// The first draw of the generator after `seed`, as the player will see it.
    static float DrawAfter(int seed) {
        // Reading the draw uses it up, so a caller must seed again with the same number before the
        // player draws.
        engine::Random::InitState(seed);
        return engine::Random::Range(0.0f, 100.0f);
    }

    ComboSoundPlayer* player = nullptr;
};

TEST_F(ComboSoundPlayerTest, StartLoadsBothCrowdClipsAndAddsItsSource) {
    ASSERT_NE(player->Source(), nullptr);
    for (int i = 0; i < ComboSoundPlayer::nbSounds; ++i) {
        ASSERT_NE(player->ClipAt(i), nullptr) << i;
        EXPECT_GT(player->ClipAt(i)->Length(), 0.0f);
    }
    EXPECT_NE(player->ClipAt(0), player->ClipAt(1));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(ComboSoundPlayerTest, ADrawBelowFiftyCheersAtTwoFifthsOfTheEffectsVolumeUnlessTheCrowdIsOff) {
    GAME_SETTINGS::SetSoundFxVolume(0.75f);
    int played = 0;
    for (const bool crowdOn : {true, false}) {
        GAME_SETTINGS::SetCrowSound(crowdOn ? eActiveState::enabled : eActiveState::disabled);
        for (int seed = 1; seed <= 24; ++seed) {
            SCOPED_TRACE(seed);
            const float r = DrawAfter(seed);
            engine::AudioSource* source = player->Source();
            // Sound and clip of the previous seed are cleared, so a leftover cheer can't pass for
            // a new one and silence shows as a null clip.
            source->Stop();
            source->SetClip(nullptr);
            engine::Random::InitState(seed);
            player->PlayComboSound();
            const bool expected = crowdOn && r < 50.0f;
            EXPECT_EQ(source->IsPlaying(), expected) << "draw " << r;
            if (!expected) {
                EXPECT_EQ(source->Clip(), nullptr);
                continue;
            }
            EXPECT_TRUE(source->Clip() == player->ClipAt(0) || source->Clip() == player->ClipAt(1));
            // An effects volume of 0.75 times 0.4 gives 0.3.
            EXPECT_FLOAT_EQ(source->Volume(), 0.3f);
            ++played;
        }
    }
    EXPECT_GT(played, 0) << "the seeds cover both sides of the threshold";
    // The mirror check: without a draw of 50 or more, the silent branch would have been tested
    // with the crowd off only.
    int above = 0;
    for (int seed = 1; seed <= 24; ++seed) above += DrawAfter(seed) >= 50.0f ? 1 : 0;
    EXPECT_GT(above, 0);
}

TEST_F(ComboSoundPlayerTest, WithoutItsClipsItWarnsAtStartForEachAndStaysSilent) {
    engine::Resources::SetRoot(DataFolder());
    // The fixture's player has already loaded both clips, so the cache is emptied to make the
    // second player search the new root.
    engine::Resources::ClearCache();
    log.Clear();
    auto* bare = engine::GameObject::Create("Car_Player2")->AddComponent<ComboSoundPlayer>();
    Frame();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "no audio clip \"Audio/InGame/ingame_crowd01\""));
    for (int seed = 1; seed <= 8; ++seed) {
        engine::Random::InitState(seed);
        bare->PlayComboSound();
        EXPECT_FALSE(bare->Source()->IsPlaying());
    }
}

} // namespace ComboSoundPlayer_test
