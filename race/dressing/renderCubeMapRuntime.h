#pragma once
// Renders a cube map of the surroundings at run time into the "_Cube" texture of its object's
// material: all six faces at start, then every frame all six, or one face per frame in turn
// (+x, -x, +y, -y, +z, -z) to spread the cost. The capture camera and the render target are
// made on first use and destroyed when the component is disabled.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

class renderCubeMapRuntime : public engine::MonoBehaviour {
    ENGINE_CLASS(renderCubeMapRuntime, engine::MonoBehaviour)
public:
    renderCubeMapRuntime() = default;
    static void Describe(engine::ClassBuilder<renderCubeMapRuntime>& c);

    /// Pixels per face (at least 1).
    int m_CubeMapSize = 128;
    /// Render one face per frame instead of all six.
    bool m_oneFacePerFrame = false;
    /// The disabled capture camera on the object "CubemapCamera".
    engine::Handle<engine::Camera> m_cam;
    /// The cube render target.
    engine::Handle<engine::RenderTexture> m_rtex;

    void Start() override;
    /// Faces of this frame, after all updates.
    void LateUpdate() override;
    void OnDisable() override;

    /// Renders the faces whose bits are set (bit 0..5 = +x, -x, +y, -y, +z, -z) from this
    /// object's position, making the camera and the target first when needed.
    void UpdateCubemap(int faceMask);
};
