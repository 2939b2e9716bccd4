/*
 * Exercises how a car reacts to collisions, trigger volumes and its position on the track, mostly
 * by calling the handlers of carBase directly and reading back its counters. The CarContacts
 * fixture supplies a car without parts, a sound controller and helpers that build collisions,
 * triggers, checkpoints and bumpers by hand. Its tests share one car across table-driven cases, so
 * the state a case depends on is written back before its calls. Race phase, play mode, track type
 * and device class are set the same way, since they decide which reactions run. CarOnTriggers
 * instead drives a fully built car through stepped physics to check that the engine delivers the
 * same events.
 */
#include "vehicle/driving/carBase.h"

#include "race/track/CheckPoint.h"
#include "screens_race/TutorialController.h"
#include "vehicle/audio/CarSoundController.h"
#include "vehicle/driving/carBumper.h"
#include "vehicle/testing/PlayerCarTest.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace carBase_Track_test {

using engine::Quaternion;
using engine::Vector3;
using GameState = GameController::GameState;

// A car without parts that counts what the base hands on.
class ContactCountingCar : public carBase {
    ENGINE_CLASS(ContactCountingCar, carBase)
public:
    eCarDriver GetDriver() const override { return eCarDriver::player; }
    // No car assembly: this object has no car parts.
    void Start() override {}
    // The overrides replace the reactions of a derived car with counters, so a test can tell
    // whether the base passed an event on separately from what the base did itself, such as
    // playing a scrape sound.
    void OnContactEnterImpl(const engine::Collision&) override { ++enters; }
    void OnContactStayImpl(const engine::Collision&) override { ++stays; }
    void OnDamage() override { ++damages; }
    int enters = 0;
    int stays = 0;
    int damages = 0;
};

// Fixture for tests that call the handlers directly. No physics step is needed to produce a
// contact, so each test chooses the exact layer, speed, mass and contact point that the car sees.
class CarContacts : public drift::testing::PlayerCarTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first, because the race controller copied on the next line
        // comes from that fixture.
        PlayerCarTest::SetUp();
        race = controller;
        car = engine::GameObject::Create("Car_Player")->AddComponent<ContactCountingCar>();
        sounds = car->GetGameObject()->AddComponent<CarSoundController>();
        // Start is empty in this car, so the sound controller is connected by hand. The tests read
        // its counters to learn which sounds the car asked for.
        car->carSounds = sounds;
    }

    /// A collision with a new object on `layer` at impact speed `speed`, touching at `point`
    /// (none without), with a body of `mass` when given.
    static engine::Collision HitWith(int layer, float speed = 0.0f, std::optional<Vector3> point = Vector3::zero,
                                     std::optional<float> mass = std::nullopt) {
        engine::GameObject* other = engine::GameObject::Create("obstacle");
        other->SetLayer(layer);
        engine::Collision collision;
        collision.gameObject = other;
        // The velocity runs along z, the same axis as the contact normal below. The impact is
        // therefore head-on, and its length and its part along the normal both equal `speed`; a
        // test value of 7.5 means exactly 7.5 by either measure.
        collision.relativeVelocity = Vector3(0.0f, 0.0f, -speed);
        if (mass) {
            auto* body = other->AddComponent<engine::Rigidbody>();
            body->SetMass(*mass);
            // A kinematic body is not moved by gravity or forces, so an obstacle stays put in
            // tests that also step the clock, while its mass can still be read.
            body->SetIsKinematic(true);
            collision.rigidbody = body;
        }
        // Passing nullopt leaves the contact list empty, which is how the tests describe a
        // collision that reports no touching point. The default is a contact at the world origin.
        if (point) {
            engine::ContactPoint contact;
            contact.point = *point;
            contact.normal = Vector3(0.0f, 0.0f, 1.0f);
            collision.contacts.push_back(contact);
        }
        return collision;
    }

    /// A trigger box on `layer`, far below the car.
    static engine::Collider* Trigger(const std::string& name, int layer, const std::string& tag = "") {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        if (!tag.empty()) object->SetTag(tag);
        // Far below the car the box cannot overlap it while the clock is stepped, so the events a
        // test sees are the ones it sends itself.
        object->GetTransform()->SetPosition({0.0f, -100.0f, 0.0f});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        return box;
    }

    /// A checkpoint trigger named `name` (its CheckPoint reads the number) at `position`,
    /// registered with the race controller.
    CheckPoint* AddCheckPoint(const std::string& name, const Vector3& position = Vector3::zero) {
        engine::Collider* box = Trigger(name, 12, "CheckPoint");
        // Moves the box from its parking place under the track to where the test wants the
        // checkpoint. With the default argument, several checkpoints share the origin, which is
        // enough for tests that look at numbers and not at distances.
        box->GetTransform()->SetPosition(position);
        auto* checkPoint = box->GetGameObject()->AddComponent<CheckPoint>();
        controller->AddCheckPoint(checkPoint);
        return checkPoint;
    }

    /// Links `chain` front to back, each pointing along the track to its successor.
    static void Link(const std::vector<CheckPoint*>& chain) {
        // Writing the bound as i + 1 keeps an empty chain from wrapping the unsigned size. The
        // first element's prevCheckpoint and the last element's nextCheckPoint and trackDirection
        // are not touched, so linking the same checkpoints again in another order keeps those
        // values from the earlier call.
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
            chain[i]->nextCheckPoint = chain[i + 1];
            chain[i + 1]->prevCheckpoint = chain[i];
            chain[i]->trackDirection =
                (chain[i + 1]->GetTransform()->Position() - chain[i]->GetTransform()->Position()).Normalized();
        }
    }

    void Enter(const engine::Component* trigger) { car->OnTriggerEnter(trigger->GetComponent<engine::Collider>()); }

    /// A bumper holder of the car below it, with its mesh and hinges, its pose moved off its
    /// rest.
    carBumper* AddBumper(const char* name) {
        engine::GameObject* holder = engine::GameObject::Create(name);
        holder->GetTransform()->SetParent(car->GetTransform());
        // Set after parenting, so both values are relative to the car. They differ from zero and
        // identity on purpose: a bumper returned to its rest pose can then be told from one that
        // was never touched.
        holder->GetTransform()->SetLocalPosition({0.3f, -0.2f, 0.1f});
        holder->GetTransform()->SetLocalRotation(Quaternion::Euler(10.0f, 5.0f, 0.0f));
        auto* bumper = holder->AddComponent<carBumper>();
        bumper->m_car = car;
        const auto part = [holder](const char* partName) {
            engine::GameObject* made = engine::GameObject::Create(partName);
            // With false the part keeps its local pose under the holder, so it sits at the
            // holder's origin although the holder itself is shifted and turned.
            made->GetTransform()->SetParent(holder->GetTransform(), false);
            return made;
        };
        bumper->SetBumperMesh(part("bumper_mesh"));
        bumper->SetLeftNode(part("bumper_L")->GetTransform());
        bumper->SetRightNode(part("bumper_R")->GetTransform());
        return bumper;
    }
    /// The hit strength a bumper has taken at both ends.
    static float Hits(const carBumper* bumper) { return bumper->m_leftDamage + bumper->m_rightDamage; }

    /// Lets the next collision count for damage.
    void OpenDamageWindow() { car->damageTimer = engine::Time::GameTime() - 2.5f; }

    // Counts warnings whose text contains `part`. Together with a count of all warnings this shows
    // both that the expected one was written once and that nothing else was.
    std::size_t WarningsContaining(std::string_view part) const {
        std::size_t count = 0;
        for (const engine::LogMessage& message : log.Messages())
            if (message.level == engine::LogLevel::Warning && message.text.find(part) != std::string::npos) ++count;
        return count;
    }

    GameController* race = nullptr;
    ContactCountingCar* car = nullptr;
    CarSoundController* sounds = nullptr;
};

