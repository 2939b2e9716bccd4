#include "race/track/EnvironmentOcclusionSystem.h"

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/game/GameManager.h"
#include "race/track/EnvironmentSection.h"
#include "race/flow/GameController.h"
#include "vehicle/driving/carBase.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Mesh.h"
#include "engine/data/MeshFilter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/text/StringFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace environment_occlusion_system_test {

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using GameState = GameController::GameState;

constexpr float kSectionLength = 100.0f;

// A car whose ground contact the test sets by hand; no frame runs with it.
class GroundedCar : public carBase {
    ENGINE_CLASS(GroundedCar, carBase)
public:
    eCarDriver GetDriver() const override { return driver; }
    eCarDriver driver = eCarDriver::player;
};

// One character per section, '1' where the section is wanted visible.
std::string Wanted(const EnvironmentOcclusionSystem& system) {
    std::string pattern;
    for (const EnvironmentSection& section : system.m_sections) pattern += section.isVisible ? '1' : '0';
    return pattern;
}

// '1' all, '0' none, '~' some of the objects are active.
char AllOrNone(const std::vector<GameObject*>& objects) {
    std::size_t active = 0;
    for (const GameObject* go : objects) active += go->ActiveSelf() ? 1 : 0;
    return active == objects.size() ? '1' : active == 0 ? '0' : '~';
}

std::vector<GameObject*> Children(const GameObject* parent) {
    std::vector<GameObject*> children;
    for (engine::Transform* child : parent->GetTransform()->Children()) children.push_back(child->GetGameObject());
    return children;
}

// Per section: whether its children are shown.
std::string Shown(const EnvironmentOcclusionSystem& system) {
    std::string pattern;
    for (const EnvironmentSection& section : system.m_sections) pattern += AllOrNone(Children(section.section.Get()));
    return pattern;
}

// Per section: whether its ground and wall collider objects are on.
std::string Colliders(const EnvironmentOcclusionSystem& system) {
    std::string pattern;
    for (const EnvironmentSection& section : system.m_sections)
        pattern += AllOrNone({section.groundCol.Get(), section.wallCol.Get()});
    return pattern;
}

// Per child of the section, in order: '1' active.
std::string ChildFlags(const GameObject* section) {
    std::string flags;
    for (const GameObject* child : Children(section)) flags += child->ActiveSelf() ? '1' : '0';
    return flags;
}

// '1' for the sections within one index of `current`, of `count`.
std::string Around(int current, int count) {
    std::string pattern;
    for (int i = 0; i < count; ++i) pattern += std::abs(i - current) <= 1 ? '1' : '0';
    return pattern;
}

// Small tracks built in the test: rootenv / environment / section_01..N with five props each,
// beside environment the ground (layer 10) and wall (layer 25) boxes "ground_000k_col" and
// "wall_000k_col" and the marker "section_0k_marker_01". Section k lies around x = 100 k. The
// car-like "Car_Player" is a plain object; the race controller runs the race.
class EnvironmentOcclusionTest : public drift::testing::PlayerCarTest {
protected:
    void BuildTrack(int sections, int children = 5) {
        rootenv = GameObject::Create("rootenv");
        environment = Child(rootenv, "environment", {});
        for (int k = 1; k <= sections; ++k) {
            const float x = static_cast<float>(k) * kSectionLength;
            GameObject* section = Child(environment, engine::Format("section_{0:D2}", k), {x, 0.0f, 0.0f});
            for (int c = 0; c < children; ++c)
                Child(section, "prop_" + std::to_string(c), {x, 1.0f, static_cast<float>(c)});
            AddGround(engine::Format("ground_{0:D4}_col", k), {x, 0.0f, 0.0f});
            AddBox(engine::Format("wall_{0:D4}_col", k), 25, {x, 2.0f, 25.0f}, {kSectionLength, 4.0f, 1.0f});
            Child(rootenv, engine::Format("section_{0:D2}_marker_01", k), {x + 30.0f, 0.0f, 0.0f});
        }
        car = GameObject::Create(CAR_SPECS::CARNAME_PLAYER);
        engine::Physics::SyncTransforms();
    }

