/*
 * Checks the change from one scene to another through an intermediate scene, with its loading
 * overlay, its history and its refusals. A request's first step runs at once and sets the flag,
 * the target name and the previous scene. The next frame enters the intermediate scene, and two
 * more frames bring the target, which is why the tests step one frame and then two, or three
 * together. The flag and the target name are static and outlive the scenes, so a load that is
 * refused or abandoned must leave them fit for the next one.
 */
#include "race/flow/LevelLoading.h"

#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"
#include "foundation/testing/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LevelLoading_test {

using engine::GameObject;
using engine::LogLevel;

// The component that asks for a scene change (a screen or the race object in the game).
class Caller : public engine::MonoBehaviour {
    ENGINE_CLASS(Caller, engine::MonoBehaviour)
public:
    engine::Coroutine Load(const std::string& name) {
        // The routine runs on the caller and not on the loader. It can therefore still take its
        // second step, and clean up, when the loader has been destroyed in between.
        return StartCoroutine(LevelLoading::For(*this).LoadLevelByName(name));
    }
};

// Looks for the loading overlay after the routines of a frame and before its scene swap.
class OverlayProbe : public engine::MonoBehaviour {
    ENGINE_CLASS(OverlayProbe, engine::MonoBehaviour)
public:
    void LateUpdate() override {
        // An object made from a template carries "(Clone)" after the template's name, so this
        // finds a built overlay and not the template.
        for (const std::string name : {"LOADER_1280", "LOADER_960"})
            if (GameObject::Find(name + "(Clone)")) s_seen = name;
    }
    /// The overlay seen last; outlives the scene.
    static inline std::string s_seen;
};

class LevelLoadingTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        OverlayProbe::s_seen.clear();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        // Comes after the asset root is set, as the scene files are among the assets.
        engine::InstallSceneFiles(); // "dummy_loader" comes from its committed file
        // As the start-up leaves them on a phone or tablet.
        CONST::GAME_UI = UIType::UIAndroidTablet;
        CONST::UI_LOADER_TYPE = eUIResourceLoader::ResourcesDirectory;
        CONST::UI_TEMPLATE_BASE_RESOURCES_PATH() = "Prefabs/UI/1280/";
        // The tests change these static settings, so each test starts from the same values here.
        CONST::DEVICE_CLASS = eDeviceClassQvn::FastDevice; // no track-quality suffix
        // "race_results" comes from its committed file too.
        for (const char* scene :
             {"main_menu", "select_course", "track_12", "track_12_lowres", "tutorial_lowres", "track_5_lowres_large"})
            engine::SceneManager::RegisterScene(scene, [] {
                GameObject* screen = GameObject::Create("Screen");
                screen->AddComponent<Caller>();
                screen->AddComponent<OverlayProbe>();
                GameObject::Create("LevelLoading")->AddComponent<LevelLoading>();
            });
    }
    void TearDown() override {
        engine::Resources::SetRoot("");
        GameTest::TearDown();
    }

    /// Makes `scene` the active scene and starts it.
    Caller* StartIn(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        // One frame lets the new scene's components start before a test makes its request. The
        // caller returned belongs to this scene and is gone once another scene replaces it.
        Frame();
        return GameObject::Find("Screen")->GetComponent<Caller>();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->GetName(); }
    std::size_t Saves() const {
        std::size_t count = 0;
        // Counts since the log was last cleared, and only messages whose whole text matches.
        for (const auto& message : log.Messages()) count += message.text == "Saving progress!" ? 1 : 0;
        return count;
    }
};

