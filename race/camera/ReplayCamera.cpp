/*
 * Compares one point with a single neighbour per call, so reaching a point farther along the ring
 * takes repeated calls.
 */
#include "race/camera/ReplayCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void ReplayCamera::Describe(engine::ClassBuilder<ReplayCamera>& c) {
    c.Field("m_prevCamera", &ReplayCamera::m_prevCamera);
    c.Field("m_nextCamera", &ReplayCamera::m_nextCamera);
}

ReplayCamera* ReplayCamera::GetClosestCamera(const engine::GameObject* reference, bool isForward) {
    ReplayCamera* neighbour = isForward ? NextCamera() : PreviousCamera();
    if (!reference || !neighbour) return this;
    const engine::Vector3 at = reference->GetTransform()->Position();
    const float own = (GetTransform()->Position() - at).SqrMagnitude();
    const float other = (neighbour->GetTransform()->Position() - at).SqrMagnitude();
    // Squared distances order like plain ones (9 and 16 for 3 and 4), and a tie keeps this point.
    return other < own ? neighbour : this;
}
