/*
 * Changes scene through a routine in two steps, one frame apart. The first takes the static
 * isLoading flag, records where the game came from and frees unused assets; the second records the
 * target and puts up the overlay. With or without an overlay, the second step ends in Initialize,
 * which requests the intermediate scene and not the target itself. The target's name waits in the
 * static m_levelName, which outlives the loader.
 */
#include "race/flow/LevelLoading.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameManager.h"
#include "foundation/store/PlayerPrefsExt.h"
// The intermediate scene is built from its file by component name: whatever links the loader
// links that scene's component with it.
#include "ui/VxDummyLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"

namespace {

std::string LoaderTypeText(eUIResourceLoader type) {
    const int value = static_cast<int>(type);
    switch (type) {
    case eUIResourceLoader::None: return std::to_string(value) + " (None)";
    case eUIResourceLoader::ResourcesDirectory: return std::to_string(value) + " (ResourcesDirectory)";
    case eUIResourceLoader::StreamingDirectory: return std::to_string(value) + " (StreamingDirectory)";
    case eUIResourceLoader::LocalAssetBundleDirectory: return std::to_string(value) + " (LocalAssetBundleDirectory)";
    }
    // Reached only by a value outside the enumeration, so the log still shows its number.
    return std::to_string(value);
}

std::string ActiveSceneName() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->GetName() : std::string();
}

} // namespace

void LevelLoading::Describe(engine::ClassBuilder<LevelLoading>& /*c*/) {}

// Built on first use, so it is ready even for a caller that runs during static initialisation.
std::string& LevelLoading::m_levelName() {
    static std::string name;
    return name;
}

std::string LevelLoading::LoaderTemplateName() {
    return CONST::UI_TEMPLATE_BASE_RESOURCES_PATH() + "LOADER_" + CONST::GetResolutionText() +
           GAME_SETTINGS::TemplateLanguageSuffix();
}

// Both words match anywhere in the name. Pass the plain name: the suffix is appended without
// looking for one already there.
std::string LevelLoading::WithQualitySuffix(const std::string& levelName) {
    if (levelName.find("track_") == std::string::npos && levelName.find("tutorial") == std::string::npos)
        return levelName;
    return levelName + QUALITY_SPECS::GetTrackQualitySuffix();
}

LevelLoading& LevelLoading::For(engine::MonoBehaviour& caller) {
    if (LevelLoading* loader = INSTANCE.Get()) return *loader;
    engine::Log::Warning("LevelLoading: scene \"" + ActiveSceneName() + "\" has no loader; adding one to \"" +
                             caller.GetGameObject()->GetName() + "\".",
                         &caller);
    return *caller.GetGameObject()->AddComponent<LevelLoading>(); // its Awake makes it INSTANCE
}

void LevelLoading::Awake() { INSTANCE = this; }

void LevelLoading::OnApplicationPause(bool paused) {
    if (paused) PlayerPrefsExt::Save();
}

// The name is taken by value because the routine keeps its own copy across the wait; a reference
// could dangle by the second step.
engine::Routine LevelLoading::LoadLevelByName(std::string levelName) {
    // The routine runs on the caller, which may outlive this loader; every step after a
    // wait checks that the loader is still there.
    const engine::Handle<LevelLoading> self(this);

    // ---- First step ----
    isInit = false;
    if (isLoading) {
        engine::Log::Warning("Critical Loading Bug!!! LevelLoading.LoadLevelByName(\"" + levelName +
                             "\"): the load of \"" + m_levelName() + "\" is still running; this request is dropped.");
        co_await engine::NextFrame{};
        co_return;
    }
    isLoading = true;
    // Stored only after isLoading is taken, so a dropped request cannot replace the name of the
    // load that is running.
    m_levelName() = WithQualitySuffix(levelName);
    GameManager& manager = GameManager::Instance();
    manager.SetGamePrevState(manager.GameState());
    // Must be read before the intermediate scene is requested, while the scene being left is still
    // the active one. Without an active scene the stored name is empty.
    engine::PlayerPrefs::SetString(CONST::KEY_PREV_SCENE, ActiveSceneName());
    // Freed memory is returned at once here (no collector); the cache decides what stays.
    engine::Resources::UnloadUnusedAssets();
    co_await engine::NextFrame{};

    // ---- Second step ----
    LevelLoading* loader = self.Get();
    if (!loader) {
        engine::Log::Warning("LevelLoading.LoadLevelByName: the loader went away before \"" + m_levelName() +
                             "\" was requested; the load is abandoned.");
        // The flag is static and outlives the loader: left set, it would make every later request
        // be dropped. At this point "PrevScene" is already written but "CurrentScene" still holds
        // its old value.
        isLoading = false;
        co_return;
    }
    engine::PlayerPrefs::SetString(CONST::KEY_CURRENT_SCENE, m_levelName());
    if (CONST::UI_LOADER_TYPE == eUIResourceLoader::ResourcesDirectory) {
        loader->CreateLoaderFromResources();
    } else {
        engine::Log::Warning("LevelLoading.LoadLevelByName: loader type " + LoaderTypeText(CONST::UI_LOADER_TYPE) +
                                 " is not supported (only 0, ResourcesDirectory); loading \"" + m_levelName() +
                                 "\" without the loading overlay.",
                             loader);
        loader->Initialize();
    }
}

void LevelLoading::CreateLoaderFromResources() {
    const std::string name = LoaderTemplateName();
    if (const engine::GameObject* overlay = engine::Resources::Load<engine::GameObject>(name)) {
        engine::Object::Instantiate(overlay);
    } else {
        engine::Log::Warning("LevelLoading.CreateLoaderFromResources: no loading overlay template \"" + name +
                                 "\"; loading \"" + m_levelName() + "\" without it.",
                             this);
    }
    Initialize();
}

void LevelLoading::Initialize() {
    // The flag belongs to this loader and is reset by the first step of LoadLevelByName, so a
    // repeated call within one load requests the scene only once.
    if (isInit) return;
    engine::SceneManager::LoadScene(CONST::DUMMY_SCENE);
    isInit = true;
    // Cleared once the scene is requested, without waiting for the target, so a new load is
    // accepted from here on.
    isLoading = false;
}

void LevelLoading::ResetForTesting() {
    INSTANCE = nullptr;
    isLoading = false;
    m_levelName().clear();
}
