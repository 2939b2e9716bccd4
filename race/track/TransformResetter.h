#pragma once
// Puts a loose physics prop of the track back where it stood, so that the end-of-race replay
// starts from the track as it was. The track builder adds it to every such prop.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class TransformResetter : public engine::MonoBehaviour {
    ENGINE_CLASS(TransformResetter, engine::MonoBehaviour)
public:
    TransformResetter() = default;
    static void Describe(engine::ClassBuilder<TransformResetter>& c);

    /// Captures the local pose (relative to the parent at that time).
    void Start() override;
    /// Puts the object's rigid body, when it has one, to sleep.
    void OnEnable() override;

    /// Restores the captured local rotation and position and puts the rigid body to sleep.
    void ResetTransform();

    engine::Quaternion m_initRot = engine::Quaternion::identity;
    engine::Vector3 m_initPos;

private:
    void SleepBody();
};
