// Headless demo of the engine runtime: builds a small scene in code, runs a few
// hundred frames on the virtual clock at time scale 2 and prints what ran.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Application.h"
#include "engine/data/FileSystem.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace demo {

/// Drives forward in physics steps and counts them.
class Mover : public engine::MonoBehaviour {
    ENGINE_CLASS(Mover, engine::MonoBehaviour)
public:
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        GetTransform()->Translate(engine::Vector3(0, 0, 10.0f * engine::Time::DeltaTime()));
    }
};

/// Announces the race phases with delayed calls and a step routine.
class Announcer : public engine::MonoBehaviour {
    ENGINE_CLASS(Announcer, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<Announcer>& c) {
        c.Method("CountDown", &Announcer::CountDown);
        c.Method("OnGameStart", &Announcer::OnGameStart);
    }
    int countDown = 3;
    void Start() override {
        InvokeRepeating("CountDown", 1.0f, 1.0f);
        StartCoroutine(Lap());
    }
    void CountDown() {
        if (countDown > 0) {
            std::printf("[%6.3f game s] delayed call: count-down %d\n", engine::Time::GameTime(), countDown--);
            return;
        }
        CancelInvoke("CountDown");
        GetGameObject()->BroadcastMessage("OnGameStart");
    }
    void OnGameStart() { std::printf("[%6.3f game s] message: OnGameStart\n", engine::Time::GameTime()); }
    engine::Routine Lap() {
        co_await engine::WaitForSeconds{2.0f};
        std::printf("[%6.3f game s] routine: waited 2 game seconds (%.3f real s)\n", engine::Time::GameTime(),
                    engine::Time::RealtimeSinceStartup());
        co_await engine::WaitForSecondsRealtime{1.0f};
        std::printf("[%6.3f game s] routine: waited 1 real second more\n", engine::Time::GameTime());
        co_await engine::WaitForFixedUpdate{};
        std::printf("[%6.3f game s] routine: resumed after physics step %lld\n", engine::Time::GameTime(),
                    static_cast<long long>(engine::Time::FixedStepCount()));
    }
};

/// A crate dropped onto the ground; reports its first contact.
class Crate : public engine::MonoBehaviour {
    ENGINE_CLASS(Crate, engine::MonoBehaviour)
public:
    bool landed = false;
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (landed) return;
        landed = true;
        std::printf("[%6.3f game s] physics: crate hit \"%s\" at %.2f m/s\n", engine::Time::GameTime(),
                    collision.gameObject ? collision.gameObject->GetName().c_str() : "?",
                    collision.relativeVelocity.Magnitude());
    }
};

} // namespace demo

int main(int argc, char** argv) {
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            engine::Paths::SetPersistentDataPath(argv[++i]);
        } else if (arg == "--help") {
            std::printf("usage: drift_demo [FRAMES] [--data-dir FOLDER]\n"
                        "  FRAMES       frames to run (default 300)\n"
                        "  --data-dir   where saved data goes (also: environment variable DRIFT_DATA_DIR)\n");
            return 0;
        } else {
            frames = std::max(1, std::atoi(arg.c_str()));
        }
    }

    engine::Application::Initialize();
    engine::Physics::Initialize();
    engine::InstallSceneFiles();
    engine::SceneManager::RegisterScene("demo", [] {
        engine::GameObject* car = engine::GameObject::Create("car");
        car->AddComponent<demo::Mover>();
        car->AddComponent<demo::Announcer>();

        engine::GameObject* ground = engine::GameObject::Create("ground");
        ground->GetTransform()->SetPosition(engine::Vector3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(50, 1, 50));
        engine::GameObject* crate = engine::GameObject::Create("crate");
        crate->GetTransform()->SetPosition(engine::Vector3(0, 5, 0));
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<engine::Rigidbody>()->SetMass(20.0f);
        crate->AddComponent<demo::Crate>();
    });
    engine::SceneManager::LoadScene("demo");
    engine::Time::SetTimeScale(2.0f);
    engine::Time::SetFixedDeltaTime(0.02f);

    std::printf("Headless engine demo: %d frames of 1/60 s at time scale 2\n", frames);
    engine::Runtime::Get().TickFrames(frames, 1.0 / 60.0);

    engine::GameObject* car = engine::GameObject::Find("car");
    auto* mover = car->GetComponent<demo::Mover>();
    std::printf("frames: %lld, physics steps: %d, game time: %.3f s, real time: %.3f s, car z: %.2f m\n",
                static_cast<long long>(engine::Time::FrameCount()), mover->steps, engine::Time::GameTime(),
                engine::Time::RealtimeSinceStartup(), car->GetTransform()->Position().z);
    engine::GameObject* crate = engine::GameObject::Find("crate");
    std::printf("crate at rest: height %.2f m\n", crate->GetTransform()->Position().y);
    engine::Runtime::Get().Reset();
    return 0;
}
