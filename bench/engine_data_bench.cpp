// Scene file loading cost. Target: a scene file of 2,000 nodes, each with two components
// and a handful of fields (one a reference to another node), loads in under 20 ms,
// creation callbacks included.

#include "engine/codec/Json.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/FileSystem.h"
#include "engine/data/SceneFile.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Together with Lamp, gives a node fields of different kinds to load: a number, a vector, text and
// a reference to another node's transform.
class Body : public engine::MonoBehaviour {
    ENGINE_CLASS(Body, engine::MonoBehaviour)
public:
    float mass = 1.0f;
    engine::Vector3 centre;
    std::string label;
    engine::Handle<engine::Transform> anchor;
    static void Describe(engine::ClassBuilder<Body>& c) {
        c.Field("mass", &Body::mass);
        c.Field("centre", &Body::centre);
        c.Field("label", &Body::label);
        c.Field("anchor", &Body::anchor);
    }
};

// The second component of a node adds a colour, a flag and a list of floats to the kinds of field.
class Lamp : public engine::MonoBehaviour {
    ENGINE_CLASS(Lamp, engine::MonoBehaviour)
public:
    engine::Color tint;
    float range = 10.0f;
    bool on = true;
    std::vector<float> flicker;
    static void Describe(engine::ClassBuilder<Lamp>& c) {
        c.Field("tint", &Lamp::tint);
        c.Field("range", &Lamp::range);
        c.Field("on", &Lamp::on);
        c.Field("flicker", &Lamp::flicker);
    }
};

constexpr int kNodes = 2000;

// 125 roots of 16 nodes (3 children with 4 leaves each), written the way tools write scenes.
std::string GenerateScene() {
    // Shared by all calls of the lambda below, so nodes are numbered in creation order, depth
    // first: root 0, its first child 1, that child's leaves 2 to 5, the second child 6, and the
    // next root 16.
    int next = 0;
    auto node = [&](engine::Transform* parent) {
        const int i = next++;
        engine::GameObject* go = engine::GameObject::Create("n" + std::to_string(i));
        engine::Transform* t = go->GetTransform();
        if (parent) t->SetParent(parent, false);
        // The remainders vary the values from node to node but keep them the same on each run:
        // node 20 sits at (7, 0.5, -3) and is turned by 300 degrees.
        t->SetLocalPosition(engine::Vector3(static_cast<float>(i % 13), 0.5f, -static_cast<float>(i % 17)));
        t->SetLocalEulerAngles(engine::Vector3(0, static_cast<float>((i * 15) % 360), 0));
        auto* body = go->AddComponent<Body>();
        body->mass = 1.5f + static_cast<float>(i % 7);
        body->centre = engine::Vector3(0, 0.25f * static_cast<float>(i % 4), -0.5f);
        body->label = "node " + std::to_string(i);
        // Points at the parent, so a reference crosses from node to node; it is null on the 125
        // roots.
        body->anchor = parent;
        auto* lamp = go->AddComponent<Lamp>();
        lamp->tint = engine::Color(1, 0.5f, 0.25f, 1);
        lamp->range = static_cast<float>(5 + i % 11);
        lamp->on = i % 2 == 0;
        lamp->flicker = {0.1f, 0.2f, 0.3f};
        // Every third node, starting with node 0, has its lamp disabled.
        lamp->SetEnabled(i % 3 != 0);
        return t;
    };
    std::vector<engine::GameObject*> roots;
    // The count is checked only between whole trees of 16, so kNodes has to be a multiple of 16.
    // With 2,001 this would build 2,016 nodes, and the equality check in LoadScene would fail.
    while (next < kNodes) {
        engine::Transform* root = node(nullptr);
        roots.push_back(root->GetGameObject());
        for (int c = 0; c < 3; ++c) {
            engine::Transform* child = node(root);
            for (int l = 0; l < 4; ++l) node(child);
        }
    }
    std::string text = engine::WriteSceneJson(roots);
    // The text is complete by now, and clearing the scene keeps these nodes out of the count after
    // the trial load. The pointers in roots must not be used past this point.
    engine::Runtime::Get().Reset();
    return text;
}

std::size_t LiveObjects() {
    std::size_t n = 0;
    // Null entries in the list are skipped.
    for (engine::GameObject* go : engine::GameObject::All()) n += go != nullptr;
    return n;
}

// Loads the generated scene, written as WriteSceneJson writes it (indented) or on one line.
void LoadScene(benchmark::State& state, bool compact) {
    std::string dir = (std::filesystem::temp_directory_path() / "drift-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string's own buffer, so dir holds the real
    // folder name afterwards.
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = dir + "/bench.scene";
    std::string text = GenerateScene();
    if (compact) text = engine::WriteJson(engine::ParseJson(text).value);
    engine::File::WriteAllText(file, text);
    bool clean = false;
    {
        engine::LogCapture capture;
        // An untimed trial load: it must succeed, log nothing and leave exactly 2,000 objects,
        // otherwise the benchmark is skipped rather than timing a partial load.
        clean = engine::LoadSceneFile(file) && capture.Messages().empty() && LiveObjects() == kNodes;
        engine::Runtime::Get().Reset();
    }
    if (!clean) {
        state.SkipWithError("the generated scene does not load cleanly");
    } else {
        for (auto _ : state) {
            benchmark::DoNotOptimize(engine::LoadSceneFile(file));
            state.PauseTiming();
            // Clears the loaded nodes with the clock stopped, so each pass loads into an empty
            // scene and the teardown is not measured.
            engine::Runtime::Get().Reset();
            state.ResumeTiming();
        }
        state.counters["nodes"] = kNodes;
        state.counters["fileKiB"] = static_cast<double>(text.size()) / 1024.0;
    }
    // Reached after a skip as well, so the folder is removed either way; the error code keeps a
    // failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
void BM_LoadSceneFile2000Nodes(benchmark::State& state) { LoadScene(state, false); }
void BM_LoadSceneFile2000NodesCompact(benchmark::State& state) { LoadScene(state, true); }
BENCHMARK(BM_LoadSceneFile2000Nodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneFile2000NodesCompact)->Unit(benchmark::kMillisecond);

} // namespace