    GameObject* Child(GameObject* parent, const std::string& name, const Vector3& position) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform());
        go->GetTransform()->SetPosition(position);
        return go;
    }
    GameObject* AddBox(const std::string& name, int layer, const Vector3& centre, const Vector3& size) {
        GameObject* box = Child(rootenv, name, centre);
        box->SetLayer(layer);
        box->AddComponent<engine::BoxCollider>()->SetSize(size);
        engine::Physics::SyncTransforms();
        return box;
    }
    /// A ground box on layer 10 whose top face is at the height of `top`, one section long.
    GameObject* AddGround(const std::string& name, const Vector3& top) {
        return AddBox(name, 10, top - Vector3(0.0f, 1.0f, 0.0f), {kSectionLength, 2.0f, 40.0f});
    }

    EnvironmentOcclusionSystem* MakeSystem() {
        system = environment->AddComponent<EnvironmentOcclusionSystem>();
        system->Initialize();
        return system;
    }
    /// Places an object half a metre above the middle of section `number` (from 1).
    static void PlaceOver(GameObject* go, int number) {
        go->GetTransform()->SetPosition({static_cast<float>(number) * kSectionLength, 0.5f, 0.0f});
    }
    /// Removes the track and the car, for the next row of a table.
    void ClearTrack() {
        engine::Object::DestroyImmediate(rootenv);
        engine::Object::DestroyImmediate(car);
        engine::Physics::SyncTransforms();
        system = nullptr;
    }
    /// A bare race controller in `state` (the fixture's display is not needed again).
    void MakeController(GameState state) {
        controller = drift::testing::MakeBareRaceController(state, &log);
    }

    GameObject* rootenv = nullptr;
    GameObject* environment = nullptr;
    GameObject* car = nullptr;
    EnvironmentOcclusionSystem* system = nullptr;
};

// ---- Parsing ----

TEST_F(EnvironmentOcclusionTest, InitializeFindsTheSectionsTheirCollidersAndTheirReferencePoints) {
    BuildTrack(3);
    // Section 2 has a hidden child far away, which the centre leaves out.
    Child(GameObject::Find("section_02"), "hidden_prop", {200.0f, 100.0f, 100.0f})->SetActive(false);
    // A fourth section is missing, so a fifth one is not read (nor its missing colliders).
    Child(environment, "section_05", {500.0f, 0.0f, 0.0f});
    // Markers count from 01 up to the first gap.
    Child(rootenv, "section_01_marker_02", {300.0f, 0.0f, 0.0f});
    Child(rootenv, "section_01_marker_04", {900.0f, 0.0f, 0.0f});
    Child(rootenv, "section_02_marker_03", {900.0f, 0.0f, 0.0f});
    MakeSystem();

    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    ASSERT_TRUE(system->m_isInit);
    ASSERT_EQ(system->m_sections.size(), 3u);
    EXPECT_EQ(system->GetSection(3), nullptr);
    EXPECT_EQ(system->GetSection(-1), nullptr);
    EXPECT_EQ(system->m_environment.Get(), environment);
    EXPECT_EQ(system->m_refObject.Get(), car);
    EXPECT_EQ(system->m_refObjectCol.Get(), nullptr); // career: no opponent
    const std::vector<std::size_t> referencePoints = {3, 2, 2};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const EnvironmentSection& section = *system->GetSection(k - 1);
        EXPECT_EQ(section.section->GetName(), engine::Format("section_{0:D2}", k));
        EXPECT_EQ(section.groundCol->GetName(), engine::Format("ground_{0:D4}_col", k));
        EXPECT_EQ(section.wallCol->GetName(), engine::Format("wall_{0:D4}_col", k));
        ASSERT_EQ(section.centerPositions.size(), referencePoints[static_cast<std::size_t>(k - 1)]);
        // The section at (x, 0, 0) and its five props at (x, 1, 0..4).
        const Vector3 centre = section.centerPositions[0];
        EXPECT_FLOAT_EQ(centre.x, static_cast<float>(k) * kSectionLength);
        EXPECT_FLOAT_EQ(centre.y, 5.0f / 6.0f);
        EXPECT_FLOAT_EQ(centre.z, 10.0f / 6.0f);
        EXPECT_FLOAT_EQ(section.centerPositions[1].x, static_cast<float>(k) * kSectionLength + 30.0f);
    }
    EXPECT_FLOAT_EQ(system->GetSection(0)->centerPositions[2].x, 300.0f);

    // The closest section reads the markers too: section 1's second marker lies on section 3.
    car->GetTransform()->SetPosition({300.0f, 0.0f, 0.0f});
    EXPECT_EQ(system->GetClosestSectionIndex(), 0);
    car->GetTransform()->SetPosition({210.0f, 0.0f, 0.0f});
    EXPECT_EQ(system->GetClosestSectionIndex(), 1);
}

