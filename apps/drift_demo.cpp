// Headless demo of the engine runtime: builds a small scene in code, runs a few
// hundred frames on the virtual clock at time scale 2 and prints what ran and where the
// dropped crate ended up.

#include "apps/CommandLine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Application.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <cstdio>
#include <optional>
#include <string>

namespace demo {

/// Drives forward in physics steps and counts them.
class Mover : public engine::MonoBehaviour {
    ENGINE_CLASS(Mover, engine::MonoBehaviour)
public:
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        // Speed times the step's duration, so the distance covered per second stays 10 m whatever
        // the step length.
        GetTransform()->Translate(engine::Vector3(0, 0, 10.0f * engine::Time::DeltaTime()));
    }
};

/// Announces the race phases with delayed calls and a step routine.
class Announcer : public engine::MonoBehaviour {
    ENGINE_CLASS(Announcer, engine::MonoBehaviour)
public:
    // The delayed calls and the broadcast below find their targets by these texts, so renaming one
    // here means changing it at its use as well.
    static void Describe(engine::ClassBuilder<Announcer>& c) {
        c.Method("CountDown", &Announcer::CountDown);
        c.Method("OnGameStart", &Announcer::OnGameStart);
    }
    int countDown = 3;
    void Start() override {
        // The first call is due after 1 s and the next ones 1 s apart, until CountDown cancels
        // them itself.
        InvokeRepeating("CountDown", 1.0f, 1.0f);
        StartCoroutine(Lap());
    }
    void CountDown() {
        // Starting from 3, three calls print 3, 2 and 1, and the fourth finds 0 and falls through
        // to the start message.
        if (countDown > 0) {
            std::printf("[%6.3f game s] delayed call: count-down %d\n", engine::Time::GameTime(), countDown--);
            return;
        }
        // Without the cancel, each later repetition would find 0 again and broadcast OnGameStart
        // once more.
        CancelInvoke("CountDown");
        GetGameObject()->BroadcastMessage("OnGameStart");
    }
    void OnGameStart() { std::printf("[%6.3f game s] message: OnGameStart\n", engine::Time::GameTime()); }
    engine::Routine Lap() {
        // The waits run on different clocks. At time scale 2 the 2 game seconds last about 1 real
        // second, and the real second after them moves game time on by about 2, so the second line
        // shows roughly 4 game s. A run with too few frames ends before the later lines are
        // printed.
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

/// A crate dropped onto the ground; reports its first contact and counts the contacts it
/// has, so the end of the run can tell a crate on the ground from one in the air.
class Crate : public engine::MonoBehaviour {
    ENGINE_CLASS(Crate, engine::MonoBehaviour)
public:
    bool landed = false;
    int contacts = 0;
    void OnCollisionEnter(const engine::Collision& collision) override {
        // Counted before the early return, because each enter must balance a later exit; if only
        // the first landing counted, a bounce would leave the number too low.
        ++contacts;
        if (landed) return;
        landed = true;
        std::printf("[%6.3f game s] physics: crate hit \"%s\" at %.2f m/s\n", engine::Time::GameTime(),
                    collision.gameObject ? collision.gameObject->GetName().c_str() : "?",
                    collision.relativeVelocity.Magnitude());
    }
    void OnCollisionExit(const engine::Collision& /*collision*/) override { --contacts; }
};

} // namespace demo

namespace {

// Used by both the parser and the help text; at 1/60 s a frame it allows about 16,667 s of real
// time on the virtual clock.
constexpr int kMaxFrames = 1'000'000;

// What the crate does at the end of the run. "At rest" is the physics world's own verdict
// (the body fell asleep): a slow crate may still be settling after its landing.
void ReportCrate(engine::GameObject* crateObject) {
    // The object passed in must carry both a Crate and a Rigidbody, as the demo scene's crate
    // does.
    const auto* crate = crateObject->GetComponent<demo::Crate>();
    const auto* body = crateObject->GetComponent<engine::Rigidbody>();
    // The order of the tests matters: a crate that never landed also has 0 contacts, so landed is
    // asked first, and sleep is asked only once a contact is known to exist.
    const char* state = !crate->landed          ? "falling, not landed yet"
                        : crate->contacts <= 0   ? "in the air after bouncing"
                        : body->IsSleeping()     ? "at rest on the ground"
                                                 : "on the ground, still settling";
    std::printf("crate: %s; height %.2f m, speed %.2f m/s\n", state, crateObject->GetTransform()->Position().y,
                body->Velocity().Magnitude());
}

} // namespace

int main(int argc, char** argv) {
    int frames = 300;
    bool framesGiven = false;
    // Comes before the argument loop so that a --data-dir given there replaces the folder from the
    // environment.
    drift::cli::UseDataFolderFromEnvironment();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The condition tests whether there is an answer, not whether it is true: a refused folder
        // also enters this branch, and the inner test turns it into the usage status.
        if (const std::optional<bool> taken = drift::cli::ReadDataDirOption("drift_demo", argc, argv, i)) {
            if (!*taken) return drift::cli::kUsageError;
        } else if (drift::cli::IsHelp(arg)) {
            std::printf("usage: drift_demo [FRAMES] [--data-dir FOLDER]\n"
                        "  FRAMES             frames of 1/60 s to run, a whole number in 1..%d (default 300)\n"
                        "  --data-dir FOLDER  where saved data goes (also: environment variable DRIFT_DATA_DIR);\n"
                        "                     a relative folder is taken from the folder the command was run from\n"
                        "  -h, --help         this text\n",
                        kMaxFrames);
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-' && (arg[1] < '0' || arg[1] > '9')) {
            // A dash followed by a digit does not come here, so "-5" as the first number is
            // refused with the message about the range, which fits it better than "unknown
            // argument".
            std::fprintf(stderr, "drift_demo: unknown argument \"%s\"; not running (try --help).\n", arg.c_str());
            return drift::cli::kUsageError;
        } else if (framesGiven) {
            // Tested before parsing, so any second value is refused here, even one that is no
            // number.
            std::fprintf(stderr, "drift_demo: FRAMES given twice (%d, then \"%s\"); not running (try --help).\n",
                         frames, arg.c_str());
            return drift::cli::kUsageError;
        } else if (const std::optional<int> count = drift::cli::ParseWholeNumber(arg, 1, kMaxFrames)) {
            frames = *count;
            framesGiven = true;
        } else {
            std::fprintf(stderr, "drift_demo: FRAMES \"%s\" is not a whole number in 1..%d; not running.\n",
                         arg.c_str(), kMaxFrames);
            return drift::cli::kUsageError;
        }
    }

