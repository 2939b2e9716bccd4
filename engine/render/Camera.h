#pragma once
// A view of the scene from its object's pose: the camera looks along its object's forward
// (+z) with its up (+y) as up. Screen points are pixels with the origin at the bottom left
// of the camera's target (the screen, or its target texture); viewport points run 0..1 over
// the same area. The z of a screen or viewport point is the distance in world units in front
// of the camera, measured along its forward axis. Angles in degrees.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderTexture.h"

#include <array>
#include <vector>

namespace engine {

class Cubemap;

/// What the camera clears its target to before drawing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// Extra buffers a camera renders for shaders to read; a set of flags.
enum class DepthTextureMode { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int>(a) & static_cast<int>(b));
}

/// Six planes facing inwards: left, right, bottom, top, near, far.
using FrustumPlanes = std::array<Plane, 6>;

class Camera final : public Behaviour {
    ENGINE_CLASS(Camera, Behaviour)
public:
    Camera();
    ~Camera() override;
    static void Describe(ClassBuilder<Camera>& c);

    // ---- Lookups ----
    /// The first enabled camera on an active object tagged "MainCamera", in creation order; nullptr when none.
    static Camera* Main();
    /// Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> AllCameras();

    // ---- Projection ----
    /// Vertical field of view in degrees, 0.00001..179 (values outside are clamped, not-a-number ignored; logged).
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    /// Distances in world units along the forward axis. The near plane must be above 0; the
    /// far plane is used as at least a little beyond the near plane.
    float NearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance);
    float FarClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance);
    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    /// Half the view's height in world units, for orthographic cameras.
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size);
    /// Width / height: the target's unless set; ResetAspect() goes back to the target's.
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { m_aspectOverride = 0.0f; }

    // ---- Drawing ----
    /// Draw order: cameras with a lower depth draw first.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    /// Bit n set: objects on layer n are drawn. Default: every layer (-1).
    int CullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    /// True when an object on `layer` (0..31) passes the culling mask.
    bool SeesLayer(int layer) const;
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
    DepthTextureMode GetDepthTextureMode() const { return m_depthTextureMode; }
    void SetDepthTextureMode(DepthTextureMode mode) { m_depthTextureMode = mode; }
    /// nullptr: the camera draws to the screen.
    RenderTexture* TargetTexture() const { return m_targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { m_targetTexture = texture; }
    /// Size of the target in pixels: the target texture's, else the screen's.
    int PixelWidth() const;
    int PixelHeight() const;

    // ---- Matrices (the engine's left-handed view space: +z forward) ----
    /// World space to the camera's space (position and rotation only; scale is ignored).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    /// In world space.
    FrustumPlanes CalculateFrustumPlanes() const;
    /// True when the box is at least partly inside all six planes.
    static bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);

    // ---- Conversions (world points in world space) ----
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// A ray from the near plane through the screen point (its z is ignored), in world space.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // ---- Rendering on request ----
    /// Renders the faces of `faceMask` (bit 0..5 = +x, -x, +y, -y, +z, -z) from the camera's
    /// position into the cube map, also when the camera is disabled. False (logged) without a target.
    bool RenderToCubemap(Cubemap* cubemap, int faceMask = 63);
    /// Same into a cube render texture (created if needed); false (logged) for a 2D one.
    bool RenderToCubemap(RenderTexture* cubemap, int faceMask = 63);

private:
    Vector3 ViewToWorld(const Vector3& view) const;
    float TanHalfFov() const;
    float EffectiveFar() const;

    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    float m_aspectOverride = 0.0f; // 0: follow the target
    float m_depth = 0.0f;
    int m_cullingMask = -1;
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor = Color(0.19215687f, 0.3019608f, 0.4745098f, 0.0f);
    DepthTextureMode m_depthTextureMode = DepthTextureMode::None;
    Handle<RenderTexture> m_targetTexture;
};

} // namespace engine
