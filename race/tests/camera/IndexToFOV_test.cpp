/*
 * Checks a component that eases a camera's field of view to the value held for the car at a
 * selected index. The fixture puts both on one object, and each test selects an index, runs frames
 * of 0.1 s and reads the camera back. Tests reach into the component's fields for the expected
 * value and the chosen car type.
 */
#include "race/camera/IndexToFOV.h"

#include "content/cars/CAR_SPECS.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <string>

namespace IndexToFOV_test {

using engine::GameObject;

class IndexToFOVTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* view = GameObject::Create("CarCamera");
        camera = view->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60.0f);
        blend = view->AddComponent<IndexToFOV>();
        blend->m_smoothTime = 2.0f; // seconds of game time, shorter than the garage's for the test
    }
    // The index goes through the unlock order to a car type, and the first number of that type's
    // entry is the expected view.
    float SlotValue(int index) const { return blend->CAR_FOVS.at(CAR_SPECS::GetCarUnlockOrder(index))[0]; }

    engine::Camera* camera = nullptr;
    IndexToFOV* blend = nullptr;
};

TEST_F(IndexToFOVTest, TheViewConvergesOnTheSelectedCarsValue) {
    for (int index : {0, 7, 20}) {
        SCOPED_TRACE(index);
        blend->SetCurrentIndex(index);
        EXPECT_EQ(blend->m_carType, CAR_SPECS::GetCarUnlockOrder(index));
        EXPECT_TRUE(log.HasContaining(engine::LogLevel::Info, "carIndex: " + std::to_string(index)));
        const float before = camera->FieldOfView();
        Frame(0.1);
        // The smooth step starts slowly: a twentieth of the time moves it well under a tenth.
        EXPECT_LT(std::abs(camera->FieldOfView() - before), 0.1f * std::abs(SlotValue(index) - before) + 1e-4f);
        // With the frame above this makes 2.6 s, past the 2 s smooth time, so the blend has ended
        // and the value can be compared exactly.
        Frames(25, 0.1);
        EXPECT_FLOAT_EQ(camera->FieldOfView(), SlotValue(index));
    }
}

TEST_F(IndexToFOVTest, AnIndexOutsideTheOrderKeepsTheCarButRestartsTheBlend) {
    blend->SetCurrentIndex(5);
    Frames(25, 0.1);
    ASSERT_FLOAT_EQ(camera->FieldOfView(), SlotValue(5));
    const eCarType kept = blend->m_carType;
    // The nearest invalid index on each side: the test above accepts 0 and 20.
    for (int index : {21, -1}) {
        SCOPED_TRACE(index);
        // Without this, the error logged for 21 would also satisfy the check for -1.
        log.Clear();
        Frames(25, 0.1); // the blend weight is 1 again
        blend->SetCurrentIndex(index);
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "Index out of range."));
        EXPECT_EQ(blend->CurrentIndex(), 5);
        EXPECT_EQ(blend->m_carType, kept);
        // A restarted blend pulls a disturbed view back slowly instead of at once.
        camera->SetFieldOfView(60.0f);
        Frame(0.1);
        EXPECT_GT(camera->FieldOfView(), 59.0f);
    }
}

TEST_F(IndexToFOVTest, WithoutACameraItRemovesItselfAndLogsOnce) {
    GameObject* bare = GameObject::Create("NoCamera");
    bare->AddComponent<IndexToFOV>();
    // The second frame would expose a repeated error if the component were still running.
    Frames(2);
    EXPECT_EQ(bare->GetComponent<IndexToFOV>(), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "No camera or no fov values set."));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

} // namespace IndexToFOV_test
