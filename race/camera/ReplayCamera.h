#pragma once
// Marks one fixed track camera point of the replay (an object the track builder tags
// "replayCam"): the closest-camera view puts one on every point, in name order, and links
// them into a ring (the first one's previous is the last, the last one's next the first).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}

class ReplayCamera : public engine::MonoBehaviour {
    ENGINE_CLASS(ReplayCamera, engine::MonoBehaviour)
public:
    ReplayCamera() = default;
    static void Describe(engine::ClassBuilder<ReplayCamera>& c);

    /// The neighbours in the ring; none until the closest-camera view has linked the points.
    ReplayCamera* PreviousCamera() const { return m_prevCamera.Get(); }
    void SetPreviousCamera(ReplayCamera* camera) { m_prevCamera = camera; }
    ReplayCamera* NextCamera() const { return m_nextCamera.Get(); }
    void SetNextCamera(ReplayCamera* camera) { m_nextCamera = camera; }

    /// The neighbour in the given direction (next when forward) when it stands nearer to
    /// `reference` than this point does, else this point; this point without a reference or
    /// a neighbour.
    ReplayCamera* GetClosestCamera(const engine::GameObject* reference, bool isForward);

    engine::Handle<ReplayCamera> m_prevCamera;
    engine::Handle<ReplayCamera> m_nextCamera;
};
