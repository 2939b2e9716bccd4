// The scene and template loader, with every component class of the engine and the game
// registered (the program links them whole). A scene that loads must write to a file that
// loads again; a template that builds must copy, and what it writes must build to the same text.

#include "fuzz/FuzzSupport.h"

#include "engine/codec/Json.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/data/FileSystem.h"
#include "engine/data/PlayerPrefs.h"
#include "engine/data/SceneFile.h"
#include "engine/math/Quaternion.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The nodes' "rotation" arrays as the floats the loader reads them as, with those that give no
// turn at all left out (the writer leaves them out too); false when one is not three numbers
// within float range, whose fate the promise below does not cover.
bool RoundRotations(engine::Json& nodes) {
    if (!nodes.is_array()) return true;
    for (engine::Json& node : nodes) {
        if (!node.is_object()) continue;
        if (auto it = node.find("rotation"); it != node.end()) {
            if (!it->is_array() || it->size() != 3) return false;
            float angles[3];
            for (int i = 0; i < 3; ++i) {
                const engine::Json& a = (*it)[i];
                if (!a.is_number() || !(std::abs(a.get<double>()) <= std::numeric_limits<float>::max())) return false;
                angles[i] = static_cast<float>(a.get<double>());
            }
            const engine::Quaternion q = engine::Quaternion::Euler(angles[0], angles[1], angles[2]);
            if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1)
                node.erase("rotation");
            else
                *it = engine::Json::array({angles[0], angles[1], angles[2]});
        }
        if (auto children = node.find("children"); children != node.end() && !RoundRotations(*children)) return false;
    }
    return true;
}

void DropRotations(engine::Json& nodes) {
    if (!nodes.is_array()) return;
    for (engine::Json& node : nodes) {
        if (!node.is_object()) continue;
        node.erase("rotation");
        if (auto children = node.find("children"); children != node.end()) DropRotations(*children);
    }
}

// A file that reads back as the writer wrote it, but for its rotations, must get those back
// number for number too: converting angles to a turn and back must not nudge them.
void RequireRotationsKept(std::string_view input, const std::string& written) {
    engine::JsonParseResult read = engine::ParseJson(input);
    engine::JsonParseResult wrote = engine::ParseJson(written);
    if (!read || !read.value.is_object() || !wrote) return;
    engine::Json& readNodes = read.value["objects"];
    engine::Json& wroteNodes = wrote.value["objects"];
    // The written numbers too: the nearest double to a float's shortest form is not the float.
    if (!RoundRotations(readNodes) || !RoundRotations(wroteNodes)) return;
    engine::Json readRest = readNodes, wroteRest = wroteNodes;
    DropRotations(readRest);
    DropRotations(wroteRest);
    if (readRest == wroteRest)
        drift::fuzz::Require(readNodes == wroteNodes, "a template written unchanged keeps its rotations' numbers");
}

} // namespace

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
    if (engine::GameObject* original = engine::LoadTemplateFile(path)) {
        // A template stays dormant, so no game code changes what was read: its text, built
        // again, writes itself to the last digit (rotations included).
        const std::string written = engine::WriteSceneJson({original});
        RequireRotationsKept(drift::fuzz::Text(data, size), written);
        drift::fuzz::Require(engine::Object::Instantiate(original) != nullptr, "a built template copies");
        runtime.Reset();
        drift::fuzz::WriteFile(path, written);
        engine::GameObject* again = engine::LoadTemplateFile(path);
        drift::fuzz::Require(again != nullptr, "a written template builds again");
        drift::fuzz::Require(engine::WriteSceneJson({again}) == written, "a written template builds to the same text");
    }
    runtime.Reset();
    return 0;
}