TEST_F(EnvironmentOcclusionTest, ThePlayersCarIsTheRaceControllersBeforeAnyObjectOfItsName) {
    BuildTrack(3); // its car-like "Car_Player" comes first in a search by name
    carController* player = MakeCar({100.0f, 0.6f, 0.0f});
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(GameObject::Find(CAR_SPECS::CARNAME_PLAYER), car);
    controller->SetPlayer(player);
    MakeSystem();
    EXPECT_EQ(system->m_refObject.Get(), player->GetGameObject());
}

// ---- Failures and the self-removal ----

enum class Breakage { EnvironmentRenamed, GroundMissing, WallMissing, NoSections, NoPlayerCar, NoOpponent };

struct FailureRow {
    const char* what;
    Breakage breakage;
    LogLevel level;
    const char* message;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.what; }

class EnvironmentOcclusionFailureTest : public EnvironmentOcclusionTest,
                                        public ::testing::WithParamInterface<FailureRow> {};

// Every object's name and own active flag under rootenv.
std::vector<std::pair<std::string, bool>> ActiveFlags(const GameObject* root) {
    std::vector<std::pair<std::string, bool>> flags;
    root->VisitSubtree(true, [&](GameObject* go) {
        flags.emplace_back(go->GetName(), go->ActiveSelf());
        return true;
    });
    return flags;
}

