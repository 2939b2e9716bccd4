/*
 * Checks how the reverb controller gets its effect object when it is added to a car: from a prefab
 * under the resource root, or not at all. The fixture points that root at the test's data folder;
 * the first test writes a small prefab there, the second writes none and expects a null effect and
 * a warning.
 */
#include "vehicle/ReverbController.h"

#include "foundation/testing/GameTest.h"

#include "engine/audio/AudioReverbZone.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ReverbController_test {

class ReverbControllerTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DataFolder());
    }
    void TearDown() override {
        // The root is set through a static call and would otherwise carry over into the next test.
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
};

TEST_F(ReverbControllerTest, TheEffectComesUnderTheCarSwitchedOff) {
    // The file has to exist before the component is added: the effect is read right after that,
    // with no frame in between.
    const std::filesystem::path file =
        std::filesystem::path(DataFolder()) / "Resources/_SHARED/Prefabs/ReverbEffect.prefab";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(engine::File::WriteAllText(
        file.string(), R"({"objects": [{"name": "ReverbEffect", "components": [{"type": "AudioReverbZone"}]}]})"));
    engine::GameObject* car = engine::GameObject::Create("Car_Player");
    auto* reverb = car->AddComponent<ReverbController>();
    engine::GameObject* effect = reverb->GetReverbEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransform()->GetParent(), car->GetTransform());
    EXPECT_FALSE(effect->GetComponent<engine::AudioReverbZone>()->IsEnabled());
}

TEST_F(ReverbControllerTest, WithoutTheTemplateTheCarHasNoReverb) {
    auto* reverb = engine::GameObject::Create("Car_Player")->AddComponent<ReverbController>();
    EXPECT_EQ(reverb->GetReverbEffect(), nullptr);
    EXPECT_TRUE(
        log.Has(engine::LogLevel::Warning,
                "ReverbController.Awake: no template \"_SHARED/Prefabs/ReverbEffect\"; the car has no reverb."));
}

} // namespace ReverbController_test
