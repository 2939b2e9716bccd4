// The scene and template loader, with every component class of the engine and the game
// registered (the program links them whole). A scene that loads must write to a file that
// loads again; a template that builds must copy.

#include "fuzz/FuzzSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/SceneFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = drift::fuzz::FreshFolder();
    // Components may read and save settings when they wake: keep those in the scratch folder.
    engine::Paths::SetPersistentDataPath(folder);
    engine::PlayerPrefs::SetFilePathForTesting(folder + "/prefs.json");
    const std::string path = folder + "/input.scene";
    drift::fuzz::WriteFile(path, drift::fuzz::Text(data, size));
    engine::Runtime& runtime = engine::Runtime::Get();

    runtime.Reset();
    if (engine::LoadSceneFile(path)) {
        const std::vector<engine::GameObject*> roots = engine::SceneManager::GetActiveScene()->GetRootGameObjects();
        const std::string written = engine::WriteSceneJson(roots);
        runtime.Reset();
        drift::fuzz::WriteFile(path, written);
        drift::fuzz::Require(engine::LoadSceneFile(path), "a written scene loads again");
    }

    runtime.Reset();
    if (engine::GameObject* original = engine::LoadTemplateFile(path))
        drift::fuzz::Require(engine::Object::Instantiate(original) != nullptr, "a built template copies");
    runtime.Reset();
    return 0;
}
