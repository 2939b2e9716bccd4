/*
 * Checks the fly-by shown before a race: which track section an intro point reveals, how the
 * camera turns while at a point, what ends the intro, and that its end asks for the race sequence
 * once. A case goes through Restart, LoadRace and AddIntro in that order, then steps frames and
 * reads the camera, the occlusion system, the listener and the log. Restart empties the runtime,
 * so the fixture's raw pointers are stale until LoadRace fills them again. The intro can vanish
 * during a step, which is why the tests hold it through a Handle and compare that with null.
 */
#include "race/flow/GameIntro.h"

#include "content/cars/CAR_SPECS.h"
#include "devtools/CHEATS.h"
#include "foundation/game/GameManager.h"
#include "foundation/testing/GameTest.h"
#include "input/VxInput.h"
#include "input/testing/FakeController.h"
#include "race/track/EnvironmentOcclusionSystem.h"
#include "race/flow/GameController.h"
#include "race/testing/BareRace.h"
#include "ui/TouchToSkip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/input/HeadlessInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/text/StringFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GameIntro_test {

using engine::GameObject;
using engine::LogLevel;
using engine::Quaternion;
using engine::Vector3;

/// Real seconds of the test frames: a quarter of a game second at the race's time scale of 2.
constexpr double kFrame = 0.125;

/// Beside the race controller: counts the start of the race sequence the intro asks for (the
/// controller itself answers it too and goes on with its fades).
class IntroEndListener : public engine::MonoBehaviour {
    ENGINE_CLASS(IntroEndListener, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<IntroEndListener>& c) {
        // Makes the method known to the engine by name, so that a message called StartSequence1
        // sent to the race object can reach it.
        c.Method("StartSequence1", &IntroEndListener::StartSequence1);
    }
    void StartSequence1() { ++starts; }
    int starts = 0;
};

/// Reads the intro's skip-intro requests after its frame, while it still exists.
class IntroWatcher : public engine::MonoBehaviour {
    ENGINE_CLASS(IntroWatcher, engine::MonoBehaviour)
public:
    void LateUpdate() override {
        // The handle reads null once the intro is gone, so the count last seen stays here. A test
        // can then check it after the very frame in which the intro ended.
        if (const GameIntro* watched = intro.Get()) requests = watched->SkipIntroRequests();
    }
    engine::Handle<GameIntro> intro;
    int requests = 0;
};

/// The pose of intro point i.
Vector3 PointPosition(int i) { return {10.0f * static_cast<float>(i), 5.0f, -3.0f}; }
// Neighbouring points lie 10 apart in x and 40 degrees apart in yaw, so a camera at the wrong
// point fails both the position and the angle check. Point 1 is at (10, 5, -3) with Euler angles
// (12, 40, 0).
Quaternion PointRotation(int i) { return Quaternion::Euler(12.0f, 40.0f * static_cast<float>(i), 0.0f); }