// The loader's part: the scene history, the quality suffix and the intermediate scene; the
// intermediate scene then goes on to the suffixed target.
TEST_F(LevelLoadingTest, ScenesLoadThroughTheIntermediateSceneWithTheQualitySuffixAndTheHistory) {
    struct Case {
        const char* from;
        eDeviceClassQvn deviceClass;
        const char* request;
        const char* current; // "CurrentScene", and the scene that finally runs
    };
    // The suffix depends on the device and on the scene: a slow device turns track_12 into
    // track_12_lowres and tutorial into tutorial_lowres, but leaves select_course and race_results
    // alone. A fast device adds nothing, and the slow large one adds _lowres_large.
    const std::vector<Case> cases = {
        {"main_menu", eDeviceClassQvn::SlowDevice, "select_course", "select_course"},
        {"select_course", eDeviceClassQvn::FastDevice, "track_12", "track_12"},
        {"select_course", eDeviceClassQvn::SlowDevice, "track_12", "track_12_lowres"},
        {"main_menu", eDeviceClassQvn::SlowDevice, "tutorial", "tutorial_lowres"},
        {"select_course", eDeviceClassQvn::AndroidSlowLargeDevice, "track_5", "track_5_lowres_large"},
        // The scene left is written with its suffix.
        {"track_12_lowres", eDeviceClassQvn::SlowDevice, "race_results", "race_results"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.request);
        CONST::DEVICE_CLASS = c.deviceClass;
        Caller* caller = StartIn(c.from);
        GameManager::Instance().SetGameState(eGameState::gamestate_select_course);
        GameManager::Instance().SetGamePrevState(eGameState::gamestate_none);

        caller->Load(c.request);
        // Checked before a frame has passed, so these values come from the part of the routine
        // that runs inside the request itself.
        EXPECT_TRUE(LevelLoading::isLoading);
        EXPECT_EQ(engine::PlayerPrefs::GetString(CONST::KEY_PREV_SCENE), c.from);
        EXPECT_EQ(GameManager::Instance().GamePrevState(), eGameState::gamestate_select_course);
        EXPECT_EQ(LevelLoading::m_levelName(), c.current);

        Frame(); // the second step asks for the intermediate scene
        EXPECT_EQ(ActiveScene(), CONST::DUMMY_SCENE);
        EXPECT_FALSE(LevelLoading::isLoading);
        EXPECT_EQ(engine::PlayerPrefs::GetString(CONST::KEY_CURRENT_SCENE), c.current);
        EXPECT_EQ(OverlayProbe::s_seen, "LOADER_1280");

        Frames(2); // the intermediate scene frees memory, then loads the target
        EXPECT_EQ(ActiveScene(), c.current);
        // The probe's value outlives the scene, so without this the next case could pass on an
        // overlay seen in this one.
        OverlayProbe::s_seen.clear();
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(LevelLoadingTest, ASecondRequestInTheSameFrameIsRefusedAndOnlyTheFirstSceneLoads) {
    Caller* caller = StartIn("select_course");
    caller->Load("track_12");
    const engine::Coroutine second = caller->Load("main_menu");
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "Critical Loading Bug!!!"));
    EXPECT_TRUE(second.IsAlive()) << "the refused request still waits one frame";
    // The refused request must not overwrite the target, because the first one has yet to load it.
    EXPECT_EQ(LevelLoading::m_levelName(), "track_12");

    Frames(3);
    EXPECT_EQ(ActiveScene(), "track_12");
    EXPECT_EQ(engine::PlayerPrefs::GetString(CONST::KEY_CURRENT_SCENE), "track_12");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// Only the resources overlay is built; every other source, and a missing template, still
// ends in the intermediate scene so that the flag clears and later loads work.
TEST_F(LevelLoadingTest, WithoutTheResourcesOverlayTheLoadIsLoggedAndStillReachesItsScene) {
    struct Case {
        eUIResourceLoader type;
        UIType ui;
        const char* folder;
        const char* overlay; // seen before the swap; "" for none
        const char* warning; // "" for none
    };
    // The UI type picks the template's name and the folder says where to look: LOADER_1280 for the
    // tablet, LOADER_960 for the retina type. The 827 folder has no such template, and the other
    // loader types build no overlay. Each of these cases gives a warning but does not stop the
    // load.
    const std::vector<Case> cases = {
        {eUIResourceLoader::ResourcesDirectory, UIType::UIAndroidTablet, "Prefabs/UI/1280/", "LOADER_1280", ""},
        {eUIResourceLoader::ResourcesDirectory, UIType::UIRetina, "Prefabs/UI/960/", "LOADER_960", ""},
        {eUIResourceLoader::ResourcesDirectory, UIType::UIAndroidClassic, "Prefabs/UI/827/", "",
         "no loading overlay template \"Prefabs/UI/827/LOADER_827\""},
        {eUIResourceLoader::StreamingDirectory, UIType::UIAndroidTablet, "Prefabs/UI/1280/", "",
         "loader type 1 (StreamingDirectory) is not supported"},
        {eUIResourceLoader::LocalAssetBundleDirectory, UIType::UIAndroidTablet, "Prefabs/UI/1280/", "",
         "loader type 2 (LocalAssetBundleDirectory) is not supported"},
        {eUIResourceLoader::None, UIType::UIAndroidTablet, "Prefabs/UI/1280/", "",
         "loader type -1 (None) is not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(static_cast<int>(c.type)));
        CONST::UI_LOADER_TYPE = c.type;
        CONST::GAME_UI = c.ui;
        CONST::UI_TEMPLATE_BASE_RESOURCES_PATH() = c.folder;
        // Cleared for each case so that a warning from an earlier one can neither satisfy nor
        // spoil the checks below.
        log.Clear();
        OverlayProbe::s_seen.clear();
        StartIn("main_menu")->Load("select_course");
        Frame();
        EXPECT_EQ(OverlayProbe::s_seen, c.overlay);
        EXPECT_FALSE(LevelLoading::isLoading);
        EXPECT_EQ(ActiveScene(), CONST::DUMMY_SCENE);
        // An empty text stands for a case that must stay without warnings.
        if (*c.warning) {
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, c.warning));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        }
        Frames(2);
        EXPECT_EQ(ActiveScene(), "select_course");
    }
}

