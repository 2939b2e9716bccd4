/*
 * Follows a change of scene from the request on one screen to the start of the next.
 * LoadLevelByName saves the progress, sets the game state, holds the input and goes through the
 * intermediate scene to the target, where the new screen's Initialize lets go again. The loading
 * flag, the game state and the preferences are shared across scenes, so the tests set them to
 * known values before each request.
 */
#include "ui/UIBase.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/store/PlayerProfile.h"
#include "foundation/testing/GameTest.h"
#include "race/flow/LevelLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/ui/UiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UIBase_test {

using engine::GameObject;
using engine::LogLevel;

// A screen as every screen of the game: it initialises when it starts.
class TestScreen : public UIBase {
    ENGINE_CLASS(TestScreen, UIBase)
public:
    // Initialize is what clears the loading flag and releases the input, so a scene without such a
    // screen leaves both as they are.
    void Start() override { Initialize(); }
};

class UIBaseTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::InstallSceneFiles();
        // As the start-up leaves them on a phone or tablet.
        CONST::GAME_UI = UIType::UIAndroidTablet;
        CONST::UI_LOADER_TYPE = eUIResourceLoader::ResourcesDirectory;
        CONST::UI_TEMPLATE_BASE_RESOURCES_PATH() = "Prefabs/UI/1280/";
        CONST::DEVICE_CLASS = eDeviceClassQvn::FastDevice;
        // These scenes are built in code with just a screen and a loader. The intermediate scene
        // is not among them, so no TestScreen starts there and ends the hold early.
        for (const char* scene : {"main_menu", "select_course", "track_3"})
            engine::SceneManager::RegisterScene(scene, [] {
                GameObject::Create("Screen")->AddComponent<TestScreen>();
                GameObject::Create("LevelLoading")->AddComponent<LevelLoading>();
            });
    }
    void TearDown() override {
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// The screen of `scene`, loaded and started.
    TestScreen* StartIn(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        // The frame lets the loaded scene become active and its screen start. The returned screen
        // belongs to that scene and must not be used after the next load.
        Frame();
        return GameObject::Find("Screen")->GetComponent<TestScreen>();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->GetName(); }
    static engine::UiManager& Ui() { return *engine::UiManager::Instance(); }
    static eGameState State() { return GameManager::Instance().GameState(); }
};

TEST_F(UIBaseTest, ALoadSavesTheProgressSetsTheStateAndHoldsInputUntilTheNextScreenStarts) {
    struct Case {
        const char* label;
        eGameState mode;     // gamestate_none: the name form with `name`
        const char* name;
        eGameState state;    // the game state during the load
        const char* arrives; // the scene that finally runs
        bool locked;         // the counted lock (mode form) or the block flag (name form)
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"mode", eGameState::gamestate_select_course, "", eGameState::gamestate_select_course, "select_course",
         true, ""},
        {"name", eGameState::gamestate_none, "track_3", eGameState::gamestate_track_3, "track_3", false, ""},
        // An unknown name keeps the state; the intermediate scene then falls back to the menu.
        {"unknown name", eGameState::gamestate_none, "bonus_level", eGameState::gamestate_main_menu, "main_menu",
         false, "Cannot find game state for level name [bonus_level]"},
    };
    GameManager::Instance().m_PlayerProfile = std::make_unique<PlayerProfile>();
    const int progress = GameManager::Instance().m_PlayerProfile->Progress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestScreen* screen = StartIn("main_menu");
        GameManager::Instance().SetGameState(eGameState::gamestate_main_menu);
        // Stores a value 40 away from the profile's, so that finding the profile's value again
        // afterwards proves that the load wrote it.
        PlayerPrefsExt::SetInt(CONST::KEY_GAME_PROGRESS, progress + 40);
        log.Clear();

        if (c.mode != eGameState::gamestate_none)
            screen->StartCoroutine(screen->LoadLevelByName(c.mode));
        else
            screen->StartCoroutine(screen->LoadLevelByName(std::string(c.name)));
        // No frame has run since the request: a coroutine runs up to its first wait as soon as it
        // is started, so flag, lock, save and state must already be in place.
        EXPECT_TRUE(UIBase::s_isLoadingLevel);
        EXPECT_TRUE(LevelLoading::isLoading) << "the loader runs on the screen at once";
        // The two forms hold the input by different means. The mode form raises the counted lock
        // to 1 and leaves the block flag off; the name form sets the flag and leaves the count at
        // 0.
        EXPECT_EQ(Ui().InputLockCount(), c.locked ? 1 : 0);
        EXPECT_EQ(Ui().BlockInput(), !c.locked);
        EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_GAME_PROGRESS), progress);
        EXPECT_TRUE(log.Has(LogLevel::Info, "Saving progress!"));
        EXPECT_EQ(State(), c.state);
        if (*c.warning) {
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, c.warning));
        }

        Frame(); // the intermediate scene has no screen: the flag and the input stay held
        EXPECT_EQ(ActiveScene(), CONST::DUMMY_SCENE);
        EXPECT_TRUE(UIBase::s_isLoadingLevel);
        EXPECT_FALSE(Ui().InputAllowed());

        // The intermediate scene's loader waits a frame before it asks for the target, and the
        // target's screen must start after that, so one frame would not be enough.
        Frames(3); // the target's screen starts
        EXPECT_EQ(ActiveScene(), c.arrives);
        EXPECT_FALSE(UIBase::s_isLoadingLevel);
        EXPECT_TRUE(Ui().InputAllowed());
    }
}

