#pragma once
// Fixture for tests of game code: a clean engine runtime (EngineTest), a saved-data folder of
// the test's own (the engine's preferences file, the game store's mirror and backup), and the
// game's process-wide settings, constants, race record (SESSION), the drift scorer's statics and
// the scene loaders' flags, the developer switches and the car data back at their defaults
// (drift::content::ResetGameStatics); the input hub and any stand-in controller on it go with
// the runtime's objects. The folder is removed afterwards, so no test touches the player's
// real data.

#include "engine/core/testing/EngineTest.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"

#include "devtools/FreshGame.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "input/VxInput.h"
#include "race/flow/LevelLoading.h"
#include "ui/UIBase.h"
#include "vehicle/score/ComboController.h"
#include "vehicle/score/SESSION.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace drift::testing {

class GameTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "drift-game-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dataFolder = pattern;
        engine::Paths::SetPersistentDataPath(m_dataFolder);
        engine::PlayerPrefs::SetFilePathForTesting(m_dataFolder + "/prefs.json");
        drift::content::ResetGameStatics();
    }
    void TearDown() override {
        // The test's objects go first: they may still read the statics and write saved data.
        engine::Runtime::Get().Reset();
        drift::content::ResetGameStatics();
        // The engine store keeps a file path; point it inside the folder that is removed.
        engine::PlayerPrefs::SetFilePathForTesting(m_dataFolder + "/unused.json");
        engine::Paths::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(m_dataFolder, ec);
        EngineTest::TearDown();
    }

    /// The test's saved-data folder (also the engine's persistent data path).
    const std::string& DataFolder() const { return m_dataFolder; }

private:
    std::string m_dataFolder;
};

#ifdef DRIFT_ASSETS_DIR
/// A game test that loads resources from the committed assets.
class CommittedAssetsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
    }
    void TearDown() override {
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
};
#endif

} // namespace drift::testing
