/*
 * Checks the crowd animation by building a small scene, running frames and reading back the main
 * texture path of one shared material. MakeCrowd hangs a named crowd under an inactive section and
 * gives it that material, then AddToRace adds the component, which is handed no link to the crowd.
 * Shown turns the material's current texture into a path, empty while none is set, so a test can
 * follow the steps without looking at the component. Device class and track type are global and
 * must be set before AddToRace.
 */
#include "race/dressing/AnimateCrowd.h"

#include "content/tracks/TRACKS.h"
#include "foundation/game/CONST.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Texture.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AnimateCrowd_test {

using engine::GameObject;

// A track's "environment" with a crowd object deep in a hidden section, sharing one material.
class AnimateCrowdTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        // At scale 2 real and game time differ, so a timer that counted real seconds would miss
        // the expected steps.
        engine::Time::SetTimeScale(2.0f);
        CONST::DEVICE_CLASS = eDeviceClassQvn::FastDevice;
        CONST::TRACK_TYPE = eTrack::japan1;
        material = std::make_unique<engine::Material>("Standard");
    }
    void TearDown() override {
        // Destroys the objects before the material is freed, because the crowd's renderer was
        // given only a raw pointer to it.
        engine::Runtime::Get().Reset();
        material.reset();
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
    void MakeCrowd(const char* name = "animatedtexture_crowd") {
        GameObject* environment = GameObject::Create("environment");
        GameObject* section = GameObject::Create("section_02");
        section->GetTransform()->SetParent(environment->GetTransform(), false);
        // Inactive on purpose: the crowd must be found although its parent is switched off.
        section->SetActive(false);
        GameObject* crowd = GameObject::Create(name);
        crowd->GetTransform()->SetParent(section->GetTransform(), false);
        crowd->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material.get());
    }
    AnimateCrowd* AddToRace() { return GameObject::Create("GameController")->AddComponent<AnimateCrowd>(); }
    std::string Shown() const {
        const engine::Texture* texture = material->GetMainTexture();
        return texture ? texture->ResourcePath() : "";
    }

    std::unique_ptr<engine::Material> material;
};

TEST_F(AnimateCrowdTest, FramesRunTwoThreeFourOneEveryFifthOfAGameSecond) {
    MakeCrowd();
    AddToRace();
    // 0.14 s of game time a frame: the crowd steps in every second frame.
    const char* const expected[] = {"02", "03", "04", "01", "02"};
    for (const char* frame : expected) {
        Frame(0.07);
        // Read between the two frames to pin the step to the second one. Starting from 0.2 s, two
        // frames of 0.14 s leave -0.08, and the timer restarts at the full 0.2. Carrying the -0.08
        // over would leave 0.12 and step one frame early, which the comparison with this value
        // would catch.
        const std::string before = Shown();
        Frame(0.07);
        EXPECT_EQ(Shown(), std::string("Textures/Tracks/Large/animatedcrowd_") + frame);
        EXPECT_NE(Shown(), before);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(AnimateCrowdTest, ALongFrameStepsOnceAndSnowyTracksShowTheSnowFrames) {
    eTrack snowy = eTrack::japan1;
    // Takes the last track with the snow sound type. japan1 doubles as "none found", so the
    // assertion stops the test if the table holds no such track.
    for (int t = 0; t < TRACKS::kTrackCount; ++t)
        if (TRACKS::GetTrackSpec(static_cast<eTrack>(t)).m_soundType == eOffroadSoundType::DirtAndSnow)
            snowy = static_cast<eTrack>(t);
    ASSERT_NE(snowy, eTrack::japan1);
    CONST::TRACK_TYPE = snowy;
    MakeCrowd();
    AnimateCrowd* crowd = AddToRace();
    const char* const expected[] = {"02", "03", "04"};
    for (const char* frame : expected) {
        Frame(0.5); // capped at a third of a game second, still above the 0.2 s rate
        EXPECT_EQ(Shown(), std::string("Textures/Tracks/Large/animatedcrowd_") + frame + "_snow");
        // The time beyond the rate is dropped: about 0.33 s passes, yet one step is made and the
        // timer is full again.
        EXPECT_FLOAT_EQ(crowd->textureTimeLeft, CONST::CROWD_ANIM_RATE);
    }
}

TEST_F(AnimateCrowdTest, LowClassesAndTracksWithoutACrowdRemoveItQuietly) {
    struct RemoveCase {
        eDeviceClassQvn device;
        bool crowd;
    };
    for (const RemoveCase& c : {RemoveCase{eDeviceClassQvn::SlowDevice, true},
                                RemoveCase{eDeviceClassQvn::AndroidSlowDevice, true},
                                RemoveCase{eDeviceClassQvn::WP8LowDevice, true},
                                RemoveCase{eDeviceClassQvn::FastDevice, false}}) {
        SCOPED_TRACE(static_cast<int>(c.device));
        // Clears the previous case's scene, so that its crowd cannot be found in the last case,
        // where there must be none.
        engine::Runtime::Get().Reset();
        CONST::DEVICE_CLASS = c.device;
        if (c.crowd) MakeCrowd();
        else MakeCrowd("crowd_static");
        AnimateCrowd* crowd = AddToRace();
        // Fetched before the frames run, since the component is expected to remove itself and its
        // pointer could not be used afterwards.
        GameObject* race = crowd->GetGameObject();
        Frames(5, 0.1);
        EXPECT_EQ(race->GetComponent<AnimateCrowd>(), nullptr);
        EXPECT_EQ(material->GetMainTexture(), nullptr);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

} // namespace AnimateCrowd_test