TEST_F(UIBaseTest, WhileALoadRunsBothFormsDoNothing) {
    TestScreen* screen = StartIn("main_menu");
    GameManager::Instance().SetGameState(eGameState::gamestate_main_menu);
    // Set by hand in place of a load under way. Both forms must return before they touch the
    // state, the preferences, the input or the log.
    UIBase::s_isLoadingLevel = true;
    log.Clear();
    screen->StartCoroutine(screen->LoadLevelByName(eGameState::gamestate_select_course));
    screen->StartCoroutine(screen->LoadLevelByName(std::string("track_3")));
    // As many frames as the test above needs to reach its target, one and then three, so a load
    // that had begun after all would show as another active scene.
    Frames(4);
    EXPECT_EQ(ActiveScene(), "main_menu");
    EXPECT_EQ(State(), eGameState::gamestate_main_menu);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(CONST::KEY_PREV_SCENE));
    EXPECT_TRUE(Ui().InputAllowed());
    // The front message is read only when the check fails, so an empty log is not asked for one.
    EXPECT_TRUE(log.Messages().empty()) << log.Messages().front().text;
}

TEST_F(UIBaseTest, BadRequestsKeepTheSavedProgressOrLoadNothing) {
    TestScreen* screen = StartIn("main_menu");
    PlayerPrefsExt::SetInt(CONST::KEY_GAME_PROGRESS, 64);

    // Value 14 names no scene: nothing is held and nothing loads.
    screen->StartCoroutine(screen->LoadLevelByName(static_cast<eGameState>(14)));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "game state 14 names no scene"));
    // The refused request must leave the flag clear, or the request that follows would be ignored
    // as a second load.
    EXPECT_FALSE(UIBase::s_isLoadingLevel);
    EXPECT_TRUE(Ui().InputAllowed());

    // Without a profile there is no progress to store: the saved one stays.
    screen->StartCoroutine(screen->LoadLevelByName(eGameState::gamestate_select_course));
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no player profile yet"));
    // Without a profile only the save is skipped. The load itself goes on and arrives at the
    // course selection below.
    EXPECT_EQ(PlayerPrefsExt::GetInt(CONST::KEY_GAME_PROGRESS), 64);
    Frames(4);
    EXPECT_EQ(ActiveScene(), "select_course");
}

} // namespace UIBase_test