    engine::Application::Initialize();
    engine::Physics::Initialize();
    engine::InstallSceneFiles();
    // The builder is stored under the name that LoadScene uses below, so registration has to come
    // first.
    engine::SceneManager::RegisterScene("demo", [] {
        engine::GameObject* car = engine::GameObject::Create("car");
        // The car gets neither collider nor body: Mover alone changes its position, and it takes
        // no part in the contacts.
        car->AddComponent<demo::Mover>();
        car->AddComponent<demo::Announcer>();

        engine::GameObject* ground = engine::GameObject::Create("ground");
        // With the box centred on its object, a height of 1 m around y -0.5 puts the top face at y
        // 0.
        ground->GetTransform()->SetPosition(engine::Vector3(0, -0.5f, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(50, 1, 50));
        engine::GameObject* crate = engine::GameObject::Create("crate");
        crate->GetTransform()->SetPosition(engine::Vector3(0, 5, 0));
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<engine::Rigidbody>()->SetMass(20.0f);
        crate->AddComponent<demo::Crate>();
    });
    engine::SceneManager::LoadScene("demo");
    // Each frame of 1/60 real s now advances the game by 1/30 s. The default 300 frames make 5
    // real s and 10 game s, which at 0.02 s a step is about 500 physics steps and brings the car
    // to about z 100.
    engine::Time::SetTimeScale(2.0f);
    engine::Time::SetFixedDeltaTime(0.02f);

    std::printf("Headless engine demo: %d frame%s of 1/60 s at time scale 2\n", frames, frames == 1 ? "" : "s");
    engine::Runtime::Get().TickFrames(frames, 1.0 / 60.0);

    // Found by the names given in the scene builder, so the texts must match there and here.
    engine::GameObject* car = engine::GameObject::Find("car");
    auto* mover = car->GetComponent<demo::Mover>();
    std::printf("frames: %lld, physics steps: %d, game time: %.3f s, real time: %.3f s, car z: %.2f m\n",
                static_cast<long long>(engine::Time::FrameCount()), mover->steps, engine::Time::GameTime(),
                engine::Time::RealtimeSinceStartup(), car->GetTransform()->Position().z);
    ReportCrate(engine::GameObject::Find("crate"));
    // Comes last because the reports above still read the scene's objects and the clock.
    engine::Runtime::Get().Reset();
    return 0;
}
