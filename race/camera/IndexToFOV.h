#pragma once
// Blends the field of view of the garage's car camera toward the selected car's value. The
// car selection screen sets CurrentIndex; each selection restarts a smooth-step blend whose
// weight rises from 0 to 1 over m_smoothTime seconds of game time, pulling from the camera's
// current value, so the view converges on the car's value and keeps being pulled there.

#include "content/cars/eCarType.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

#include <array>
#include <map>

class IndexToFOV : public engine::MonoBehaviour {
    ENGINE_CLASS(IndexToFOV, engine::MonoBehaviour)
public:
    IndexToFOV() = default;
    static void Describe(engine::ClassBuilder<IndexToFOV>& c);

    /// Seconds of game time over which the blend weight rises from 0 to 1.
    float m_smoothTime = 100.0f;
    /// Which of a car's four values is used; always 0.
    int m_platformIndex = 0;
    /// The selected car's position in the unlock order (0..20).
    int m_currentIndex = 0;
    /// The selected car.
    eCarType m_carType = eCarType::car_mizuchi_srz;
    /// The camera whose field of view is blended (this object's).
    engine::Handle<engine::Camera> m_camera;
    /// Field of view in degrees per car and platform slot; filled at creation.
    std::map<eCarType, std::array<float, 4>> CAR_FOVS;
    /// Game time of the last selection (seconds).
    float startTime = 0.0f;

    /// Takes this object's camera (removing itself without one) and fills CAR_FOVS.
    void Awake() override;
    /// The blend step, after all updates.
    void LateUpdate() override;

    /// Selects the car at `value` of the unlock order (0..20) and restarts the blend; a value
    /// outside 0..20 is the error "Index out of range." and only restarts the blend.
    void SetCurrentIndex(int value);
    int CurrentIndex() const { return m_currentIndex; }
};