TEST_P(EnvironmentOcclusionFailureTest, LogsWhyRemovesItselfAndLeavesTheSceneAsItWasMade) {
    const FailureRow& row = GetParam();
    BuildTrack(3);
    // Section 2 is hidden as the scene was made; any switching would show it.
    for (GameObject* prop : Children(GameObject::Find("section_02"))) prop->SetActive(false);
    switch (row.breakage) {
    case Breakage::EnvironmentRenamed: environment->SetName("scenery"); break;
    case Breakage::GroundMissing: engine::Object::DestroyImmediate(GameObject::Find("ground_0002_col")); break;
    case Breakage::WallMissing: engine::Object::DestroyImmediate(GameObject::Find("wall_0001_col")); break;
    case Breakage::NoSections:
        for (GameObject* section : Children(environment)) engine::Object::DestroyImmediate(section);
        break;
    case Breakage::NoPlayerCar:
        engine::Object::DestroyImmediate(car);
        car = nullptr;
        break;
    case Breakage::NoOpponent: GameManager::Instance().SetPlayMode(ePlayMode::playmode_tournament); break;
    }
    GameObject* probe = Child(rootenv, "probe", {100.0f, 0.5f, 0.0f});
    const auto asMade = ActiveFlags(rootenv);
    log.Clear();

    engine::Handle<EnvironmentOcclusionSystem> handle = MakeSystem();
    EXPECT_TRUE(log.Has(row.level, row.message));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u);

    // Until the end of the frame the component is still there; every call on it does nothing.
    ASSERT_NE(handle.Get(), nullptr);
    handle->Initialize();
    handle->SetSectionVisible(0, true);
    handle->SetSectionVisible(2, false);
    handle->SetSectionCollisionActive(1);
    handle->SetAllSectionsActive();
    EXPECT_FALSE(handle->m_isInit);
    EXPECT_EQ(handle->GetSection(0), nullptr);
    EXPECT_EQ(handle->GetSectionUnder(probe), -1);
    EXPECT_EQ(handle->GetCurrentSection(), -1);
    EXPECT_EQ(handle->GetClosestSectionIndex(), 0);
    EXPECT_EQ(ActiveFlags(rootenv), asMade);

    Frame();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(environment->GetComponent<EnvironmentOcclusionSystem>(), nullptr);
    Frames(45);
    EXPECT_EQ(ActiveFlags(rootenv), asMade);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, EnvironmentOcclusionFailureTest,
    ::testing::Values(
        FailureRow{"EnvironmentRenamed", Breakage::EnvironmentRenamed, LogLevel::Error,
                   "Cannot find [environment] in attached game object named [scenery]"},
        FailureRow{"GroundMissing", Breakage::GroundMissing, LogLevel::Warning, "Cannot find ground_0002_col"},
        FailureRow{"WallMissing", Breakage::WallMissing, LogLevel::Warning, "Cannot find wall_0001_col"},
        FailureRow{"NoSections", Breakage::NoSections, LogLevel::Warning, "Environment has no sections to occlude!"},
        FailureRow{"NoPlayerCar", Breakage::NoPlayerCar, LogLevel::Error,
                   "Cannot find object named [Car_Player] in the scene!"},
        FailureRow{"TournamentWithoutOpponent", Breakage::NoOpponent, LogLevel::Error,
                   "Cannot find object named [Car_AI] in the scene!"}),
    [](const ::testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.what); });

// ---- Which sections are shown and solid ----

TEST_F(EnvironmentOcclusionTest, SetSectionVisibleShowsTheSectionAndItsNeighboursAndSwitchesTheirColliders) {
    struct Row {
        int index;
        bool force;
        const char* shown;     // wanted and, at once with force or five frames later, shown
        const char* colliders;
    };
    const Row rows[] = {
        {0, true, "11000", "11000"},  // the first section: itself and the next
        {4, true, "00011", "00011"},  // the last: the last two
        {2, true, "01110", "01110"},
        {2, false, "01110", "01110"}, // over five frames
        {-1, true, "11111", "11111"}, // ignored
        {5, true, "11111", "11111"},  // past the last: a warning, ignored
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.index << (row.force ? " forced" : ""));
        BuildTrack(5);
        MakeSystem();
        Frames(5); // the first five frames show every section completely
        log.Clear();
        system->SetSectionVisible(row.index, row.force);
        EXPECT_EQ(Wanted(*system), row.shown);
        EXPECT_EQ(Colliders(*system), row.colliders);
        EXPECT_EQ(Shown(*system), row.force ? row.shown : "11111");
        Frames(5);
        EXPECT_EQ(Shown(*system), row.shown);
        const bool inRange = row.index >= 0 && row.index < 5;
        EXPECT_EQ(system->GetCurrentSection(), inRange ? row.index : -1);
        if (row.index >= 5) {
            EXPECT_TRUE(log.Has(LogLevel::Warning, "EnvironmentOcclusionSystem.SetSectionVisible: section index 5 is "
                                                   "out of range 0..4; the shown sections stay as they are."));
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), row.index >= 5 ? 1u : 0u);
        ClearTrack();
    }
}

TEST_F(EnvironmentOcclusionTest, TheCurrentIndexAgainKeepsTheVisibilityButReappliesTheColliders) {
    BuildTrack(5);
    MakeSystem();
    system->SetSectionVisible(2, true);
    // Someone else shows section 0 and switches section 4's colliders on.
    system->GetSection(0)->SetVisible(true, true);
    system->GetSection(4)->SetCollidersActive(true);

    system->SetSectionVisible(2, true);
    EXPECT_EQ(Wanted(*system), "11110");
    EXPECT_EQ(Shown(*system), "11110");
    EXPECT_EQ(Colliders(*system), "01110");

    // A new index applies both again.
    system->SetSectionVisible(3, true);
    EXPECT_EQ(Wanted(*system), "00111");
    EXPECT_EQ(Shown(*system), "00111");
    EXPECT_EQ(Colliders(*system), "00111");
}