TEST_F(LevelLoadingTest, ASceneWithoutALoaderGetsOneOnTheCaller) {
    engine::SceneManager::RegisterScene("extra", [] { GameObject::Create("Screen")->AddComponent<Caller>(); });
    Caller* caller = StartIn("extra");
    ASSERT_EQ(LevelLoading::INSTANCE.Get(), nullptr);
    caller->Load("select_course");
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "scene \"extra\" has no loader"));
    // The missing loader is added to the caller's own object and becomes the instance, so the
    // request goes on as it would in a scene that has one.
    EXPECT_EQ(LevelLoading::INSTANCE.Get(), caller->GetComponent<LevelLoading>());
    Frames(3);
    EXPECT_EQ(ActiveScene(), "select_course");
}

TEST_F(LevelLoadingTest, ALoaderGoneBeforeTheSecondStepAbandonsTheLoadAndClearsTheFlag) {
    Caller* caller = StartIn("select_course");
    caller->Load("track_12");
    // The first step has already set the flag and the target. Destroying the loader now leaves the
    // second step to find it gone, clear the flag and stay in the current scene.
    engine::Object::DestroyImmediate(LevelLoading::INSTANCE.Get()->GetGameObject());
    Frame();
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "the loader went away before \"track_12\""));
    EXPECT_FALSE(LevelLoading::isLoading);
    EXPECT_EQ(ActiveScene(), "select_course");
}

TEST_F(LevelLoadingTest, GoingToTheBackgroundSavesTheStoreWhetherOrNotALoadRuns) {
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "while loading" : "no load");
        Caller* caller = StartIn("select_course");
        PlayerPrefsExt::SetInt("KEY_GAME_PROGRESS", 12);
        if (loading) caller->Load("track_12");
        ASSERT_EQ(LevelLoading::isLoading, loading);

        log.Clear();
        engine::Runtime::Get().RaiseApplicationPause(true);
        // Read before the return from the background, so that the same count afterwards proves
        // that coming back adds no save.
        const std::size_t withLoader = Saves();
        engine::Runtime::Get().RaiseApplicationPause(false);
        EXPECT_EQ(Saves(), withLoader) << "coming back saves nothing";

        // The store's own pause hook saves too; the loader's save is the one more.
        engine::Object::DestroyImmediate(LevelLoading::INSTANCE.Get());
        log.Clear();
        engine::Runtime::Get().RaiseApplicationPause(true);
        EXPECT_EQ(withLoader, Saves() + 1);
        // The load begun in the second case was cut off without finishing, so its static state is
        // cleared by hand.
        LevelLoading::ResetForTesting();
    }
}

} // namespace LevelLoading_test
