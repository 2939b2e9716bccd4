/*
 * Checks when a change of screen size raises the core's resize event and how often. The size
 * stored at creation is compared after each frame, and every dimension that differs raises the
 * event once. The stored size moves on only when a change is reported, so one made while nobody
 * listens is kept for a later listener.
 */
#include "foundation/plugin/VxCoreComponent.h"

#include "foundation/plugin/VxCore.h"

#include "engine/core/testing/EngineTest.h"
#include "engine/data/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class VxCoreComponentTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::ResetForTesting();
        VxCore::ResetForTesting();
        // Set before Create, because the core takes its first size at creation.
        engine::Screen::SetResolution(1280, 720);
        VxCore::Instance().Create();
    }
    void TearDown() override {
        VxCore::ResetForTesting();
        engine::Screen::ResetForTesting();
        EngineTest::TearDown();
    }

    void Listen() {
        VxCore::Instance().onScreenResize.BindCallable(this, [this] { ++resizes; });
    }

    int resizes = 0;
};

TEST_F(VxCoreComponentTest, RaisesOncePerChangedDimensionAfterTheFrame) {
    struct Case {
        const char* name;
        int width;
        int height;
        int raises;
    };
    // Each row starts from the size the row above left. Rotation goes from 1920 x 1080 to 1080 x
    // 1920, so both dimensions differ and two raises are expected.
    const std::vector<Case> cases = {
        {"unchanged", 1280, 720, 0},
        {"width only", 1920, 720, 1},
        {"height only", 1920, 1080, 1},
        {"rotation swaps both", 1080, 1920, 2},
        {"both change", 800, 600, 2},
        {"back to a size seen before", 1080, 1920, 2},
    };
    Listen();
    Frame();
    EXPECT_EQ(resizes, 0) << "the size taken at creation is not a change";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resizes = 0;
        engine::Screen::SetResolution(c.width, c.height);
        EXPECT_EQ(resizes, 0) << "nothing before the frame";
        Frame();
        EXPECT_EQ(resizes, c.raises);
        Frame();
        EXPECT_EQ(resizes, c.raises) << "a change is reported once";
    }
}

TEST_F(VxCoreComponentTest, AChangeWithoutListenersIsReportedToALaterListener) {
    engine::Screen::SetResolution(720, 1280);
    Frames(3);

    Listen();
    Frame();
    // The stored size is still 1280 x 720, so both dimensions differ although three frames have
    // passed.
    EXPECT_EQ(resizes, 2);
    Frame();
    EXPECT_EQ(resizes, 2);

    // Changed back while nobody listens: the stored size is the reported 720 x 1280.
    VxCore::Instance().onScreenResize.UnbindOwner(this);
    engine::Screen::SetResolution(1280, 1280);
    Frame();
    Listen();
    Frame();
    // 1280 x 1280 against the stored 720 x 1280 adds one raise to the two before.
    EXPECT_EQ(resizes, 3) << "only the width differs from the last reported size";
}

} // namespace
