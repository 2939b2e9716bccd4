/*
 * Checks that the component scales its object's audio source to 0.6 of the effects volume, and
 * that an object without a source gets a warning instead.
 */
#include "vehicle/audio/setVolumeEffect.h"

#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/testing/GameTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace setVolumeEffect_test {

class setVolumeEffectTest : public drift::testing::GameTest {};

TEST_F(setVolumeEffectTest, TheEffectPlaysAtSixTenthsOfTheEffectsVolume) {
    GAME_SETTINGS::SetSoundFxVolume(0.5f);
    engine::GameObject* effect = engine::GameObject::Create("crowd_cheer");
    auto* source = effect->AddComponent<engine::AudioSource>();
    // Starting from full volume shows that the later 0.3, which is 0.5 times 0.6, comes from the
    // component. No frame is run, so it must be set while the component is added.
    source->SetVolume(1.0f);
    effect->AddComponent<setVolumeEffect>();
    EXPECT_FLOAT_EQ(source->Volume(), 0.3f);

    // Without a source there is nothing to set.
    engine::GameObject* silent = engine::GameObject::Create("no_sound");
    silent->AddComponent<setVolumeEffect>();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                        "setVolumeEffect.Awake: object no_sound has no audio source; its volume is left as it is."));
}

} // namespace setVolumeEffect_test
