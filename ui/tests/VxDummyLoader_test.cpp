/*
 * Walks the intermediate scene through several stored values of the current scene and checks which
 * scene is active after each frame and what was logged. The fixture points the resources at the
 * asset folder and registers stub versions of the two scenes a case may end in. One table drives
 * the test: each row writes or deletes the preference, loads the scene and then steps two frames.
 */
#include "ui/VxDummyLoader.h"

#include "foundation/game/CONST.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace VxDummyLoader_test {

using engine::LogLevel;

class VxDummyLoaderTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::InstallSceneFiles();
        // Only these two names get a builder here, so "no_such_scene" exercises the fallback to
        // the main menu.
        for (const char* scene : {"main_menu", "select_course"})
            engine::SceneManager::RegisterScene(scene, [] { engine::GameObject::Create("Screen"); });
    }
    void TearDown() override {
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->GetName(); }
};

TEST_F(VxDummyLoaderTest, TheIntermediateSceneLoadsTheCurrentSceneOrTheMainMenu) {
    struct Case {
        std::optional<std::string> current; // "CurrentScene"; none when unset
        const char* arrives;
        bool warned;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "main_menu", false},
        {"select_course", "select_course", false},
        {"no_such_scene", "main_menu", true},
        {"", "main_menu", true},
        {"dummy_loader", "main_menu", true}, // would load itself for ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current.value_or("(unset)"));
        // The loop reuses one preference store, so the unset row has to delete the key.
        if (c.current)
            engine::PlayerPrefs::SetString(CONST::KEY_CURRENT_SCENE, *c.current);
        else
            engine::PlayerPrefs::DeleteKey(CONST::KEY_CURRENT_SCENE);
        // Clearing per row keeps the counts below from including an earlier row's warning.
        log.Clear();
        engine::SceneManager::LoadScene(CONST::DUMMY_SCENE);
        ASSERT_NE(engine::GameObject::Find("DummyLoader")->GetComponent<VxDummyLoader>(), nullptr);

        Frame(); // frees memory and waits for it
        EXPECT_EQ(ActiveScene(), CONST::DUMMY_SCENE);
        Frame();
        EXPECT_EQ(ActiveScene(), c.arrives);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1u : 0u);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

} // namespace VxDummyLoader_test