// A race scene built in the test: the bare race controller in the intro state with its intro
// points, a main camera, the player car's object and, on tracks with sections, an environment
// of four sections. The committed assets hold the fade templates the controller shows once the
// intro has ended.
class RaceIntroTest : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        CHEATS::ResetForTesting();
        engine::Resources::SetRoot(DRIFT_ASSETS_DIR);
        engine::Time::SetTimeScale(2.0f);
        GameManager::Instance().SetPlayMode(ePlayMode::playmode_career);
    }
    void TearDown() override {
        // The scene's objects go first, while the asset root and the base fixture's state are
        // still in place.
        engine::Runtime::Get().Reset();
        engine::Resources::SetRoot("");
        CHEATS::ResetForTesting();
        GameTest::TearDown();
    }

    /// A clean runtime at `scale` for the next case of a table.
    void Restart(float scale = 2.0f) {
        engine::Runtime::Get().Reset();
        // Set after the reset, so that the case runs at its own scale whatever the reset does to
        // the time.
        engine::Time::SetTimeScale(scale);
    }

    /// Loads the scene `scene` with intro points of those names; with `sections` an
    /// initialised section visibility the intro is given.
    void LoadRace(const std::string& scene, const std::vector<std::string>& pointNames, bool sections = true) {
        // LoadScene runs this builder, which fills the fixture's pointers. It copies the names and
        // the flag because the registered function outlives this call.
        engine::SceneManager::RegisterScene(scene, [this, pointNames, sections] {
            race = drift::testing::MakeBareRaceController(GameController::GameState::GameIntro, &log);
            listener = race->GetGameObject()->AddComponent<IntroEndListener>();
            for (std::size_t i = 0; i < pointNames.size(); ++i) {
                GameObject* point = GameObject::Create(pointNames[i]);
                point->GetTransform()->SetPositionAndRotation(PointPosition(static_cast<int>(i)),
                                                              PointRotation(static_cast<int>(i)));
                race->AddIntroPoint(point);
            }
            GameObject* cameraObject = GameObject::Create("Main Camera");
            cameraObject->SetTag("MainCamera");
            camera = cameraObject->AddComponent<engine::Camera>();
            GameObject::Create(CAR_SPECS::CARNAME_PLAYER);
            // Cleared ahead of the early return. Otherwise a case without sections would keep the
            // pointer of an earlier, destroyed scene, and AddIntro would hand it to the new intro.
            occlusion = nullptr;
            if (!sections) return;
            GameObject* environment = GameObject::Create(EnvironmentOcclusionSystem::ENVIRONMENT_NAME);
            // Object names count the sections from 1, while the current section is an index from
            // 0. The sections become children of the environment; the grounds and walls stay at
            // the top level.
            for (int k = 1; k <= 4; ++k) {
                GameObject::Create(engine::Format(EnvironmentOcclusionSystem::SECTION_NAME, k))
                    ->GetTransform()
                    ->SetParent(environment->GetTransform());
                GameObject::Create(engine::Format(EnvironmentOcclusionSystem::SECTIONGROUND_NAME, k));
                GameObject::Create(engine::Format(EnvironmentOcclusionSystem::SECTIONWALL_NAME, k));
            }
            occlusion = environment->AddComponent<EnvironmentOcclusionSystem>();
        });
        engine::SceneManager::LoadScene(scene);
        // Comes after the whole scene is built, so the sections, grounds and walls exist by then.
        if (occlusion) occlusion->Initialize();
    }

    /// The race controller adds the intro; it starts with the next frame.
    GameIntro* AddIntro() {
        GameIntro* intro = race->GetGameObject()->AddComponent<GameIntro>();
        // Given before the intro's first frame. It is null when the scene was loaded without
        // sections.
        intro->SetOcclusionSystem(occlusion);
        GameObject::Create("IntroWatcher")->AddComponent<IntroWatcher>()->intro = intro;
        watcher = engine::FindObjectOfType<IntroWatcher>();
        return intro;
    }

    // A result of -1 means that no section was made visible or that the scene has no occlusion
    // system.
    int CurrentSection() const { return occlusion ? occlusion->GetCurrentSection() : -1; }
    engine::Transform* View() const { return camera->GetTransform(); }
    /// Degrees between the camera's rotation and `rotation`.
    float DegreesFrom(const Quaternion& rotation) const { return Quaternion::Angle(View()->Rotation(), rotation); }

    GameController* race = nullptr;
    IntroEndListener* listener = nullptr;
    engine::Camera* camera = nullptr;
    EnvironmentOcclusionSystem* occlusion = nullptr;
    IntroWatcher* watcher = nullptr;
};