// ---- Phases of the collision handling ----

TEST_F(CarContacts, ReactionsRunOnlyInTheirRacePhases) {
    // `begins` stands for OnCollisionEnter and `lasts` for OnCollisionStay. They differ after the
    // finish: in GameFinished and GameEnding a new contact is no longer handed on, while a lasting
    // one still is.
    struct PhaseCase {
        GameState phase;
        bool begins, lasts;
    };
    const PhaseCase cases[] = {
        {GameState::GameInactive, false, false},  {GameState::GameIntro, false, false},
        {GameState::GameCountDown, false, false}, {GameState::GameRunning, true, true},
        {GameState::GamePaused, false, false},    {GameState::GameReplay, true, true},
        {GameState::GameFinished, false, true},   {GameState::GameEnding, false, true},
    };
    const engine::Collision wall = HitWith(25);
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        race->gameCurrentState = c.phase;
        car->enters = car->stays = 0;
        // The sound count keeps growing over the cases, so each case compares against its own
        // starting value instead of clearing the controller.
        const int scrapes = sounds->StaySoundCount();
        car->OnCollisionEnter(wall);
        car->OnCollisionStay(wall);
        EXPECT_EQ(car->enters, c.begins ? 1 : 0);
        EXPECT_EQ(car->stays, c.lasts ? 1 : 0);
        // A wall that keeps touching scrapes whenever the reactions run.
        EXPECT_EQ(sounds->StaySoundCount() - scrapes, c.lasts ? 1 : 0);
    }
    EXPECT_EQ(sounds->LastStaySound(), eCarDamageSound::ScrapeBarrier);

    // In a phase where reactions run, layers 20 and 28 add no scrape, so the count must stay where
    // the loop left it. This separates the choice by layer from the choice by phase.
    race->gameCurrentState = GameState::GameRunning;
    const int scrapes = sounds->StaySoundCount();
    car->OnCollisionStay(HitWith(20));
    car->OnCollisionStay(HitWith(28));
    EXPECT_EQ(sounds->StaySoundCount(), scrapes);
}

TEST_F(CarContacts, ABeginningContactWithTheGroundOrAVanishedObjectIsNotHandedOn) {
    race->gameCurrentState = GameState::GameRunning;
    car->OnCollisionEnter(HitWith(10));
    engine::Collision gone = HitWith(25);
    // The collision record outlives the object it names, as when an obstacle is destroyed before
    // its contact is handled. The car must drop such a contact without handing it on, even though
    // the phase is right.
    engine::Object::DestroyImmediate(gone.gameObject.Get());
    car->OnCollisionEnter(gone);
    EXPECT_EQ(car->enters, 0);

    car->OnCollisionEnter(HitWith(28));
    EXPECT_EQ(car->enters, 1);
}

// ---- Lap and direction counts ----

TEST_F(CarContacts, LapTriggersCountForwardsInTheirOrderAndBackwardsOutOfIt) {
    // One trigger entry and the state expected right after it. The count goes up by one for the
    // trigger that follows the last one, down by one for any other, and stays for a repeat. With 1
    // then 3, the count goes from 1 back to 0 and the direction turns to backwards.
    struct Step {
        int trigger; // 1..3
        int count;
        bool forward;
        bool complete;
    };
    struct LapCase {
        const char* name;
        std::vector<Step> steps;
    };
    // A lap is complete at the last trigger with a count equal to the number of lap points, here
    // 3. Crossing trigger 1 again after 3 continues forwards to 4, and the lap no longer reads as
    // complete. Trigger 3 as the very first gives -1, since trigger 1 was expected.
    const LapCase cases[] = {
        {"1, 2, 3 of three", {{1, 1, true, false}, {2, 2, true, false}, {3, 3, true, true}}},
        {"1, 3", {{1, 1, true, false}, {3, 0, false, false}}},
        {"the same trigger twice", {{1, 1, true, false}, {1, 1, true, false}, {2, 2, true, false}}},
        {"3 first", {{3, -1, false, false}}},
        {"the wrap", {{1, 1, true, false}, {2, 2, true, false}, {3, 3, true, true}, {1, 4, true, false}}},
    };
    std::vector<engine::Collider*> laps;
    for (const char* name : {"lap_0001_mesh", "lap_0002_mesh", "lap_0003_mesh"}) {
        laps.push_back(Trigger(name, 21));
        controller->AddLapPoint(laps.back()->GetGameObject());
    }
    for (const LapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Index -1 means that no lap trigger has been passed, so trigger 1 with index 0 is the
        // expected next one. All three fields are reset because the cases share the car.
        car->lastCheckIdx = -1;
        car->lapCheckCount = 0;
        car->isGoingLapCheckForward = true;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.trigger);
            // Triggers are numbered from 1 and the list from 0, hence the step down by one. The
            // car's lastCheckIdx uses the same zero-based form.
            car->OnTriggerEnter(laps[static_cast<std::size_t>(step.trigger - 1)]);
            EXPECT_EQ(car->lapCheckCount, step.count);
            EXPECT_EQ(car->isGoingLapCheckForward, step.forward);
            EXPECT_EQ(car->IsLapComplete(laps.back()->GetGameObject()), step.complete);
            EXPECT_EQ(car->lastCheckIdx, step.trigger - 1);
        }
    }
}

