#pragma once
// The component of a wheel-collider object (the car data's front and rear wheel-collider
// templates carry one beside their wheel collider). The car model drives the wheel through it.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class carWheel : public engine::MonoBehaviour {
    ENGINE_CLASS(carWheel, engine::MonoBehaviour)
public:
    carWheel() = default;

    /// Puts this wheel-collider object under `wheelMesh`'s parent, at the mesh's world
    /// position with identity world rotation, and enables its wheel collider (on this object,
    /// else the first one below it). A null mesh is a logged warning and changes nothing.
    void SetParent(engine::Transform* wheelMesh);
};