TEST_F(EnvironmentOcclusionTest, BeforeTheRaceRunsTheFirstSectionKeepsItsColliders) {
    const std::pair<GameState, const char*> rows[] = {
        {GameState::GameIntro, "10111"},        {GameState::GameCountDownFade, "10111"},
        {GameState::GameCountDown, "10111"},    {GameState::GameRunning, "00111"},
        {GameState::GameEnding, "00111"},
    };
    for (const auto& [state, colliders] : rows) {
        SCOPED_TRACE(static_cast<int>(state));
        BuildTrack(5);
        controller->SetGameCurrentState(state);
        MakeSystem();
        system->SetSectionVisible(3, true);
        EXPECT_EQ(Colliders(*system), colliders);
        ClearTrack();
    }

    // Also when the lookup reports the car on another section during the count-down.
    BuildTrack(5);
    controller->SetGameCurrentState(GameState::GameCountDown);
    PlaceOver(car, 4);
    MakeSystem();
    Frames(20);
    EXPECT_EQ(system->GetCurrentSection(), 3);
    EXPECT_EQ(Colliders(*system), "10111");
}

TEST_F(EnvironmentOcclusionTest, InATournamentTheGroundAroundTheOpponentStaysSolid) {
    struct Row {
        ePlayMode mode;
        const char* opponentOnSection2;
        const char* opponentOffTheGround; // the last section seen under it still counts
        const char* opponentOnSection4;
    };
    const Row rows[] = {
        {ePlayMode::playmode_tournament, "111111", "111111", "001111"},
        {ePlayMode::playmode_career, "000111", "000111", "000111"}, // no opponent outside a tournament
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        GameManager::Instance().SetPlayMode(row.mode);
        BuildTrack(6);
        GameObject* opponent = Child(rootenv, CAR_SPECS::CARNAME_AI, {});
        PlaceOver(car, 5);
        PlaceOver(opponent, 2);
        MakeSystem();
        ASSERT_TRUE(system->m_isInit);

        Frames(20);
        EXPECT_EQ(Wanted(*system), "000111");
        EXPECT_EQ(Colliders(*system), row.opponentOnSection2);
        opponent->GetTransform()->SetPosition({-1000.0f, 0.0f, 0.0f});
        Frames(40);
        EXPECT_EQ(Colliders(*system), row.opponentOffTheGround);
        PlaceOver(opponent, 4);
        Frames(40);
        EXPECT_EQ(Wanted(*system), "000111");
        EXPECT_EQ(Colliders(*system), row.opponentOnSection4);
        ClearTrack();
    }
}

// ---- The progressive switch ----

