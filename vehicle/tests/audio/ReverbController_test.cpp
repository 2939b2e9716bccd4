#include "vehicle/audio/ReverbController.h"

#include "vehicle/testing/PlayerCarTest.h"

#include "engine/audio/AudioReverbZone.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>

namespace ReverbController_test {

using drift::testing::PlayerCarTest;

class ReverbControllerTest : public PlayerCarTest {
protected:
    /// The player car from the committed templates, standing on the ground, set up.
    carController* StartedCar() {
        MakeGround();
        carController* car = MakeCar();
        if (car) car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        Steps(1);
        return car;
    }

    /// A trigger box around the car on `layer`, named `name`; its enter reaches the car with
    /// the next physics step.
    static void TriggerAround(const carBase& car, const std::string& name, int layer) {
        engine::GameObject* trigger = engine::GameObject::Create(name);
        trigger->SetLayer(layer);
        trigger->GetTransform()->SetPosition(car.GetTransform()->Position());
        auto* box = trigger->AddComponent<engine::BoxCollider>();
        box->SetSize({10.0f, 10.0f, 10.0f});
        box->SetIsTrigger(true);
        engine::Physics::SyncTransforms();
    }
};

TEST_F(ReverbControllerTest, TheTracksReverbTriggersSwitchTheZoneByLayerAndName) {
    carController* car = StartedCar();
    ASSERT_NE(car, nullptr);
    auto* reverb = car->GetComponent<ReverbController>();
    ASSERT_NE(reverb, nullptr) << "the desktop class has reverb";
    engine::AudioReverbZone* zone = reverb->ReverbZone();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->GetTransform()->GetParent(), car->GetTransform());
    EXPECT_FALSE(zone->IsEnabled()) << "off until a tunnel";

    struct TriggerCase {
        const char* name;
        int layer;
        bool zoneOn;
    };
    // Each row starts from the state the one before left.
    const TriggerCase cases[] = {
        {"rev_on", 12, false},  {"rev_on", 19, true},       {"reverb_sign", 19, true},
        {"rev_off", 25, true},  {"rev_off", 19, false},     {"rev_on", 19, true},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on layer " + std::to_string(c.layer));
        TriggerAround(*car, c.name, c.layer);
        Steps(1);
        EXPECT_EQ(zone->IsEnabled(), c.zoneOn);
    }

    // The race end before the replay reaches it through the car object.
    GameEvent ended(GameEvent::GAME_TIME_UP);
    car->GetGameObject()->SendMessage("OnGameEnd", engine::Value(static_cast<engine::Reflected*>(&ended)));
    EXPECT_FALSE(zone->IsEnabled());
    TriggerAround(*car, "rev_on", 19);
    Steps(1);
    ASSERT_TRUE(zone->IsEnabled());
    car->ResetEffects();
    EXPECT_FALSE(zone->IsEnabled()) << "the effects' reset switches it off too";
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Info, "carBase.ResetEffects: resetting the reverb of Car_Player"));
}

TEST_F(ReverbControllerTest, ATemplateWithoutAReverbZoneGivesOneErrorNamingTheCar) {
    // The cached template loses its zone before the car is built.
    auto* effect = engine::Resources::Load<engine::GameObject>(ReverbController::REVERB_TEMPLATE);
    ASSERT_NE(effect, nullptr);
    engine::Object::DestroyImmediate(effect->GetComponent<engine::AudioReverbZone>());
    log.Clear();
    carController* car = StartedCar();
    ASSERT_NE(car, nullptr);
    auto* reverb = car->GetComponent<ReverbController>();
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->ReverbZone(), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "ReverbController.Awake: car Car_Player has no reverb zone: the template "
                        "\"_SHARED/Prefabs/ReverbEffect\" holds none; the car drives without reverb."));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // Triggers and resets find nothing to switch.
    TriggerAround(*car, "rev_on", 19);
    Steps(1);
    car->ResetEffects();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

} // namespace ReverbController_test