// Both branches of the fork reuse the numbers 5 and 6, so ten objects carry only eight different
// numbers. Counting by position in the controller's list would put 5b behind 6a and break the
// order; counting by the checkpoint's own number lets either branch continue from 4 and join at 7.
TEST_F(CarContacts, CheckpointsCountTheDirectionByTheirOwnNumbersAcrossAFork) {
    // 1 2 3 4, then the fork 5a 6a | 5b 6b, merging at 7, then 8: ten checkpoint objects.
    std::vector<CheckPoint*> main;
    for (int i = 1; i <= 4; ++i) main.push_back(AddCheckPoint("cp_000" + std::to_string(i), {0.0f, 0.0f, 10.0f * i}));
    CheckPoint* a5 = AddCheckPoint("cp_0005_a", {-5.0f, 0.0f, 50.0f});
    CheckPoint* a6 = AddCheckPoint("cp_0006_a", {-5.0f, 0.0f, 60.0f});
    CheckPoint* b5 = AddCheckPoint("cp_0005_b", {5.0f, 0.0f, 50.0f});
    CheckPoint* b6 = AddCheckPoint("cp_0006_b", {5.0f, 0.0f, 60.0f});
    CheckPoint* m7 = AddCheckPoint("cp_0007", {0.0f, 0.0f, 70.0f});
    CheckPoint* m8 = AddCheckPoint("cp_0008", {0.0f, 0.0f, 80.0f});
    Link({main[0], main[1], main[2], main[3], a5, a6, m7, m8});
    // Branch b is linked by hand because Link would overwrite main[3]'s successor and m7's
    // predecessor, which belong to branch a. Only b5 receives a direction here; b6 keeps the one
    // it was created with, and the test compares against whatever each checkpoint holds.
    b5->prevCheckpoint = main[3];
    b5->nextCheckPoint = b6;
    b6->prevCheckpoint = b5;
    b6->nextCheckPoint = m7;
    b5->trackDirection = Vector3::forward;

    struct Step {
        CheckPoint* checkPoint;
        int counter;
        bool forward;
    };
    struct DirectionCase {
        const char* name;
        std::vector<Step> steps;
    };
    // Entering 3 first is out of order, since index 0 expects checkpoint 2, so the count falls to
    // -1. Each following checkpoint then adds one: 4 gives 0, 5a gives 1, and so on up to 4 at
    // checkpoint 8. Driving from 7 back to 6b takes away one twice, ending at -2.
    const DirectionCase cases[] = {
        // LastDirectionIdx starts at 0: checkpoint 1 counts as passed already.
        {"1, 2 from the start", {{main[0], 0, true}, {main[1], 1, true}}},
        {"2 first", {{main[1], 1, true}}},
        {"1, 3", {{main[0], 0, true}, {main[2], -1, false}}},
        {"the same checkpoint twice", {{main[1], 1, true}, {main[1], 1, true}}},
        {"along branch a",
         {{main[2], -1, false}, {main[3], 0, true}, {a5, 1, true}, {a6, 2, true}, {m7, 3, true}, {m8, 4, true}}},
        {"along branch b", {{main[3], -1, false}, {b5, 0, true}, {b6, 1, true}, {m7, 2, true}}},
        {"back from 7 to 6b", {{m7, -1, false}, {b6, -2, false}}},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        car->LastDirectionIdx = 0;
        car->DirectionCounter = 0;
        car->isGoingDirectionForward = true;
        car->targetCheckpoint = nullptr;
        car->maxTargetCheckpointIndex = 0;
        int best = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.checkPoint->GetName());
            Enter(step.checkPoint);
            // The best index is a running maximum that never drops within a case. After 7 and then
            // 6b it stays at 7, although the target has already moved back to 6b.
            // IsCheatingInReverse depends on that gap.
            best = std::max(best, step.checkPoint->number);
            EXPECT_EQ(car->DirectionCounter, step.counter);
            EXPECT_EQ(car->isGoingDirectionForward, step.forward);
            EXPECT_EQ(car->LastDirectionIdx, step.checkPoint->number - 1);
            EXPECT_EQ(car->targetCheckpoint.Get(), step.checkPoint);
            EXPECT_EQ(car->targetTrackDirection, step.checkPoint->trackDirection);
            EXPECT_EQ(car->maxTargetCheckpointIndex, best);
        }
    }
}

// Checkpoints 1 to 4 give a count of 0, 1, 2 and 3, as the first is taken as already passed.
// Entering 1 again must then count as the next step and give 4, and not as a jump back from index
// 3 to index 0.
TEST_F(CarContacts, AfterTheLastCheckpointOfAPlainTrackTheFirstIsTheNextOne) {
    std::vector<CheckPoint*> chain;
    for (int i = 1; i <= 4; ++i) chain.push_back(AddCheckPoint("cp_000" + std::to_string(i)));
    for (CheckPoint* checkPoint : chain) Enter(checkPoint);
    Enter(chain.front());
    EXPECT_EQ(car->DirectionCounter, 4);
    EXPECT_TRUE(car->isGoingDirectionForward);
}