TEST_F(EnvironmentOcclusionTest, ASectionSwitchesAFifthOfItsChildrenPerFrameFromTheFirstOne) {
    struct Row {
        int children;
        bool show;
        std::vector<const char*> frames; // the children's flags after each frame
    };
    const std::vector<Row> rows = {
        {5, true, {"10000", "11000", "11100", "11110", "11111", "11111"}},
        {3, true, {"100", "110", "110", "111", "111", "111"}},
        {1, true, {"1", "1", "1", "1", "1", "1"}},
        {0, true, {"", "", "", "", "", ""}},
        {5, false, {"01111", "00111", "00011", "00001", "00000", "00000"}},
        {3, false, {"011", "001", "001", "000", "000", "000"}},
        {0, false, {"", "", "", "", "", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.children << (row.show ? " shown" : " hidden"));
        GameObject* object = GameObject::Create("section_01");
        for (int c = 0; c < row.children; ++c) Child(object, "prop_" + std::to_string(c), {})->SetActive(!row.show);
        EnvironmentSection section;
        section.section = object;
        // Sections start wanted visible with nothing reached; hiding starts from fully shown.
        if (!row.show) {
            section.SetVisible(true, true);
            section.SetVisible(false, false);
        }
        for (std::size_t frame = 0; frame < row.frames.size(); ++frame) {
            section.UpdateVisibility();
            EXPECT_EQ(ChildFlags(object), row.frames[frame]) << "frame " << frame + 1;
        }
        if (row.children == 0) {
            // A section with no children is complete at once: nothing moves.
            EXPECT_FLOAT_EQ(section.m_visibleChildrenPercent, row.show ? 0.0f : 1.0f);
        } else {
            // Once complete, the switch leaves the children to others.
            GameObject* first = Children(object).front();
            first->SetActive(!first->ActiveSelf());
            const std::string flags = ChildFlags(object);
            section.UpdateVisibility();
            EXPECT_EQ(ChildFlags(object), flags);
        }
        // Forcing switches everything at once.
        section.SetVisible(!row.show, true);
        EXPECT_EQ(ChildFlags(object), std::string(static_cast<std::size_t>(row.children), row.show ? '0' : '1'));
        EXPECT_FLOAT_EQ(section.m_visibleChildrenPercent, row.show ? 0.0f : 1.0f);
        engine::Object::DestroyImmediate(object);
    }
}

// ---- The lookup and its frame counter ----

TEST_F(EnvironmentOcclusionTest, TheLookupRunsEveryTwentiethFrameOfItsOwnCountInTheRacePhases) {
    BuildTrack(5);
    Frames(7); // frames of the engine before the system exists
    controller->SetGameCurrentState(GameState::GameIntro);
    PlaceOver(car, 3);
    MakeSystem();

    Frames(20); // counted, but no lookup before the count-down start
    EXPECT_EQ(system->GetCurrentSection(), -1);
    controller->SetGameCurrentState(GameState::GameRunning);
    Frames(19);
    EXPECT_EQ(system->GetCurrentSection(), -1);
    Frame();
    EXPECT_EQ(system->GetCurrentSection(), 2);
    EXPECT_EQ(Wanted(*system), "01110");

    // Without a race controller nothing runs: no counting, no progressive switch.
    PlaceOver(car, 4);
    engine::Object::DestroyImmediate(controller->GetGameObject());
    Frames(45);
    EXPECT_EQ(system->GetCurrentSection(), 2);
    EXPECT_EQ(Shown(*system), "11111");

    MakeController(GameState::GameCountDownStart);
    Frames(19);
    EXPECT_EQ(system->GetCurrentSection(), 2);
    EXPECT_EQ(Shown(*system), "01110");
    Frame();
    EXPECT_EQ(system->GetCurrentSection(), 3);
    EXPECT_EQ(Wanted(*system), "00111");
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

// ---- Section numbers in ground names ----

TEST_F(EnvironmentOcclusionTest, AGroundNameGivesItsSectionNumberOrOneWarningPerName) {
    struct Row {
        const char* name;
        int section;  // -1: none
        bool warns;
    };
    const Row rows[] = {
        {"ground_0004_col", 4, false},
        {"ground_03_c", 3, false},             // the slice follows the suffix's length
        {"ground_07_col", -1, true},           // "07_c"
        {"ground_0x03_col", -1, true},
        {"ground_-003_col", -1, true},
        {"ground_0003", -1, true},             // the slice runs past the end
        {"ground_0003_collider", -1, true},
        {"ground_9999999999_abcdefghi", -1, true}, // too large for a number
        {"ground_0000_col", -1, true},         // no section 0
        {"ground_0009_col", -1, true},         // past the last section
        {"Ground_0003_col", -1, false},        // not a ground: the prefix is case-sensitive
        {"wall_0003_col", -1, false},
    };
    BuildTrack(5);
    MakeSystem();
    CONST::DEVICE_CLASS = eDeviceClassQvn::AndroidFastLargeDevice; // wheels on the ground are simulated
    ASSERT_NE(QUALITY_SPECS::GetSuspensionQuality(eCarDriver::player),
              QUALITY_SPECS::eSuspensionQualityType::none);
    float x = 2000.0f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        x += kSectionLength;
        GameObject* ground = AddGround(row.name, {x, 0.0f, 0.0f});
        GameObject* probe = Child(rootenv, "probe", {x, 0.5f, 0.0f});
        auto* grounded = probe->AddComponent<GroundedCar>();
        grounded->isAnyWheelGrounded = true;
        grounded->lastCollider = ground->GetComponent<engine::BoxCollider>();
        log.Clear();
        // Under the object by the ray, and under the car by its wheels' last ground.
        for (int lookup = 0; lookup < 3; ++lookup) {
            EXPECT_EQ(system->GetSectionUnder(static_cast<const GameObject*>(probe)), row.section);
            EXPECT_EQ(system->GetSectionUnder(static_cast<const carBase*>(grounded)), row.section);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), row.warns ? 1u : 0u);
        if (row.warns) {
            EXPECT_TRUE(log.HasContaining(LogLevel::Warning, std::string("\"") + row.name + "\""));
        }
    }
    // A second ground of a name already warned about: no new warning.
    log.Clear();
    AddGround("ground_07_col", {0.0f, 0.0f, 500.0f});
    EXPECT_EQ(system->GetSectionUnder(Child(rootenv, "probe", {0.0f, 0.5f, 500.0f})), -1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);

    // The two kinds of warning in full.
    ClearTrack();
    log.Clear();
    BuildTrack(5);
    MakeSystem();
    for (const char* name : {"ground_07_col", "ground_0009_col"}) {
        AddGround(name, {0.0f, 0.0f, 1000.0f});
        EXPECT_EQ(system->GetSectionUnder(Child(rootenv, "probe", {0.0f, 0.5f, 1000.0f})), -1);
        engine::Object::DestroyImmediate(GameObject::Find(name));
        engine::Physics::SyncTransforms();
    }
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "EnvironmentOcclusionSystem.GetSectionUnder: the ground \"ground_07_col\" gives no section "
                        "number (4 decimal digits must follow its first \"_\"); it counts as no section."));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "EnvironmentOcclusionSystem.GetSectionUnder: the ground "
                                           "\"ground_0009_col\" names section 9, out of range 1..5; it counts as "
                                           "no section."));
}

