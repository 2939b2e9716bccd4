/*
 * Captures a local pose at start and writes it back on request; enabling and resetting share one
 * helper that quiets the body.
 */
#include "race/track/TransformResetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void TransformResetter::Describe(engine::ClassBuilder<TransformResetter>& c) {
    c.Method("ResetTransform", &TransformResetter::ResetTransform);
    c.Field("m_initRot", &TransformResetter::m_initRot);
    c.Field("m_initPos", &TransformResetter::m_initPos);
}

void TransformResetter::Start() {
    m_initRot = GetTransform()->LocalRotation();
    m_initPos = GetTransform()->LocalPosition();
}

void TransformResetter::OnEnable() { SleepBody(); }

// Before Start has run, this would apply the identity rotation and the default position instead of
// a captured pose.
void TransformResetter::ResetTransform() {
    GetTransform()->SetLocalRotation(m_initRot);
    GetTransform()->SetLocalPosition(m_initPos);
    SleepBody();
}

void TransformResetter::SleepBody() {
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->Sleep();
}