TEST_F(CarContacts, NamesWithoutANumberAreWarnedAboutOnceAndLeftOutOfTheirCount) {
    struct NameCase {
        const char* name;
        int layer;
        bool withCheckPoint;
        const char* warning; // the operation that warns about it
    };
    // In these lap names the quoted text starts after the first underscore and is as long as the
    // part after the last one. "lap_-1_x" ends in a single character, so only "-" is quoted, and
    // "lap_" gives an empty text. Signs and blanks are refused too, and eleven nines do not fit a
    // 32-bit int; such a name must lead to a warning and not to an exception.
    const NameCase cases[] = {
        {"lap_00x4_mesh", 21, false, "carBase.MarkLapCheckPoint: the lap trigger name \"lap_00x4_mesh\" has \"00x4\""},
        {"lap4", 21, false, "carBase.MarkLapCheckPoint: the lap trigger name \"lap4\" has no \"_\""},
        {"lap_", 21, false, "carBase.MarkLapCheckPoint: the lap trigger name \"lap_\" has \"\""},
        {"lap_-1_x", 21, false, "\"lap_-1_x\" has \"-\""},
        {"lap_ 2_xx", 21, false, "\"lap_ 2_xx\" has \" 2\""},
        {"lap_99999999999_aaaaaaaaaaa", 21, false, "has \"99999999999\""},
        // A checkpoint trigger counts only with a CheckPoint; one whose name gave it no number
        // warned when it read its name and is left out silently here.
        {"cp_0002", 12, false, "carBase.OnTriggerEnter: the checkpoint trigger \"cp_0002\" (layer 12) has no CheckPoint"},
        {"cp_00b2", 12, true, "CheckPoint.Awake: the name \"cp_00b2\" has no four-digit number"},
    };
    engine::Collider* first = Trigger("lap_0001_mesh", 21);
    engine::Collider* second = Trigger("lap_0002_mesh", 21);
    CheckPoint* start = AddCheckPoint("cp_0001");
    AddCheckPoint("cp_0003");
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the trigger is built, because a checkpoint with a bad name warns while
        // its component is being added. Clearing later would lose the one warning that this case
        // expects.
        log.Clear();
        engine::Collider* bad = Trigger(c.name, c.layer);
        if (c.withCheckPoint) bad->GetGameObject()->AddComponent<CheckPoint>();
        car->lastCheckIdx = -1;
        car->lapCheckCount = 0;
        car->isGoingLapCheckForward = true;
        car->LastDirectionIdx = 0;
        car->DirectionCounter = 0;
        car->isGoingDirectionForward = true;
        car->targetCheckpoint = nullptr;

        // The bad trigger between two good ones: the good ones count as if it were not there.
        EXPECT_NO_THROW({
            if (c.layer == 21) {
                car->OnTriggerEnter(first);
                // Entered twice so that a warning repeated on each pass would show up as a count
                // of 2 below.
                car->OnTriggerEnter(bad);
                car->OnTriggerEnter(bad);
                car->OnTriggerEnter(second);
            } else {
                Enter(start);
                car->OnTriggerEnter(bad);
                car->OnTriggerEnter(bad);
            }
        });
        if (c.layer == 21) {
            // Triggers 1 and 2 give 2 only if the bad name between them changed neither the count
            // nor the last index.
            EXPECT_EQ(car->lapCheckCount, 2);
            EXPECT_TRUE(car->isGoingLapCheckForward);
        } else {
            EXPECT_EQ(car->DirectionCounter, 0);
            EXPECT_EQ(car->LastDirectionIdx, 0);
            // A checkpoint component without a usable number still becomes the target, although it
            // is left out of the direction count. A trigger with no component at all leaves the
            // previous target in place.
            EXPECT_EQ(car->targetCheckpoint.Get(), c.withCheckPoint ? bad->GetComponent<CheckPoint>() : start);
        }
        EXPECT_EQ(WarningsContaining(c.warning), 1u);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    }
    // A second car on the same race is not warned again.
    log.Clear();
    auto* ghost = engine::GameObject::Create("Car_Ghost")->AddComponent<ContactCountingCar>();
    // The name was already reported through the first car, so the memory of warned names cannot
    // belong to a single car. The trigger is still ignored, which is why the last index stays at
    // -1.
    ghost->OnTriggerEnter(engine::GameObject::Find("lap_00x4_mesh")->GetComponent<engine::Collider>());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(ghost->lastCheckIdx, -1);
}

TEST_F(CarContacts, ACheckpointWithoutItsComponentIsCountedByItsName) {
    // A direct caller may hand on a plain object: the name rule numbers it.
    for (const char* name : {"cp_0001", "cp_0002", "cp_0003"}) AddCheckPoint(name);
    engine::GameObject* plain = engine::GameObject::Create("marker_0002_mesh");
    // The number 2 read from the name becomes index 1. That follows the starting index 0, so the
    // count rises to 1 just as it would for a real checkpoint 2.
    car->UpdateDirectionForward(plain);
    EXPECT_EQ(car->DirectionCounter, 1);
    EXPECT_EQ(car->LastDirectionIdx, 1);
}

// ---- Surfaces ----

TEST_F(CarContacts, DitchesAndTerrainSurfacesSetTheSurfaceByNameAndTagUntilTheCarLeaves) {
    using T = carBase::eTrackType;
    struct SurfaceCase {
        const char* name;
        int layer;
        const char* tag;
        bool offtrack;
        T surface;
    };
    // On layer 18 the name decides and the tag does not: "ditch" tagged snow is still dirt, and
    // the name is compared with its case, so "ditch_Road" is dirt as well. On layer 31 the tag
    // decides, except that dirt turns into snow when the name contains it. "terrain_snow" tagged
    // road therefore stays road.
    const SurfaceCase cases[] = {
        {"ditch_snow", 18, "", true, T::track_snow},
        {"ditch_snowdark", 18, "", true, T::track_snow},
        {"ditch_road", 18, "road", true, T::track_road},
        {"ditch_Road", 18, "", true, T::track_dirt},
        {"ditch", 18, "snow", true, T::track_dirt},
        {"terrain", 31, "snow", false, T::track_snow},
        {"terrain_snowdark", 31, "dirt", false, T::track_snow},
        {"terrain_snow", 31, "road", false, T::track_road},
        {"terrain", 31, "dirt", false, T::track_dirt},
        // Another tag leaves the surface the car was on.
        {"terrain", 31, "collision", false, T::track_qty},
    };
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.tag);
        car->isOfftrack = false;
        // track_qty serves as a marker that no case expects to be set by a trigger. If it is still
        // there after the entry, the trigger left the surface alone, as the tag "collision" must.
        car->forcedTrackType = T::track_qty;
        engine::Collider* trigger = Trigger(c.name, c.layer, c.tag);
        car->OnTriggerEnter(trigger);
        EXPECT_EQ(car->isOfftrack, c.offtrack);
        EXPECT_EQ(car->TrackType(), c.surface);

        car->OnTriggerExit(trigger);
        EXPECT_FALSE(car->isOfftrack);
        EXPECT_EQ(car->TrackType(), T::track_none);
    }

    // Leaving anything else keeps both.
    car->OnTriggerEnter(Trigger("ditch_snowdark", 18));
    car->OnTriggerExit(Trigger("bonus", 13));
    car->OnTriggerExit(Trigger("cp_0001", 12));
    EXPECT_TRUE(car->isOfftrack);
    EXPECT_EQ(car->TrackType(), T::track_snow);
}

TEST_F(CarContacts, TutorialNodesReachTheTutorialOnlyWhileItRuns) {
    engine::Collider* node = Trigger("task_node", 25, "tutorial");
    engine::Collider* wall = Trigger("wall", 25, "collision");
    // With no TutorialController in the scene the call has to return quietly; there is nothing to
    // check beyond that.
    car->OnTriggerEnter(node); // no tutorial yet

    auto* tutorial = engine::GameObject::Create("TutorialController")->AddComponent<TutorialController>();
    car->OnTriggerEnter(node); // a career race
    EXPECT_EQ(tutorial->LastTutorialCollider(), nullptr);

    // The play mode is the only thing that changes between the two passes of the same node. The
    // wall shares the node's layer 25 but has another tag, so the layer alone does not make
    // something a tutorial node.
    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    car->OnTriggerEnter(wall);
    EXPECT_EQ(tutorial->LastTutorialCollider(), nullptr);
    car->OnTriggerEnter(node);
    EXPECT_EQ(tutorial->LastTutorialCollider(), node);
}

// ---- Damage, bumpers and sparks ----