TEST_F(EnvironmentOcclusionTest, OverAGroundWithoutASectionNumberOnlyTheLookupIsSkipped) {
    BuildTrack(5);
    AddGround("ground_07_col", {0.0f, 0.0f, 1000.0f});
    PlaceOver(car, 3);
    MakeSystem();
    Frames(20);
    ASSERT_EQ(system->GetCurrentSection(), 2);

    car->GetTransform()->SetPosition({0.0f, 0.5f, 1000.0f});
    log.Clear();
    Frames(200); // ten lookups
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(system->GetCurrentSection(), 2);
    EXPECT_EQ(Wanted(*system), "01110");
    // The progressive switch went on meanwhile.
    EXPECT_EQ(Shown(*system), "01110");

    // Back on solid ground the lookups follow the car again.
    PlaceOver(car, 4);
    Frames(20);
    EXPECT_EQ(system->GetCurrentSection(), 3);
}

TEST_F(EnvironmentOcclusionTest, UnderACarTheWheelsLastGroundCountsWhenItsSuspensionIsSimulated) {
    struct Row {
        const char* what;
        eDeviceClassQvn deviceClass;
        eCarDriver driver;
        bool grounded;
        const char* lastGround; // nullptr: none
        int section;            // the ray finds section 2 under the car
    };
    constexpr eDeviceClassQvn kSimulated = eDeviceClassQvn::AndroidFastLargeDevice;
    constexpr eDeviceClassQvn kNotSimulated = eDeviceClassQvn::SlowDevice;
    const Row rows[] = {
        {"the wheels' ground", kSimulated, eCarDriver::player, true, "ground_0004_col", 4},
        {"the opponent's wheels", kSimulated, eCarDriver::ai, true, "ground_0004_col", 4},
        {"no wheel on the ground", kSimulated, eCarDriver::player, false, "ground_0004_col", 2},
        {"a wall last", kSimulated, eCarDriver::player, true, "wall_0004_col", 2},
        {"no ground yet", kSimulated, eCarDriver::player, true, nullptr, 2},
        {"suspension not simulated", kNotSimulated, eCarDriver::player, true, "ground_0004_col", 2},
        {"a remote car", kSimulated, eCarDriver::remote, true, "ground_0004_col", 2},
    };
    BuildTrack(5);
    MakeSystem();
    PlaceOver(car, 2);
    auto* grounded = car->AddComponent<GroundedCar>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CONST::DEVICE_CLASS = row.deviceClass;
        grounded->driver = row.driver;
        grounded->isAnyWheelGrounded = row.grounded;
        grounded->lastCollider =
            row.lastGround ? GameObject::Find(row.lastGround)->GetComponent<engine::BoxCollider>() : nullptr;
        EXPECT_EQ(system->GetSectionUnder(static_cast<const carBase*>(grounded)), row.section);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

// ---- On the committed tracks ----

// The middle of the middle triangle of section k's road mesh, in world space.
Vector3 RoadMiddle(const GameObject* environment, int k) {
    const GameObject* section = nullptr;
    for (GameObject* child : Children(environment))
        if (child->GetName() == engine::Format("section_{0:D2}", k)) section = child;
    const GameObject* road = nullptr;
    if (section) {
        for (GameObject* child : Children(section))
            if (child->GetName() == engine::Format("road_{0:D2}", k)) road = child;
    }
    const engine::MeshFilter* filter = road ? road->GetComponent<engine::MeshFilter>() : nullptr;
    const engine::Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh || mesh->triangles.size() < 3) {
        ADD_FAILURE() << "no road mesh in section " << k;
        return {};
    }
    const std::size_t t = mesh->triangles.size() / 6 * 3;
    Vector3 local;
    for (std::size_t i = t; i < t + 3; ++i) local += mesh->vertices[static_cast<std::size_t>(mesh->triangles[i])];
    return road->GetTransform()->TransformPoint(local / 3.0f);
}

