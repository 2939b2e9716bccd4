/*
 * Hangs a set of camera nodes on the car at start, chooses one of them at each activation and then
 * copies its pose to the main view. Rotation is copied in the update and position in the collision
 * step, both through the same node handle. When that handle is empty both steps do nothing, so the
 * view keeps its pose.
 */
#include "race/camera/CameraNode.h"

#include "content/cars/CAR_SPECS.h"
#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/GameManager.h"
#include "vehicle/driving/carBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

namespace {
constexpr const char* kTutorialNode = "camera4";
constexpr const char* kNodeLightShader = "Tolmek/Lights/Follow";
} // namespace

void CameraNode::Describe(engine::ClassBuilder<CameraNode>& c) {
    c.Field("m_replayNodes", &CameraNode::m_replayNodes);
    c.Field("m_currentTransform", &CameraNode::m_currentTransform);
}

const char* CameraNode::NodeName(float slideSign, int r) {
    // Draws 0 to 32, 33 to 65 and 66 to 99 split the range almost evenly into 33, 33 and 34
    // values. A slide sign of -1 with draw 50 gives camera3; a sign of 0 counts with the positive
    // side, so the same draw gives camera6.
    if (slideSign < 0.0f) return r <= 32 ? "camera5" : r <= 65 ? "camera3" : "camera2";
    return r <= 32 ? "camera4" : r <= 65 ? "camera6" : "camera1";
}

void CameraNode::WarnOnce(const std::string& text) {
    // One flag serves both kinds of warning, so after the first message this camera logs no other.
    if (m_warned) return;
    m_warned = true;
    engine::Log::Warning(text, this);
}

void CameraNode::StartImpl() {
    carBase* car = Car();
    if (!car) return; // reported at creation
    const std::string path = CAR_SPECS::GetCarCameraName(car->CarType());
    const auto* nodes = engine::Resources::Load<engine::GameObject>(path);
    if (!nodes) {
        WarnOnce("CameraNode.Start: the car's camera-node template \"" + path +
                 "\" is missing; the node view stays where the view is.");
        return;
    }
    engine::Transform* body = car->Body();
    engine::GameObject* made = engine::Object::Instantiate(nodes);
    engine::Transform* madeT = made->GetTransform();
    // The car's own transform stands in when there is no body. Zeroing the local position and
    // rotation afterwards puts the nodes' origin on the parent's, whatever pose the template was
    // saved with.
    madeT->SetParent(body ? body : car->GetTransform(), false);
    madeT->SetLocalPosition(engine::Vector3::zero);
    madeT->SetLocalRotation(engine::Quaternion::identity);
    m_replayNodes = made;
}

void CameraNode::OnActivateImpl() {
    carBase* car = Car();
    if (!car) return;
    // The shader is replaced only where the quality settings report no volumetric cone light;
    // otherwise the car keeps the one it has.
    if (!QUALITY_SPECS::HasVolumetricConeLight(false)) car->SetLightSystemShader(engine::Shader::Find(kNodeLightShader));
    const char* name = kTutorialNode;
    if (GameManager::Instance().PlayMode() != ePlayMode::playmode_tutorial)
        name = NodeName(car->SlideSign(), engine::Random::Range(0, 100));
    // Cleared before the lookup so that a failed one does not leave the node of an earlier
    // activation in use. Activating before the nodes have been made also ends here, without a
    // warning.
    m_currentTransform = nullptr;
    if (const engine::GameObject* nodes = m_replayNodes.Get()) {
        m_currentTransform = nodes->GetTransform()->Find(name);
        if (!m_currentTransform.Get())
            WarnOnce("CameraNode.OnActivate: the camera-node template \"" + nodes->GetName() + "\" has no node \"" +
                     name + "\" (it should hold camera1..camera6); the view stays where it is.");
    }
    if (engine::Camera* camera = MainViewCamera()) camera->SetFieldOfView(kNodeFieldOfView);
}

void CameraNode::UpdateImpl() {
    const engine::Transform* node = m_currentTransform.Get();
    engine::Transform* view = MainViewTransform();
    if (node && view) view->SetRotation(node->Rotation());
}

// Replaces the base handling, so the view sits exactly on the node and obstacles do not push it.
void CameraNode::UpdateCollisionDetect(float) {
    const engine::Transform* node = m_currentTransform.Get();
    engine::Transform* view = MainViewTransform();
    if (node && view) view->SetPosition(node->Position());
}

engine::Vector3 CameraNode::GetGoalPosition() const {
    if (const engine::Transform* node = m_currentTransform.Get()) return node->Position();
    const engine::Transform* view = MainViewTransform();
    return view ? view->Position() : engine::Vector3::zero;
}
