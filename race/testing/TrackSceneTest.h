#pragma once
// Fixture for tests on the committed track scenes: the game fixture with Resources on the
// committed assets and scene files loadable by name. The process counts as started up, as it
// is when a menu opens a race, so a scene's race controller runs no start-up of its own.
// Header only.

#include "foundation/game/CONST.h"
#include "foundation/testing/GameTest.h"

#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"

namespace drift::testing {

class TrackSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::InstallSceneFiles();
        CONST::isGlobalInit = true;
    }
};

} // namespace drift::testing
