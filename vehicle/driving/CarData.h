#pragma once
// The vehicle data record: the bounds between which a car's ratings (0..1) are blended into
// the race constants, the lateral grip multipliers of the force model, and the wheel-collider
// templates of the car builder. One shared
// instance, authored as the data record "CarData" in the resources; the defaults below are
// those of a new record and stand where the record does not set a field. Main thread only.
//
// A minimum may exceed its maximum: the blended value then falls as the rating rises
// (ACCELERATION is a smoothing time, WHEEL_GRIP a lateral grip, both smaller for better cars).

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"

class CarData : public engine::Reflected {
    ENGINE_CLASS(CarData, engine::Reflected)
public:
    /// The resource the shared instance is loaded from.
    static constexpr const char* RESOURCE_PATH = "CarData";

    /// Motor smoothing time, seconds, at acceleration rating 0 and 1.
    float MIN_ACCELERATION = 0.3f;
    float MAX_ACCELERATION = 0.23f;
    /// Top speed in the car model's speed units at top-speed rating 0 and 1.
    float MIN_TOPSPEED = 25000.0f;
    float MAX_TOPSPEED = 35000.0f;
    /// Lateral wheel grip at handling rating 0 and 1.
    float MIN_HANDLING = 0.9f;
    float MAX_HANDLING = 0.5f;
    /// Turn speed at handling rating 0 and 1.
    float MIN_HANDLING_TS = 0.05f;
    float MAX_HANDLING_TS = 0.1f;
    /// Hand brake at braking rating 0 and 1.
    float MIN_BRAKE = 0.2f;
    float MAX_BRAKE = 0.6f;
    /// Lateral grip multipliers of the force model: below 11 m/s, at or above it without the
    /// e-brake, and at or above it with the e-brake engaged.
    float wheelGripLowSpeedMult = 2.0f;
    float wheelGripNormalMult = 1.0f;
    float wheelGripEBrakeMult = 0.5f;
    /// Templates of the wheel-collider objects placed at the front and rear wheels; none
    /// while the record names none.
    engine::Handle<engine::GameObject> frontWheelCollider;
    engine::Handle<engine::GameObject> rearWheelCollider;

    /// The shared instance. The first call loads the record from RESOURCE_PATH and keeps its
    /// copy for the rest of the process (changes made to it last as long); without the
    /// resource the defaults above are used, with a logged warning.
    static CarData& Instance();
    /// Forgets the shared instance, so the next Instance() loads again (tests).
    static void ResetForTesting();

    static void Describe(engine::ClassBuilder<CarData>& c);
};
