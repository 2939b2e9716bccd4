#pragma once
// The replay view riding on one of the player car's camera nodes: at start it attaches the
// car's camera-node template (six nodes "camera1".."camera6") to the car body; each
// activation picks a node by the car's slide direction and a random draw ("camera4" in the
// tutorial) and sets the field of view to 60; every frame the main view takes the node's
// position and rotation. Main thread only, in the late-frame pass.
//
// A missing template or node logs one warning and the view stays where it is.

#include "race/camera/CameraBase.h"

#include "engine/core/Handle.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class CameraNode : public CameraBase {
    ENGINE_CLASS(CameraNode, CameraBase)
public:
    CameraNode() = default;
    static void Describe(engine::ClassBuilder<CameraNode>& c);

    /// The field of view of the node views, degrees.
    static constexpr float kNodeFieldOfView = 60.0f;

    /// The node name for a draw r of 0..99 and the car's slide sign (below 0: sliding left).
    static const char* NodeName(float slideSign, int r);

    /// The car's camera-node object, made at start; none without a car or template.
    engine::Handle<engine::GameObject> m_replayNodes;
    /// The node chosen at the last activation; none when it was missing.
    engine::Handle<engine::Transform> m_currentTransform;

protected:
    void StartImpl() override;
    /// The main view takes the node's rotation.
    void UpdateImpl() override;
    /// The main view stands at the node.
    void UpdateCollisionDetect(float speed) override;
    bool HasLensFlares() const override { return false; }
    bool HasVolumetricLight() const override { return true; }
    /// The node's position; the view's own without a node.
    engine::Vector3 GetGoalPosition() const override;
    void OnActivateImpl() override;

private:
    /// One warning per camera for a missing template or node.
    void WarnOnce(const std::string& text);

    bool m_warned = false;
};