TEST_F(CarContacts, DamageAndItsSoundGoByTheLayerAndTheMassOfWhatWasHit) {
    struct DamageCase {
        const char* name;
        int layer;
        std::optional<float> mass;
        float damage;
        std::optional<eCarDamageSound> sound;
    };
    // Masses are rounded to a whole number with halves going to the even one before they are
    // compared. 1999.5 becomes 2000 and hurts the car, 1998.5 becomes 1998 and does not. On layer
    // 20, 5.4 becomes 5 and counts as a hay bale with half the damage of a wall, while 4.5 becomes
    // 4 and only sounds like a cone.
    const DamageCase cases[] = {
        {"the ghost's car", 28, 2000.0f, 0.05f, eCarDamageSound::Car},
        {"a car of 1999.5, rounded to even 2000", 11, 1999.5f, 0.05f, eCarDamageSound::Car},
        {"a lighter car", 28, 1998.5f, 0.0f, std::nullopt},
        {"a car layer without a body", 11, std::nullopt, 0.0f, std::nullopt},
        {"a hay bale", 20, 5.0f, 0.025f, eCarDamageSound::HayStack},
        {"a hay bale of 5.4", 20, 5.4f, 0.025f, eCarDamageSound::HayStack},
        {"a prop of 4.5, rounded to even 4", 20, 4.5f, 0.0f, eCarDamageSound::Cone},
        {"a cone", 20, 1.0f, 0.0f, eCarDamageSound::Cone},
        {"a medium prop", 20, 100.0f, 0.0f, eCarDamageSound::Cone},
        {"a wall", 25, std::nullopt, 0.05f, eCarDamageSound::Barrier},
        {"a bonus zone", 13, std::nullopt, 0.0f, std::nullopt},
    };
    race->gameCurrentState = GameState::GameRunning;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        car->damage = 0.0f;
        car->damages = 0;
        OpenDamageWindow();
        const int played = sounds->DamageSoundCount();
        // Speed 10 is above the strength limit of 7.5, so the layer and the mass alone decide the
        // outcome of a case.
        car->OnCollisionEnter(HitWith(c.layer, 10.0f, Vector3::zero, c.mass));
        EXPECT_FLOAT_EQ(car->Damage(), c.damage);
        // OnDamage is called and the timer restarted for each hit that passes the window and
        // strength tests, even when the layer adds no damage and plays no sound, as with the bonus
        // zone.
        EXPECT_EQ(car->damages, 1);
        EXPECT_EQ(sounds->DamageSoundCount() - played, c.sound ? 1 : 0);
        if (c.sound) {
            EXPECT_EQ(sounds->LastDamageSound(), *c.sound);
        }
        EXPECT_EQ(car->damageTimer, engine::Time::GameTime());
    }
}

// A step lasts 0.02 s of game time, so 100 steps are exactly the two-second window and still too
// early; the limit itself does not count as past. One more step opens it. This also shows that a
// refused hit does not restart the timer, as otherwise the hit after that single step would be
// refused as well.
TEST_F(CarContacts, OneCollisionCountsPerRealSecondAndTwentyWallsMakeFullDamage) {
    race->gameCurrentState = GameState::GameRunning;
    Steps(300); // 6 s of game clock, past the window of a new car
    car->OnCollisionEnter(HitWith(25, 10.0f));
    car->OnCollisionEnter(HitWith(25, 10.0f));
    EXPECT_FLOAT_EQ(car->Damage(), 0.05f);
    EXPECT_EQ(sounds->DamageSoundCount(), 1);

    // Two game seconds (one real second at time scale 2) later it is still closed.
    Steps(100);
    car->OnCollisionEnter(HitWith(25, 10.0f));
    EXPECT_EQ(sounds->DamageSoundCount(), 1);
    Steps(1);
    car->OnCollisionEnter(HitWith(25, 10.0f));
    EXPECT_EQ(sounds->DamageSoundCount(), 2);

    // Two hits have counted so far, so i runs from 2 to 19 and adds 18 more, each 101 steps after
    // the last. Twenty times 0.05 is 1; the sum is compared with a tolerance because 0.05 has no
    // exact float form and the error adds up.
    for (int i = 2; i < 20; ++i) {
        Steps(101);
        car->OnCollisionEnter(HitWith(25, 10.0f));
    }
    EXPECT_NEAR(car->Damage(), 1.0f, 0.00001f);
    EXPECT_EQ(sounds->DamageSoundCount(), 20);
}

