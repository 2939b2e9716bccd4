/*
 * Checks how the track object measures its light map rectangle from two child locators and
 * announces it through a static event. The fixture binds a Listener to that event before a track
 * is made, so announcements from start and from direct NotifyObjectListeners calls land in one
 * list. MakeTrack can leave out either locator to reach the failure path. Tests then count and
 * inspect what was heard.
 */
#include "race/dressing/ShaderLightMapData.h"

#include "foundation/testing/GameTest.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ShaderLightMapData_test {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

// Every announcement it hears, with the sender's name.
struct Listener {
    // The name is stored as a string, so an entry can still be read after its sender is destroyed.
    struct Heard {
        std::string sender;
        ShaderLMDataStructure data;
    };
    std::vector<Heard> heard;
    void On(GameObject* sender, const ShaderLMDataStructure& data) { heard.push_back({sender->GetName(), data}); }
};

class LightMapDataTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::Time::SetTimeScale(2.0f);
        ShaderLightMapData::OnLightMapShaderInitialized().Bind(&listener, &Listener::On);
    }
    void TearDown() override {
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    // The track object with the locators that are given, below it as the tracks hold them.
    ShaderLightMapData* MakeTrack(std::optional<Vector3> start, std::optional<Vector3> end) {
        GameObject* track = GameObject::Create("_Script_LMw");
        // Sets the world position after parenting, so the corner lies exactly at the given point
        // whatever the parent's transform.
        const auto locator = [&](const char* name, const Vector3& at) {
            GameObject* go = GameObject::Create(name);
            go->GetTransform()->SetParent(track->GetTransform(), false);
            go->GetTransform()->SetPosition(at);
        };
        if (start) locator("Loc_LMw_Start", *start);
        if (end) locator("Loc_LMw_End", *end);
        return track->AddComponent<ShaderLightMapData>();
    }

    Listener listener;
};

TEST_F(LightMapDataTest, TheRectangleSpansBothSidesOfTheWorldOriginAndIsAnnouncedOnce) {
    // The heights 3 and 8 differ from zero so that the expected zeros below show that y is left
    // out of the rectangle.
    ShaderLightMapData* data = MakeTrack(Vector3(-500, 3, -300), Vector3(700, 8, 400));
    EXPECT_EQ(data->locatorStartName, "Loc_LMw_Start");
    EXPECT_EQ(data->locatorEndName, "Loc_LMw_End");
    Frame();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].sender, "_Script_LMw");
    EXPECT_EQ(listener.heard[0].data.lmWorldPos, Vector4(-500, 0, -300, 0));
    // The size is end minus start: 700 - (-500) = 1200 along x and 400 - (-300) = 700 along z.
    EXPECT_EQ(listener.heard[0].data.lmWorldSize, Vector4(1200, 0, 700, 0));
    ASSERT_NE(listener.heard[0].data.lightmapTexture, nullptr);
    EXPECT_EQ(listener.heard[0].data.lightmapTexture->ResourcePath(), data->texturePath);
    EXPECT_TRUE(data->texturePath.starts_with("Textures/Tracks/")) << data->texturePath;
    Frames(10);
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(LightMapDataTest, AMissingLocatorIsOneWarningAndNoAnnouncementEvenWhenAsked) {
    struct MissingCase {
        std::optional<Vector3> start, end;
        const char* warning;
    };
    for (const MissingCase& c : {MissingCase{std::nullopt, Vector3(700, 0, 400), "Cannot find Loc_LMw_Start !"},
                                 MissingCase{Vector3(-500, 0, -300), std::nullopt, "Cannot find Loc_LMw_End !"}}) {
        SCOPED_TRACE(c.warning);
        // Each case counts its own warnings, so those of the case before must go.
        log.Clear();
        ShaderLightMapData* data = MakeTrack(c.start, c.end);
        Frame();
        // Asking again after the failed start must neither announce a rectangle nor add a second
        // warning, hence the count of exactly one below.
        data->NotifyObjectListeners(); // as the car set-up does for a later car
        EXPECT_TRUE(listener.heard.empty());
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        engine::Object::DestroyImmediate(data->GetGameObject());
    }
}

TEST_F(LightMapDataTest, ADelayIsGameTime) {
    ShaderLightMapData* data = MakeTrack(Vector3(-10, 0, -10), Vector3(10, 0, 10));
    data->eventSendDelay = 1.0f; // 0.5 s real at time scale 2
    // The first frame only starts the component; the other three add 0.2 s of game time each.
    Frames(4, 0.1);              // start, then 0.6 s of game time
    EXPECT_TRUE(listener.heard.empty());
    engine::Time::SetTimeScale(0.0f);
    // Two real seconds pass here, four times the real delay, so a timer on real time would fire.
    Frames(20, 0.1);
    EXPECT_TRUE(listener.heard.empty()) << "no game time passes while paused";
    engine::Time::SetTimeScale(2.0f);
    Frame(0.1); // 0.8 s of game time since start
    EXPECT_TRUE(listener.heard.empty());
    // The total reaches 1.0 s and then 1.2 s. The second frame keeps the result clear of rounding
    // in the summed steps right at the limit.
    Frames(2, 0.1);
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST_F(LightMapDataTest, ACarBuiltBeforeTheTrackStartedStillGetsTheMeasuredRectangle) {
    ShaderLightMapData* data = MakeTrack(Vector3(-100, 0, -50), Vector3(300, 0, 150));
    // No frame has run, so the component has not started yet. The call itself has to measure the
    // locators first, or the listener would get a rectangle without its size: 300 - (-100) = 400
    // by 150 - (-50) = 200.
    data->NotifyObjectListeners(); // the car set-up, in the frame the track was made
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].data.lmWorldSize, Vector4(400, 0, 200, 0));
}

} // namespace ShaderLightMapData_test
