#include "ui/VxDummyLoader.h"

#include "foundation/game/CONST.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/Resources.h"

#include <string>

void VxDummyLoader::Describe(engine::ClassBuilder<VxDummyLoader>& /*c*/) {}

void VxDummyLoader::Start() { StartCoroutine(LoadTarget()); }

engine::Routine VxDummyLoader::LoadTarget() {
    // The scene left behind has just been freed; whatever it cached goes before the target loads.
    engine::Resources::UnloadUnusedAssets();
    co_await engine::NextFrame{};
    std::string target = engine::PlayerPrefs::GetString(CONST::KEY_CURRENT_SCENE, kDefaultScene);
    // Itself as the target would load this scene over and over.
    if (target == CONST::DUMMY_SCENE || !engine::SceneManager::HasScene(target)) {
        engine::Log::Warning(std::string("VxDummyLoader: \"") + CONST::KEY_CURRENT_SCENE + "\" names \"" + target +
                                 "\", which is no scene to go on to; loading \"" + kDefaultScene + "\" instead.",
                             this);
        target = kDefaultScene;
    }
    engine::SceneManager::LoadScene(target);
}