TEST_F(RaceIntroTest, ThePointNameGivesTheSectionShown) {
    struct Case {
        const char* name;
        int expectedSection; // index made visible, -1 for none
        std::size_t expectedWarnings;
        bool endsAtOnce;
    };
    // The number in the name counts from 1, so intro_3 shows index 2. Zero still gives index 0,
    // and a part that is no number gives index 0 with a warning. A name without such a part warns,
    // shows no section and ends the intro in its first frame.
    const std::vector<Case> cases = {
        {"intro_3", 2, 0, false},
        {"intro_0", 0, 0, false},
        {"intro_x", 0, 1, false},
        {"intro", -1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // The log runs on across the cases, so each one compares the count with its own starting
        // value.
        const std::size_t warnings = log.Count(LogLevel::Warning);
        LoadRace("track_1", {c.name});
        const engine::Handle<GameIntro> intro(AddIntro());
        Frame(kFrame);
        EXPECT_EQ(CurrentSection(), c.expectedSection);
        EXPECT_EQ(log.Count(LogLevel::Warning) - warnings, c.expectedWarnings);
        EXPECT_EQ(listener->starts, c.endsAtOnce ? 1 : 0);
        EXPECT_EQ(intro.Get() == nullptr, c.endsAtOnce);
        if (!c.endsAtOnce) {
            EXPECT_EQ(View()->Position(), PointPosition(0));
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(RaceIntroTest, TheViewSwingsBackToEachPointsDirectionOverTenGameSeconds) {
    struct Case {
        float scale;
        float expectedStartRadians;
    };
    for (const Case& c : std::vector<Case>{{2.0f, 0.4f}, {1.0f, 0.2f}}) {
        SCOPED_TRACE(c.scale);
        Restart(c.scale);
        LoadRace("track_1", {"intro_2", "intro_4"});
        const engine::Handle<GameIntro> intro(AddIntro());
        const double frame = 0.25 / c.scale; // a quarter of a game second

        Frames(40, frame); // point 1 begins in the first frame; its time is 0 after the 40th
        EXPECT_EQ(CurrentSection(), 1);
        EXPECT_EQ(View()->Position(), PointPosition(0));
        EXPECT_LT(DegreesFrom(PointRotation(0)), 0.01f);

        Frame(frame); // point 2 begins
        EXPECT_EQ(CurrentSection(), 3);
        EXPECT_EQ(View()->Position(), PointPosition(1));
        const float startDegrees = c.expectedStartRadians * engine::Mathf::Rad2Deg;
        EXPECT_NEAR(DegreesFrom(PointRotation(1)), startDegrees, 0.01f);
        // Turned about the world's downward axis through the camera.
        EXPECT_LT(DegreesFrom(Quaternion::AngleAxis(startDegrees, Vector3::down) * PointRotation(1)), 0.01f);

        Frames(40, frame);
        EXPECT_LT(DegreesFrom(PointRotation(1)), 0.01f);
        EXPECT_EQ(listener->starts, 0);
        // The last point's time is used up, yet the intro is still there. It ends in the next
        // step, the one that finds no further point to begin.
        EXPECT_TRUE(intro->IsSpinning());

        Frame(frame); // every point begun: the race starts
        EXPECT_EQ(listener->starts, 1);
        EXPECT_EQ(intro.Get(), nullptr);
        EXPECT_EQ(engine::FindObjectOfType<TouchToSkip>(), nullptr);
        Frames(10, frame);
        EXPECT_EQ(listener->starts, 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The second case does have a point and would fly by but for the switch. In both cases the camera
// keeps its place and no section is chosen, so the intro ends before a point begins.
TEST_F(RaceIntroTest, WithoutPointsOrWithTheSkipSwitchTheIntroEndsOnItsFirstStep) {
    for (const bool skipSwitch : {false, true}) {
        SCOPED_TRACE(skipSwitch);
        Restart();
        CHEATS::s_skipCountDown = skipSwitch;
        LoadRace("track_1", skipSwitch ? std::vector<std::string>{"intro_2"} : std::vector<std::string>{});
        const Vector3 before = View()->Position();
        const engine::Handle<GameIntro> intro(AddIntro());
        Frame(kFrame);
        EXPECT_EQ(listener->starts, 1);
        EXPECT_EQ(intro.Get(), nullptr);
        EXPECT_EQ(CurrentSection(), -1);
        EXPECT_EQ(View()->Position(), before);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// With no occlusion system, track_13 still flies by, while track_1 logs one error and ends in its
// first frame.
TEST_F(RaceIntroTest, OnlyTheParkingTrackFliesByWithoutSectionVisibility) {
    struct Case {
        const char* scene;
        bool flies;
    };
    for (const Case& c : std::vector<Case>{{"track_13", true}, {"track_1", false}}) {
        SCOPED_TRACE(c.scene);
        Restart();
        const std::size_t errors = log.Count(LogLevel::Error);
        LoadRace(c.scene, {"intro_2"}, false);
        const engine::Handle<GameIntro> intro(AddIntro());
        Frame(kFrame);
        EXPECT_EQ(log.Count(LogLevel::Error) - errors, c.flies ? 0u : 1u);
        EXPECT_EQ(listener->starts, c.flies ? 0 : 1);
        EXPECT_EQ(intro.Get() == nullptr, !c.flies);
        EXPECT_EQ(View()->Position() == PointPosition(0), c.flies);
        // Together with the first frame this makes 42 frames, or 10.5 game seconds, just past the
        // single point's ten. By then both tracks have asked for the race once, and track_1 has
        // not asked again.
        Frames(41, kFrame);
        EXPECT_EQ(listener->starts, 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// A skip request is counted only in multiplayer and only for the player's own touch. A skip that
// came from the opponent ends the intro without a request, as an answer would send the same news
// back.
TEST_F(RaceIntroTest, ATouchOrKeyEndsTheIntroOnceAndTellsTheOpponentOnlyOfItsOwnSkip) {
    enum class How { Touch, Key, ControllerKey, OpponentSkipped, TouchAsTheLastPointEnds };
    struct Case {
        const char* name;
        ePlayMode mode;
        How how;
        int expectedRequests;
    };
    const std::vector<Case> cases = {
        {"touch", ePlayMode::playmode_career, How::Touch, 0},
        {"key", ePlayMode::playmode_career, How::Key, 0},
        {"controller key", ePlayMode::playmode_career, How::ControllerKey, 0},
        {"multiplayer touch", ePlayMode::playmode_multiplayer, How::Touch, 1},
        {"opponent's skip", ePlayMode::playmode_multiplayer, How::OpponentSkipped, 0},
        {"touch as the last point ends", ePlayMode::playmode_multiplayer, How::TouchAsTheLastPointEnds, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Input set up by one case, such as the fake controller, must not carry over into the
        // next.
        VxInput::ResetForTesting();
        GameManager::Instance().SetPlayMode(c.mode);
        LoadRace("track_1", {"intro_1"});
        const engine::Handle<GameIntro> intro(AddIntro());
        // Five frames are 1.25 game seconds, well inside the point's ten. After 40 frames the time
        // is used up and the next step would end the intro by itself, so the touch and the natural
        // end fall into the same frame and must still give a single start.
        Frames(c.how == How::TouchAsTheLastPointEnds ? 40 : 5, kFrame);
        ASSERT_EQ(listener->starts, 0);

        engine::HeadlessInput& input = engine::HeadlessInput::Instance();
        switch (c.how) {
        case How::Touch:
        case How::TouchAsTheLastPointEnds: input.BeginTouch(0, {100.0f, 100.0f}); break;
        case How::Key: input.PressKey(engine::KeyCode::Space); break;
        case How::ControllerKey: drift::testing::InstallFakeController().Press(VxInput::eKey::Action3); break;
        // The opponent's skip arrives as a message to the race object, where the intro is a
        // component, and not through the input.
        case How::OpponentSkipped: race->GetGameObject()->SendMessage("SkipIntro"); break;
        }
        Frame(kFrame);
        EXPECT_EQ(listener->starts, 1);
        EXPECT_EQ(watcher->requests, c.expectedRequests);
        EXPECT_EQ(intro.Get(), nullptr);
        EXPECT_EQ(engine::FindObjectOfType<TouchToSkip>(), nullptr);
        // These 50 frames make 12.5 game seconds, longer than a whole point, so an intro that
        // lived on would show up as a second start.
        Frames(50, kFrame);
        EXPECT_EQ(listener->starts, 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace GameIntro_test