TEST_F(CarContacts, SoftHitsAndHitsWithoutAContactLeaveBumpersAndDamageAloneExceptForTheReplaySound) {
    carBumper* front = AddBumper(carBumper::FRONTBUMPERNAME);
    carBumper* rear = AddBumper(carBumper::REARBUMPERNAME);
    car->frontBumper = front;
    car->rearBumper = rear;
    struct HitCase {
        const char* name;
        GameState phase;
        float speed;
        std::optional<Vector3> point;
        float frontHits, rearHits;
        float damage;
        int sounds;
    };
    // Contact points at z = 1 hit the front bumper and those at z = -1 the rear, by the full
    // impact speed. The limit is strict, so exactly 7.5 does nothing. In the replay a hit of any
    // strength plays its sound but adds neither damage nor bumper hits, and without a contact
    // point even the sound is left out.
    const HitCase cases[] = {
        {"a hard hit ahead", GameState::GameRunning, 10.0f, Vector3(0.0f, 0.0f, 1.0f), 10, 0, 0.05f, 1},
        {"a hard hit behind", GameState::GameRunning, 10.0f, Vector3(0.5f, 0.0f, -1.0f), 0, 10, 0.05f, 1},
        {"a hit at exactly 7.5", GameState::GameRunning, 7.5f, Vector3(0.0f, 0.0f, 1.0f), 0, 0, 0.0f, 0},
        {"no contact point", GameState::GameRunning, 20.0f, std::nullopt, 0, 0, 0.0f, 0},
        {"a soft hit in the replay", GameState::GameReplay, 1.0f, Vector3(0.0f, 0.0f, 1.0f), 0, 0, 0.0f, 1},
        {"a hard hit in the replay", GameState::GameReplay, 20.0f, Vector3(0.0f, 0.0f, 1.0f), 0, 0, 0.0f, 1},
        {"no contact point in the replay", GameState::GameReplay, 20.0f, std::nullopt, 0, 0, 0.0f, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        race->gameCurrentState = c.phase;
        car->damage = 0.0f;
        OpenDamageWindow();
        // Read after the window was opened, so that a changed timer afterwards can only come from
        // this collision.
        const float window = car->damageTimer;
        const float frontBefore = Hits(front);
        const float rearBefore = Hits(rear);
        const int played = sounds->DamageSoundCount();
        car->OnCollisionEnter(HitWith(25, c.speed, c.point));
        EXPECT_FLOAT_EQ(Hits(front) - frontBefore, c.frontHits);
        EXPECT_FLOAT_EQ(Hits(rear) - rearBefore, c.rearHits);
        EXPECT_FLOAT_EQ(car->Damage(), c.damage);
        EXPECT_EQ(sounds->DamageSoundCount() - played, c.sounds);
        // Only a hit that got past the strength test uses up the window.
        EXPECT_EQ(car->damageTimer != window, c.sounds == 1);
    }
}

TEST_F(CarContacts, SparksFlyFromCarsAndWallsAtSpeedWhereTheDeviceShowsThem) {
    struct SparkCase {
        const char* name;
        int layer;
        float speed;
        bool locked;
        eDeviceClassQvn device;
        bool sparks;
    };
    // Keeps the starting device class, because the loop overwrites the global value and the other
    // cases need it back.
    const eDeviceClassQvn desktop = CONST::DEVICE_CLASS;
    const SparkCase cases[] = {
        {"a wall", 25, 6.0f, false, desktop, true},
        {"the player's car", 11, 6.0f, false, desktop, true},
        {"the ghost's car", 28, 6.0f, false, desktop, true},
        {"a cone", 20, 6.0f, false, desktop, false},
        {"a wall at 5 m/s", 25, 5.0f, false, desktop, false},
        {"effects locked", 25, 6.0f, true, desktop, false},
        {"a device without sparks", 25, 6.0f, false, eDeviceClassQvn::SlowDevice, false},
    };
    race->gameCurrentState = GameState::GameRunning;
    float x = 0.0f;
    for (const SparkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the clock on, so the time stamp of a new spark differs from the previous one.
        // Without it two cases would share the same time and the comparison with `before` could
        // not see the second spark.
        Steps(1);
        CONST::DEVICE_CLASS = c.device;
        car->isParticleLock = c.locked;
        // Sparks depend on the car's own speed and not on the impact speed, which stays at 1 for
        // all cases, below the damage limit. A car at 6 m/s gives sparks and one at 5 m/s does
        // not.
        car->SetMySpeed(c.speed);
        const float before = car->lastCollisionTime;
        // x grows with each case, so a stored point equal to this one must come from this hit and
        // not from an earlier case.
        const Vector3 point(x += 1.0f, 0.5f, 2.0f);
        car->OnCollisionEnter(HitWith(c.layer, 1.0f, point));
        EXPECT_EQ(car->lastCollisionTime != before, c.sparks);
        if (c.sparks) {
            EXPECT_EQ(car->lastCollisionTime, engine::Time::GameTime());
            EXPECT_EQ(car->m_lastSparkCollision.point, point);
        }
    }
}

TEST_F(CarContacts, TheBumpersReturnToTheirPoseOnTheTenthCallAfterAReset) {
    carBumper* front = AddBumper(carBumper::FRONTBUMPERNAME);
    carBumper* rear = AddBumper(carBumper::REARBUMPERNAME);
    car->frontBumper = front;
    car->rearBumper = rear;
    const Vector3 moved = front->GetTransform()->LocalPosition();

    // The value is a countdown of calls to UpdateBumpers. Nine calls take it from 10 to 1 without
    // touching the pose; the call that takes it from 1 to 0 puts both bumpers back. At 0 further
    // calls do nothing, so a bumper bent later keeps its pose.
    car->doPostponedReset = 10;
    for (int call = 1; call <= 9; ++call) car->UpdateBumpers();
    EXPECT_EQ(car->doPostponedReset, 1);
    EXPECT_EQ(front->GetTransform()->LocalPosition(), moved);

    car->UpdateBumpers();
    EXPECT_EQ(car->doPostponedReset, 0);
    for (const carBumper* bumper : {front, rear}) {
        EXPECT_EQ(bumper->GetTransform()->LocalPosition(), Vector3::zero);
        EXPECT_EQ(bumper->GetTransform()->LocalRotation(), Quaternion::identity);
    }

    // Further calls leave a bumper that moved since alone.
    front->GetTransform()->SetLocalPosition(moved);
    car->UpdateBumpers();
    EXPECT_EQ(car->doPostponedReset, 0);
    EXPECT_EQ(front->GetTransform()->LocalPosition(), moved);

    // Without dynamic bumpers the count stands still.
    CONST::DEVICE_CLASS = eDeviceClassQvn::SlowDevice;
    // One call away from the reset, so a single call would restore the pose if the device class
    // were not considered.
    car->doPostponedReset = 1;
    car->UpdateBumpers();
    EXPECT_EQ(car->doPostponedReset, 1);
    EXPECT_EQ(front->GetTransform()->LocalPosition(), moved);
}

// ---- Progress ----

TEST_F(CarContacts, TheTrackPercentRoundsHalvesToEven) {
    std::vector<CheckPoint*> chain;
    for (int i = 1; i <= 8; ++i) chain.push_back(AddCheckPoint("cp_000" + std::to_string(i)));
    struct PercentCase {
        ePlayMode mode;
        float offset;
        int target; // 1..8
        int percent;
    };
    // Eight checkpoints make the odd targets land on halves: 1/8 is 12.5 and gives 12, 3/8 is 37.5
    // and gives 38. In the tutorial the offset is taken from both target and last number: (6 - 4)
    // / (8 - 4) is 50. Target 2 is just as far on the other side of offset 4 and also gives 50, so
    // the sign is dropped.
    const PercentCase cases[] = {
        {ePlayMode::playmode_career, 0.0f, 1, 12},   {ePlayMode::playmode_career, 0.0f, 3, 38},
        {ePlayMode::playmode_career, 0.0f, 5, 62},   {ePlayMode::playmode_career, 0.0f, 7, 88},
        {ePlayMode::playmode_career, 0.0f, 8, 100},  {ePlayMode::playmode_tutorial, 4.0f, 6, 50},
        {ePlayMode::playmode_tutorial, 4.0f, 2, 50}, {ePlayMode::playmode_tutorial, 1.0f, 1, 0},
        // In the tutorial the offset stands for the start, not in other races.
        {ePlayMode::playmode_career, 4.0f, 2, 25},
    };
    for (const PercentCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.target) + " of 8, offset " + std::to_string(c.offset));
        GameManager::Instance().SetPlayMode(c.mode);
        car->m_progressOffset = c.offset;
        car->targetCheckpoint = chain[static_cast<std::size_t>(c.target - 1)];
        EXPECT_EQ(car->GetCurrentTrackPercent(), c.percent);
    }
}

