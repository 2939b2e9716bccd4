/*
 * Tests how SceneManager swaps scenes: at once, at the end of a frame, asynchronously with
 * activation held back, and through a source for names without a builder. The fixture registers
 * builder lambdas, and the tests load them by name, then check which objects exist and what the
 * shared trace recorded. That trace is one static vector, so the fixture empties it before each
 * test. Frames are stepped by hand, and the asynchronous test depends on the exact number of
 * steps.
 */
#include "TestComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Trace;
using enginetest::Tracer;
using ::testing::ElementsAre;

namespace {

// Drives an asynchronous load from inside the scene that the load replaces, so the component is
// destroyed by its own request.
class Loader : public MonoBehaviour {
    ENGINE_CLASS(Loader, MonoBehaviour)
public:
    std::shared_ptr<SceneLoadOperation> op;
    std::vector<float> progress;
    void Start() override { StartCoroutine(Load()); }
    Routine Load() {
        op = SceneManager::LoadSceneAsync("track");
        // The operation now waits at 0.9 instead of swapping scenes, which lets the loop below end
        // and take a last sample.
        op->SetAllowSceneActivation(false);
        while (op->Progress() < 0.9f) {
            progress.push_back(op->Progress());
            co_await NextFrame{};
        }
        progress.push_back(op->Progress());
        op->SetAllowSceneActivation(true);
        co_await op; // this component goes with the old scene, so this never resumes
        Trace().push_back("after load");
    }
};

class SceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
        SceneManager::RegisterScene("menu", [] {
            GameObject::Create("menuRoot")->AddComponent<Tracer>()->label = "menu";
        });
        SceneManager::RegisterScene("track", [] {
            GameObject* root = GameObject::Create("trackRoot");
            GameObject* child = GameObject::Create("start_line");
            // Makes the child findable as "trackRoot/start_line" and leaves the scene with a
            // single root.
            child->GetTransform()->SetParent(root->GetTransform());
            root->AddComponent<Tracer>()->label = "track";
        });
    }
};

} // namespace

TEST_F(SceneTest, LoadingReplacesEverythingNotKeptAndRaisesTheLoadedEvent) {
    std::vector<std::string> loaded;
    struct Watch {
        std::vector<std::string>* out;
        void OnLoaded(Scene* s) { out->push_back(s->GetName()); }
    } watch{&loaded};
    SceneManager::SceneLoaded().Bind(&watch, &Watch::OnLoaded);

    SceneManager::LoadScene("menu");
    GameObject* keeper = GameObject::Create("core");
    keeper->AddComponent<Tracer>()->label = "core";
    // Without this, loading "track" would destroy "core" along with the menu scene.
    Object::DontDestroyOnLoad(keeper);
    // Runs the pending Start callbacks now, so that the clear drops their entries and the trace
    // holds only what the second load causes.
    Frame();
    Trace().clear();

    // Outside a frame the load is finished when this returns. No frame follows, so the trace has
    // no Start entry for the new scene.
    SceneManager::LoadScene("track");
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "track");
    EXPECT_EQ(GameObject::Find("menuRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("core"), keeper);
    EXPECT_NE(GameObject::Find("trackRoot/start_line"), nullptr);
    // The builder names its tracer after Awake ran, so the new scene's callbacks show the default label.
    EXPECT_THAT(Trace(), ElementsAre("menu:OnDisable", "menu:OnDestroy", "t:Awake", "t:OnEnable"));
    EXPECT_THAT(loaded, ElementsAre("menu", "track"));
    // The kept object sits in a scene of its own and does not count among these roots.
    auto roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->GetName(), "trackRoot");
    EXPECT_EQ(keeper->GetScene(), SceneManager::GetDontDestroyOnLoadScene());
}

TEST_F(SceneTest, LoadRequestedDuringAFrameHappensAtItsEnd) {
    SceneManager::LoadScene("menu");
    struct LoadInUpdate : EngineSystem {
        bool seenMenuAfterRequest = false;
        void InputUpdate() override {
            SceneManager::LoadScene("track");
            // The request waits for the end of the frame, so the old scene must still be findable
            // here.
            seenMenuAfterRequest = GameObject::Find("menuRoot") != nullptr;
        }
    } system;
    Runtime::Get().AddSystem(&system);
    Frame();
    // The runtime was given a pointer to a stack object, so it has to be removed before the test
    // returns.
    Runtime::Get().RemoveSystem(&system);
    EXPECT_TRUE(system.seenMenuAfterRequest);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "track");
}

TEST_F(SceneTest, UnknownSceneIsALoggedErrorAndNothingElse) {
    SceneManager::LoadScene("menu");
    SceneManager::LoadScene("nowhere");
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "nowhere"));
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "menu");
    EXPECT_NE(GameObject::Find("menuRoot"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    SceneManager::RegisterScene("loader", [] { GameObject::Create("loader")->AddComponent<Loader>(); });
    SceneManager::LoadScene("loader");
    Loader* loader = GameObject::Find("loader")->GetComponent<Loader>();
    Frame();
    // This shared copy keeps the operation readable after the loader component is gone.
    std::shared_ptr<SceneLoadOperation> op = loader->op;
    ASSERT_TRUE(op);
    Frame();
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_THAT(loader->progress, ElementsAre(0.0f, 0.45f));
    EXPECT_EQ(GameObject::Find("trackRoot"), nullptr);
    // The first of these frames sees 0.9 and allows activation; the others would give a wrongly
    // surviving coroutine time to resume.
    Frames(3);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_NE(GameObject::Find("trackRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "after load"), 0);
}

TEST_F(SceneTest, SourceLoadsScenesThatHaveNoBuilder) {
    // The first function says which names the source knows, and HasScene relies on it too; the
    // second creates the objects.
    SceneManager::SetSource({[](const std::string& n) { return n == "from_file"; },
                             [](const std::string&) {
                                 GameObject::Create("fileRoot");
                                 return true;
                             }});
    SceneManager::LoadScene("from_file");
    EXPECT_NE(GameObject::Find("fileRoot"), nullptr);
    EXPECT_TRUE(SceneManager::HasScene("from_file"));
    EXPECT_FALSE(SceneManager::HasScene("other"));
}