TEST_F(EnvironmentOcclusionTest, AlongEveryCommittedTrackTheShownSectionsFollowTheGroundUnderTheCar) {
    for (int track = 1; track <= 13; ++track) {
        const std::string scene = "track_" + std::to_string(track);
        SCOPED_TRACE(scene);
        ASSERT_TRUE(LoadTrack(scene));
        GameObject* environment = GameObject::Find("environment");
        ASSERT_NE(environment, nullptr);
        GameObject* carLike = GameObject::Create(CAR_SPECS::CARNAME_PLAYER);
        log.Clear();
        auto* sections = environment->AddComponent<EnvironmentOcclusionSystem>();
        sections->Initialize();
        ASSERT_TRUE(sections->m_isInit);
        const int count = static_cast<int>(sections->m_sections.size());
        ASSERT_GE(count, 3);
        sections->SetSectionVisible(0, true); // as the race controller does at the count-down fade

        for (int k = 1; k <= count; ++k) {
            SCOPED_TRACE(k);
            carLike->GetTransform()->SetPosition(RoadMiddle(environment, k) + Vector3(0.0f, 0.5f, 0.0f));
            Frames(2 * EnvironmentOcclusionSystem::FRAME_SKIP); // a lookup, then the switch completes
            EXPECT_EQ(sections->GetSectionUnder(static_cast<const GameObject*>(carLike)), k);
            EXPECT_EQ(sections->GetCurrentSection(), k - 1);
            const std::string around = Around(k - 1, count);
            EXPECT_EQ(Wanted(*sections), around);
            EXPECT_EQ(Shown(*sections), around);
            EXPECT_EQ(Colliders(*sections), around);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    }
}

} // namespace environment_occlusion_system_test