// Progress divides the target's number by that of the last registered checkpoint. The cases walk
// through the divisors that cannot be used: none registered, number 0, number -1, and in the
// tutorial a last number equal to the offset. Each must give 0 instead of a division by zero or a
// negative share.
TEST_F(CarContacts, ProgressIsZeroWithoutATargetOrAUsableLastCheckpoint) {
    CheckPoint* loose = engine::GameObject::Create("cp_0003")->AddComponent<CheckPoint>();
    car->targetCheckpoint = loose;
    EXPECT_EQ(car->GetTrackProgress(), 0.0f); // the race has no checkpoints

    AddCheckPoint("cp_0000");
    EXPECT_EQ(car->GetTrackProgress(), 0.0f);
    // Emptied so that the checkpoint added next is the last one and its number alone is the
    // divisor.
    controller->checkPoints.clear();
    AddCheckPoint("cp_00x1"); // no number: -1
    EXPECT_EQ(car->GetTrackProgress(), 0.0f);

    controller->checkPoints.clear();
    AddCheckPoint("cp_0002");
    // The target 3 over the last number 2 gives 1.5. The raw progress is not limited, whereas the
    // percent stops at 100.
    EXPECT_FLOAT_EQ(car->GetTrackProgress(), 1.5f);
    EXPECT_EQ(car->GetCurrentTrackPercent(), 100);

    GameManager::Instance().SetPlayMode(ePlayMode::playmode_tutorial);
    car->m_progressOffset = 2.0f;
    EXPECT_EQ(car->GetTrackProgress(), 0.0f);

    car->targetCheckpoint = nullptr;
    car->m_progressOffset = 0.0f;
    EXPECT_EQ(car->GetTrackProgress(), 0.0f);
}

// The target has number 3, so a best of 5 lies two ahead and counts as driving backwards, while 4
// is only one ahead and does not. In modes and on tracks that do not score it, even a gap of 6 is
// ignored, and without a target there is nothing to compare.
TEST_F(CarContacts, DrivingBackwardsCountsTwoCheckpointsBehindTheBestInRacesThatScoreIt) {
    CheckPoint* target = AddCheckPoint("cp_0003");
    struct ReverseCase {
        const char* name;
        eTrack track;
        ePlayMode mode;
        int best;
        bool hasTarget;
        bool cheating;
    };
    const ReverseCase cases[] = {
        {"two behind in a career race", eTrack::japan1, ePlayMode::playmode_career, 5, true, true},
        {"one behind", eTrack::japan1, ePlayMode::playmode_career, 4, true, false},
        {"two behind in a tournament", eTrack::japan1, ePlayMode::playmode_tournament, 5, true, true},
        {"two behind online", eTrack::japan1, ePlayMode::playmode_multiplayer, 5, true, true},
        {"in practice", eTrack::japan1, ePlayMode::playmode_practice, 9, true, false},
        {"in the tutorial", eTrack::japan1, ePlayMode::playmode_tutorial, 9, true, false},
        {"on the parking track", eTrack::parking, ePlayMode::playmode_career, 9, true, false},
        {"without a target", eTrack::japan1, ePlayMode::playmode_career, 9, false, false},
    };
    for (const ReverseCase& c : cases) {
        SCOPED_TRACE(c.name);
        CONST::TRACK_TYPE = c.track;
        GameManager::Instance().SetPlayMode(c.mode);
        car->maxTargetCheckpointIndex = c.best;
        car->targetCheckpoint = c.hasTarget ? target : nullptr;
        EXPECT_EQ(car->IsCheatingInReverse(), c.cheating);
    }
}

TEST_F(CarContacts, TheDistanceFromTheCentreLineIsPositiveToTheRightOfTheTrack) {
    CheckPoint* prev = AddCheckPoint("cp_0001", {0.0f, 0.0f, 0.0f});
    // Raised by 3 so that the line is not level. The expected values are still plain x distances,
    // which shows that height plays no part, neither the track's nor the car's.
    CheckPoint* target = AddCheckPoint("cp_0002", {0.0f, 3.0f, 10.0f});
    CheckPoint* next = AddCheckPoint("cp_0003", {0.0f, 0.0f, 20.0f});
    Link({prev, target, next});
    car->targetCheckpoint = target;
    struct DistanceCase {
        const char* name;
        Vector3 car;
        Vector3 offset;
        float distance;
    };
    // The offset is added to the car's position before measuring: -2 + 5 gives 3, on the other
    // side of the line. A car at z = 90, far past the last checkpoint at 20, is still measured
    // sideways from the extended line and not from its end point.
    const DistanceCase cases[] = {
        {"right of the line", {3.0f, 0.0f, 10.0f}, Vector3::zero, 3.0f},
        {"left of the line, high up", {-2.0f, 40.0f, 4.0f}, Vector3::zero, -2.0f},
        {"moved by the offset", {-2.0f, 0.0f, 10.0f}, {5.0f, 0.0f, 0.0f}, 3.0f},
        {"past the end of the line", {1.0f, 0.0f, 90.0f}, Vector3::zero, 1.0f},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        car->GetTransform()->SetPosition(c.car);
        EXPECT_FLOAT_EQ(car->GetDistanceFromRoadCenter(c.offset), c.distance);
    }

    // Heading the other way turns the sign.
    Link({next, target, prev});
    car->GetTransform()->SetPosition({3.0f, 0.0f, 10.0f});
    EXPECT_FLOAT_EQ(car->GetDistanceFromRoadCenter(Vector3::zero), -3.0f);

    // A target without neighbours, or at the end with one, still measures from its line.
    target->prevCheckpoint = nullptr;
    // With only a successor the line runs from the target to it, still towards negative z, so the
    // result stays at -3. Once that is gone too there is no line left and the distance is 0.
    target->nextCheckPoint = prev;
    EXPECT_FLOAT_EQ(car->GetDistanceFromRoadCenter(Vector3::zero), -3.0f);
    target->nextCheckPoint = nullptr;
    EXPECT_EQ(car->GetDistanceFromRoadCenter(Vector3::zero), 0.0f);
    car->targetCheckpoint = nullptr;
    EXPECT_EQ(car->GetDistanceFromRoadCenter(Vector3::zero), 0.0f);
}

// ---- Resets ----

