/*
 * Checks which collisions the car base passes on to its overridable contact handlers. A stub car
 * counts the calls, while the test writes the race phase straight into the controller and calls
 * the collision callbacks itself, so no physics step is involved. The phase decides for beginning
 * and lasting contacts separately, and a beginning contact is also filtered by the object that was
 * hit.
 */
#include "vehicle/carBase.h"

#include "foundation/testing/GameTest.h"
#include "race/GameController.h"

#include "engine/physics/Collision.h"

#include <gtest/gtest.h>

namespace carBase_Track_test {

using GameState = GameController::GameState;

// A car that counts the contacts the base hands on.
class ContactCountingCar : public carBase {
    ENGINE_CLASS(ContactCountingCar, carBase)
public:
    eCarDriver GetDriver() const override { return eCarDriver::player; }
    // No car assembly: this object has no car parts.
    void Start() override {}
    void OnContactEnterImpl(const engine::Collision&) override { ++enters; }
    void OnContactStayImpl(const engine::Collision&) override { ++stays; }
    int enters = 0;
    int stays = 0;
};

class CarContacts : public drift::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        race = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        car = engine::GameObject::Create("Car_Player")->AddComponent<ContactCountingCar>();
    }
    static engine::Collision HitWith(int layer) {
        engine::GameObject* other = engine::GameObject::Create("obstacle");
        other->SetLayer(layer);
        engine::Collision collision;
        collision.gameObject = other;
        // One default contact point keeps the contact list from being empty.
        collision.contacts.emplace_back();
        return collision;
    }
    GameController* race = nullptr;
    ContactCountingCar* car = nullptr;
};

TEST_F(CarContacts, ReactionsRunOnlyInTheirRacePhases) {
    struct PhaseCase {
        GameState phase;
        // Whether a collision enter and a collision stay are handed on in this phase; after the
        // finish a lasting contact still is, a new one isn't.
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
        // Counters restart for each phase, so a row expects exactly 0 or 1.
        car->enters = car->stays = 0;
        car->OnCollisionEnter(wall);
        car->OnCollisionStay(wall);
        EXPECT_EQ(car->enters, c.begins ? 1 : 0);
        EXPECT_EQ(car->stays, c.lasts ? 1 : 0);
    }
}

TEST_F(CarContacts, ABeginningContactWithTheGroundOrAVanishedObjectIsNotHandedOn) {
    race->gameCurrentState = GameState::GameRunning;
    // Layer 10 is the ground here, so this contact is dropped even though the race is running.
    car->OnCollisionEnter(HitWith(10));
    engine::Collision gone = HitWith(25);
    // Destroying the object after the collision was built leaves the collision pointing at
    // something that no longer exists.
    engine::Object::DestroyImmediate(gone.gameObject.Get());
    car->OnCollisionEnter(gone);
    EXPECT_EQ(car->enters, 0);

    // An ordinary obstacle still gets through, which shows that the zero above came from the
    // filter and not from the phase.
    car->OnCollisionEnter(HitWith(28));
    EXPECT_EQ(car->enters, 1);
}

} // namespace carBase_Track_test
