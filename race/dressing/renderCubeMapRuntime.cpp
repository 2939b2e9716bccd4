/*
 * Captures the surroundings into a cube texture through a camera of its own. Start and LateUpdate
 * only choose the face mask; UpdateCubemap creates what is missing, moves the camera and renders.
 * OnDisable destroys both objects and clears the handles, so the next UpdateCubemap call builds
 * new ones.
 */
#include "race/dressing/renderCubeMapRuntime.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/render/Renderer.h"

#include <string>

namespace {

// Bits 0 to 5 all set: 1 + 2 + 4 + 8 + 16 + 32.
constexpr int kAllFaces = 63;
constexpr int kDefaultSize = 128;

} // namespace

void renderCubeMapRuntime::Describe(engine::ClassBuilder<renderCubeMapRuntime>& c) {
    c.Field("m_CubeMapSize", &renderCubeMapRuntime::m_CubeMapSize);
    c.Field("m_oneFacePerFrame", &renderCubeMapRuntime::m_oneFacePerFrame);
}

void renderCubeMapRuntime::Start() { UpdateCubemap(kAllFaces); }

void renderCubeMapRuntime::LateUpdate() {
    if (!m_oneFacePerFrame) {
        UpdateCubemap(kAllFaces);
        return;
    }
    // Frame 8 gives 8 % 6 = 2 and mask 4, the +y face; six consecutive frames cover the whole
    // cube.
    UpdateCubemap(1 << static_cast<int>(engine::Time::FrameCount() % 6));
}

void renderCubeMapRuntime::UpdateCubemap(int faceMask) {
    const engine::Vector3 position = GetTransform()->Position();
    engine::Camera* camera = m_cam.Get();
    if (!camera) {
        engine::GameObject* holder = engine::GameObject::Create("CubemapCamera");
        holder->GetTransform()->SetPositionAndRotation(position, engine::Quaternion::identity);
        camera = holder->AddComponent<engine::Camera>();
        camera->SetFarClipPlane(2000.0f);
        // It renders only on request.
        camera->SetEnabled(false);
        m_cam = camera;
    }
    engine::RenderTexture* target = m_rtex.Get();
    if (!target) {
        // The size is read only while a target is being made, so a later change has no effect
        // until the target is rebuilt.
        if (m_CubeMapSize < 1) {
            engine::Log::Warning("renderCubeMapRuntime.UpdateCubemap: m_CubeMapSize " + std::to_string(m_CubeMapSize) +
                                     " of " + GetGameObject()->GetName() + " is out of range (at least 1); using 128.",
                                 this);
            m_CubeMapSize = kDefaultSize;
        }
        target = new engine::RenderTexture(m_CubeMapSize, m_CubeMapSize, 16);
        target->SetDimension(engine::TextureDimension::Cube);
        m_rtex = target;
        // Binding once per target is enough, since later renders reuse the same texture object.
        if (engine::Renderer* renderer = GetComponent<engine::Renderer>())
            if (engine::Material* material = renderer->GetMaterial()) material->SetTexture("_Cube", target);
    }
    // The camera is not attached to this object, so its position is copied before every render.
    camera->GetTransform()->SetPosition(position);
    camera->RenderToCubemap(target, faceMask);
}

void renderCubeMapRuntime::OnDisable() {
    // Destroys the whole holder object, as removing just the camera would leave an empty
    // "CubemapCamera" behind.
    if (engine::Camera* camera = m_cam.Get()) engine::Object::DestroyImmediate(camera->GetGameObject());
    if (engine::RenderTexture* target = m_rtex.Get()) engine::Object::DestroyImmediate(target);
    m_cam = nullptr;
    m_rtex = nullptr;
}