TEST_F(CarContacts, TheCarIsPutBackWhenTooFarFromTheCentreLineOrFallingWithNoGroundBelow) {
    // The centre line runs along z through x = 0; the ground lies only under x = 0.
    MakeGround(0.0f, 5.0f);
    CheckPoint* prev = AddCheckPoint("cp_0001", {0.0f, 0.0f, -10.0f});
    CheckPoint* target = AddCheckPoint("cp_0002", {0.0f, 0.0f, 0.0f});
    CheckPoint* plain = AddCheckPoint("cp_0003", {0.0f, 0.0f, 10.0f});
    // Same number and place as `plain`; only the suffix in the name differs. Linking one or the
    // other behind the target switches IsAtSplitEdge without changing the centre line.
    CheckPoint* branch = AddCheckPoint("cp_0003_a", {0.0f, 0.0f, 10.0f});
    struct ResetCase {
        const char* name;
        bool atSplit;
        eTrack track;
        ePlayMode mode;
        Vector3 position;
        bool grounded;
        bool reset;
    };
    // Two separate reasons put the car back. The first is a sideways distance of 122.5 m or more,
    // relaxed to about 15 km at a split edge and not used on the parking track. The second is
    // having no wheel grounded and no ground within reach below: 900 m above the ground is fine,
    // 1002 m is not. The tutorial uses neither.
    const ResetCase cases[] = {
        {"122.4 m off", false, eTrack::japan1, ePlayMode::playmode_career, {122.4f, 0.5f, 0.0f}, true, false},
        {"122.5 m off", false, eTrack::japan1, ePlayMode::playmode_career, {122.5f, 0.5f, 0.0f}, true, true},
        {"122.4 m off, far above", false, eTrack::japan1, ePlayMode::playmode_career, {-122.4f, 900.0f, 0.0f}, true,
         false},
        {"122.5 m off at a split edge", true, eTrack::japan1, ePlayMode::playmode_career, {122.5f, 0.5f, 0.0f}, true,
         false},
        {"14.99 km off at a split edge", true, eTrack::japan1, ePlayMode::playmode_career, {14990.0f, 0.5f, 0.0f},
         true, false},
        {"15.01 km off at a split edge", true, eTrack::japan1, ePlayMode::playmode_career, {15010.0f, 0.5f, 0.0f},
         true, true},
        {"far off on the parking track", false, eTrack::parking, ePlayMode::playmode_career, {500.0f, 0.5f, 0.0f},
         true, false},
        {"falling on the parking track", false, eTrack::parking, ePlayMode::playmode_career, {500.0f, 0.5f, 0.0f},
         false, true},
        {"falling above the ground", false, eTrack::japan1, ePlayMode::playmode_career, {0.0f, 900.0f, 2.0f}, false,
         false},
        {"falling beside the ground", false, eTrack::japan1, ePlayMode::playmode_career, {20.0f, 0.5f, 0.0f}, false,
         true},
        {"falling with the ground 1 km below", false, eTrack::japan1, ePlayMode::playmode_career,
         {0.0f, 1002.0f, 0.0f}, false, true},
        {"far off and falling in the tutorial", false, eTrack::japan1, ePlayMode::playmode_tutorial,
         {500.0f, 0.5f, 0.0f}, false, false},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(c.name);
        Link({prev, target, c.atSplit ? branch : plain});
        // Stops the test if the link did not produce the split state, since the distance limits
        // below would then be checked for the wrong kind of checkpoint.
        ASSERT_EQ(target->IsAtSplitEdge(), c.atSplit);
        CONST::TRACK_TYPE = c.track;
        GameManager::Instance().SetPlayMode(c.mode);
        car->targetCheckpoint = target;
        car->isAnyWheelGrounded = c.grounded;
        car->GetTransform()->SetPosition(c.position);
        car->UpdateOutOfTrack();
        const Vector3 now = car->GetTransform()->Position();
        if (c.reset) {
            // On the centre line at its nearest point, dropped from 5 m above the road (found by
            // a cast from 10 km up, good to a centimetre).
            EXPECT_NEAR(now.x, 0.0f, 0.001f);
            EXPECT_NEAR(now.z, 0.0f, 0.001f);
            EXPECT_NEAR(now.y, 5.0f, 0.01f);
        } else {
            // Compared exactly, because a car that is not reset must not be moved at all.
            EXPECT_EQ(now, c.position);
        }
    }
}

// ---- Delivery by the engine ----

class CarOnTriggers : public drift::testing::PlayerCarTest {
protected:
    /// A trigger box of `size` at `position` on `layer`.
    static engine::GameObject* TriggerBox(const std::string& name, int layer, const Vector3& position,
                                          const Vector3& size) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform()->SetPosition(position);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        // As a trigger the box reports overlaps but does not push the car, which can therefore
        // stand inside several of them at once.
        box->SetIsTrigger(true);
        return object;
    }
};

TEST_F(CarOnTriggers, TheCarHearsEachTriggerItDrivesIntoOnceAndLeavesItAfterAReset) {
    MakeGround(0.0f, 5.0f);
    carController* car = MakeCar({0.0f, 0.6f, 0.0f});
    ASSERT_NE(car, nullptr);
    // Gives the car one step on its own before the triggers exist, so that their entries arrive at
    // a car that has already started.
    Steps(1);
    const Vector3 around(4.0f, 4.0f, 6.0f);
    engine::GameObject* checkPointObject = TriggerBox("cp_0001", 12, {0.0f, 0.5f, 0.0f}, around);
    auto* checkPoint = checkPointObject->AddComponent<CheckPoint>();
    controller->AddCheckPoint(checkPoint);
    engine::GameObject* lap = TriggerBox("lap_0001_mesh", 21, {0.0f, 0.5f, 0.0f}, around);
    controller->AddLapPoint(lap);
    // A second lap point 300 m away makes the course longer than one trigger, and it is out of the
    // car's reach, so the expected count stays at 1.
    controller->AddLapPoint(TriggerBox("lap_0002_mesh", 21, {0.0f, 0.5f, 300.0f}, around));
    TriggerBox("ditch_snowdark", 18, {0.0f, 0.5f, 0.0f}, around);
    // Passes the new positions to the physics world before the next step, so the overlaps are
    // found where the boxes were placed.
    engine::Physics::SyncTransforms();

    Steps(3);
    EXPECT_EQ(car->targetCheckpoint.Get(), checkPoint);
    EXPECT_EQ(car->lapCheckCount, 1);
    EXPECT_TRUE(car->isOfftrack);
    EXPECT_EQ(car->TrackType(), carBase::eTrackType::track_snow);
    // The body box and the car's own colliders touch the ditch together: one entry.
    EXPECT_EQ(car->offtrackCount, 1);

    // Back to a checkpoint away from the ditch: the exit arrives with the next step.
    CheckPoint* ahead = engine::GameObject::Create("cp_0002")->AddComponent<CheckPoint>();
    // The boxes reach only 3 m along z from the origin, so a reset to z = 30 takes the car clear
    // of all of them. This checkpoint has no collider and cannot cause an entry of its own.
    ahead->GetTransform()->SetPosition({0.0f, 0.0f, 30.0f});
    car->targetCheckpoint = ahead;
    car->ResetCarToTrack();
    // The reset moves the car but does not clear the ditch state itself. The flag falls when the
    // physics step reports the exit, so code that runs between the two still sees the car as off
    // the track.
    EXPECT_TRUE(car->isOfftrack);
    Steps(1);
    EXPECT_FALSE(car->isOfftrack);
    EXPECT_EQ(car->TrackType(), carBase::eTrackType::track_none);
    // The counter records entries and is not lowered by an exit. A value of 1 here means the reset
    // did not bring a second entry.
    EXPECT_EQ(car->offtrackCount, 1);
}

} // namespace carBase_Track_test
