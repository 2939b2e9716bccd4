/*
 * Turns a camera's settings and its object's pose into matrices, frustum planes, point conversions
 * and rays, and passes cube-map requests to the render back-end. A camera is in the render
 * system's list from construction to destruction, and the static lookups walk that list. Several
 * setters filter bad numbers before storing them, while limits that depend on a second value or on
 * the target are applied on reading. Conversions pass through view space, and the pixel versions
 * are built on the viewport ones. Nothing derived is kept here, so a call sees the current pose
 * and target size.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Cubemap.h"
#include "engine/data/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

constexpr float kMinFieldOfView = 0.00001f;
constexpr float kMaxFieldOfView = 179.0f;
// A replacement for rejected distances, not a floor: SetNearClipPlane(0.005) keeps 0.005, while 0
// becomes 0.01.
constexpr float kMinNearClip = 0.01f;

} // namespace

// Registration ignores the enabled state, which is why the lookups below have to test it
// themselves.
Camera::Camera() { RenderSystem::Get().Add(this); }

// The list holds raw pointers, so a camera that stayed in it after this would dangle.
Camera::~Camera() { RenderSystem::Get().Remove(this); }

void Camera::Describe(ClassBuilder<Camera>& c) {
    c.Field("fieldOfView", &Camera::m_fieldOfView);
    c.Field("nearClipPlane", &Camera::m_nearClipPlane);
    c.Field("farClipPlane", &Camera::m_farClipPlane);
    c.Field("orthographic", &Camera::m_orthographic);
    c.Field("orthographicSize", &Camera::m_orthographicSize);
    c.Field("depth", &Camera::m_depth);
    c.Field("cullingMask", &Camera::m_cullingMask);
    c.Field("clearFlags", &Camera::m_clearFlags);
    c.Field("backgroundColor", &Camera::m_backgroundColor);
    c.Field("depthTextureMode", &Camera::m_depthTextureMode);
    c.Field("targetTexture", &Camera::m_targetTexture);
}

Camera* Camera::Main() {
    for (Camera* c : RenderSystem::Get().Cameras())
        if (c && c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

// The result is a snapshot of non-owning pointers; it doesn't follow cameras created or destroyed
// later.
std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderSystem::Get().Cameras())
        if (c && c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::SetFieldOfView(float degrees) {
    // NaN compares false with both limits, so it would slip past the range test below and be
    // stored. Infinity needs no such test: it is clamped to 179.
    if (std::isnan(degrees)) {
        Log::Warning("Camera: a field of view of NaN is ignored.", this);
        return;
    }
    if (degrees < kMinFieldOfView || degrees > kMaxFieldOfView) {
        const float clamped = Mathf::Clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
        Log::Warning("Camera: field of view " + std::to_string(degrees) + " is outside 0.00001..179; using " +
                         std::to_string(clamped) + ".",
                     this);
        degrees = clamped;
    }
    m_fieldOfView = degrees;
}

void Camera::SetNearClipPlane(float distance) {
    // Written as a negated comparison so that NaN is caught along with zero and negatives; the
    // second test catches infinity.
    if (!(distance > 0.0f) || !std::isfinite(distance)) {
        Log::Warning("Camera: near clip plane " + std::to_string(distance) + " must be above 0; using 0.01.", this);
        distance = kMinNearClip;
    }
    m_nearClipPlane = distance;
}

void Camera::SetFarClipPlane(float distance) {
    if (!std::isfinite(distance)) {
        Log::Warning("Camera: far clip plane " + std::to_string(distance) + " is ignored.", this);
        return;
    }
    // A value at or below the near plane is stored as given; EffectiveFar() corrects it on use, so
    // the two planes can be set in either order.
    m_farClipPlane = distance;
}

void Camera::SetOrthographicSize(float size) {
    if (!std::isfinite(size)) {
        Log::Warning("Camera: orthographic size " + std::to_string(size) + " is ignored.", this);
        return;
    }
    m_orthographicSize = size;
}

float Camera::Aspect() const {
    // Zero marks "no override". The target's size is read anew each time, so a 1920 x 1080 target
    // gives about 1.78 and a resize shows at once.
    if (m_aspectOverride > 0.0f) return m_aspectOverride;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

void Camera::SetAspect(float aspect) {
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) {
        Log::Warning("Camera: aspect " + std::to_string(aspect) + " must be above 0; the target's is used.", this);
        m_aspectOverride = 0.0f;
        return;
    }
    m_aspectOverride = aspect;
}

bool Camera::SeesLayer(int layer) const {
    if (layer < 0 || layer > 31) return false;
    // The mask becomes unsigned so that the default -1 shifts in zeros, and the check above keeps
    // the shift below 32, where it would be undefined. With mask 5 (bits 0 and 2), layer 2 gives 5
    // >> 2 = 1, seen; layer 1 gives 2, whose lowest bit is 0, not seen.
    return (static_cast<std::uint32_t>(m_cullingMask) >> layer) & 1u;
}

int Camera::PixelWidth() const {
    const RenderTexture* target = TargetTexture();
    // At least 1, because Aspect() and ScreenToViewportPoint() divide by these sizes.
    return std::max(target ? target->Width() : Screen::Width(), 1);
}

int Camera::PixelHeight() const {
    const RenderTexture* target = TargetTexture();
    return std::max(target ? target->Height() : Screen::Height(), 1);
}

float Camera::TanHalfFov() const { return std::tan(m_fieldOfView * 0.5f * Mathf::Deg2Rad); }

// Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives a far plane of
// 0.301.
float Camera::EffectiveFar() const { return std::max(m_farClipPlane, m_nearClipPlane + 0.001f); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // The inverse of the object's pose. Unit scale stands in for the object's own, which would
    // otherwise stretch the view.
    return Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::one).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (m_orthographic) {
        const float h = m_orthographicSize;
        // Size 5 with aspect 2 spans -10..10 across and -5..5 up.
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, m_nearClipPlane, EffectiveFar());
    }
    return Matrix4x4::Perspective(m_fieldOfView, aspect, m_nearClipPlane, EffectiveFar());
}

FrustumPlanes Camera::CalculateFrustumPlanes() const {
    // Planes of the clip volume -w <= x, y, z <= w, read off the rows of projection * view
    // (Gribb and Hartmann); each row combination is a plane in world space facing inwards.
    const Matrix4x4 m = ProjectionMatrix() * WorldToCameraMatrix();
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    auto plane = [](const Vector4& v) {
        const Vector3 n(v.x, v.y, v.z);
        const float length = n.Magnitude();
        // The offset must be divided by the same length as the normal for plane distances to come
        // out in world units. A combination without a direction can't be normalised and gets a
        // fixed plane instead.
        return length > 0.0f ? Plane(n, v.w / length) : Plane(Vector3::up, 0.0f);
    };
    // -w <= x is the same as x + w >= 0, hence r3 + r0, and x <= w gives r3 - r0. The order must
    // match the one documented for FrustumPlanes.
    return {plane(r3 + r0), plane(r3 - r0), plane(r3 + r1), plane(r3 - r1), plane(r3 + r2), plane(r3 - r2)};
}

bool Camera::TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // Distance of the box corner farthest along the plane's normal.
        const Vector3& e = bounds.extents;
        const float reach = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
        // With normal (1, 0, 0) and extents (2, 1, 1) the reach is 2: a centre at distance -3
        // gives -1 and is rejected, one at -2 gives 0 and is kept.
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

// Divides the view-space offset by the view's half extents at that depth, then maps -1..1 to 0..1.
// With a 90 degree field of view, y = 5 at z = 10 gives 0.5, so viewport y is 0.75. Where the
// division is impossible (z or size 0), x and y stay 0 and the point lands at the centre, 0.5.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = GetTransform();
    const Vector3 view = Quaternion::Inverse(t->Rotation()) * (world - t->Position());
    float x = 0.0f;
    float y = 0.0f;
    if (m_orthographic) {
        const float h = m_orthographicSize;
        if (h != 0.0f) {
            x = view.x / (h * Aspect());
            y = view.y / h;
        }
    } else if (view.z != 0.0f) {
        // Points behind the camera come out mirrored, as the projection does.
        const float tanHalf = TanHalfFov();
        x = view.x / (view.z * tanHalf * Aspect());
        y = view.y / (view.z * tanHalf);
    }
    return Vector3(x * 0.5f + 0.5f, y * 0.5f + 0.5f, view.z);
}

Vector3 Camera::ViewToWorld(const Vector3& view) const {
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * view;
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    const float z = viewport.z;
    if (m_orthographic) {
        const float h = m_orthographicSize;
        return ViewToWorld(Vector3(nx * h * Aspect(), ny * h, z));
    }
    const float tanHalf = TanHalfFov();
    // Undoes WorldToViewportPoint(): viewport y 0.75 becomes 0.5, times z = 10 and a tangent of 1
    // gives 5 again. At z = 0 every perspective point falls on the camera's position.
    return ViewToWorld(Vector3(nx * z * tanHalf * Aspect(), ny * z * tanHalf, z));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return Vector3(screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()), screen.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return Vector3(viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
                   viewport.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, m_nearClipPlane));
    if (m_orthographic) return Ray(onNear, GetTransform()->Forward());
    // Perspective rays fan out from the camera's position through the near-plane point;
    // orthographic ones all run parallel to forward.
    return Ray(onNear, onNear - GetTransform()->Position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

bool Camera::RenderToCubemap(Cubemap* cubemap, int faceMask) {
    if (!cubemap) {
        Log::Error("Camera.RenderToCubemap: the target cube map is missing.", this);
        return false;
    }
    // Only the six face bits are passed on, so a mask of -1 means all faces.
    return RenderSystem::Get().Backend().DrawCubemapFaces(*this, *cubemap, faceMask & 63);
}

bool Camera::RenderToCubemap(RenderTexture* cubemap, int faceMask) {
    if (!cubemap) {
        Log::Error("Camera.RenderToCubemap: the target render texture is missing.", this);
        return false;
    }
    // Tested before Create(), so that a texture of the wrong kind isn't created as a side effect.
    if (cubemap->Dimension() != TextureDimension::Cube) {
        Log::Error("Camera.RenderToCubemap: render texture \"" + cubemap->GetName() + "\" is not a cube map.", this);
        return false;
    }
    if (!cubemap->Create()) return false;
    return RenderSystem::Get().Backend().DrawCubemapFaces(*this, *cubemap, faceMask & 63);
}

} // namespace engine
