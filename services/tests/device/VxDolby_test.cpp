/*
 * Checks that the Dolby component reports itself as neither implemented nor available and that its
 * start logs nothing.
 */
#include "services/device/VxDolby.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"

namespace {

using VxDolbyTest = engine::testing::EngineTest;

TEST_F(VxDolbyTest, IsUnavailableAndItsFirstFrameDoesNothing) {
    auto* dolby = engine::GameObject::Create(VxPlugin::VxDolby::StaticClass().Name())
                      ->AddComponent<VxPlugin::VxDolby>();
    EXPECT_EQ(VxPlugin::VxDolby::StaticClass().Name(), "VxPlugin.VxDolby");
    EXPECT_TRUE(dolby->HasValidatedDependencies());
    // Drops whatever creation logged, so the final check judges just the frames and queries below.
    log.Clear();
    Frames(2);
    EXPECT_TRUE(dolby->HasStarted());
    EXPECT_FALSE(dolby->IsImplemented());
    EXPECT_FALSE(dolby->IsAvailable());
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
