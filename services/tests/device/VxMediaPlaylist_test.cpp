/*
 * Checks that the playlist component reports itself as not implemented, says that no device music
 * is playing, and answers both queries without logging.
 */
#include "services/device/VxMediaPlaylist.h"

#include "engine/core/GameObject.h"
#include "engine/core/testing/EngineTest.h"

namespace {

using VxMediaPlaylistTest = engine::testing::EngineTest;

TEST_F(VxMediaPlaylistTest, AnswersNoDeviceMusicWithoutALogLine) {
    auto* playlist = engine::GameObject::Create(VxPlugin::VxMediaPlaylist::StaticClass().Name())
                         ->AddComponent<VxPlugin::VxMediaPlaylist>();
    EXPECT_EQ(VxPlugin::VxMediaPlaylist::StaticClass().Name(), "VxPlugin.VxMediaPlaylist");
    EXPECT_TRUE(playlist->HasValidatedDependencies());
    // Cleared after creation so that the empty log speaks for the queries alone.
    log.Clear();
    EXPECT_FALSE(playlist->IsImplemented());
    EXPECT_FALSE(playlist->IsDeviceMusicPlaying());
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
