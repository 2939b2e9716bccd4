#pragma once
// A flat rectangle of a screen layout, drawn by one camera: size in world units, the
// anchor that places it around its object's origin, colour, texture coordinates and frame.
// The sprite lies in its object's local x-y plane (local z = 0) and faces the object's
// forward axis. It has a hidden flag of its own, separate from the object's active flag, set
// by the message "Hide" (true hides, false shows). Pointer input goes to the controls derived
// from it (SpriteControl); the hit area is the drawn rectangle, or an override rectangle,
// scaled by the touch-area scale about its centre.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/SpriteAnchor.h"

#include <array>
#include <vector>

namespace engine {

class Sprite : public MonoBehaviour {
    ENGINE_CLASS(Sprite, MonoBehaviour)
public:
    Sprite();
    ~Sprite() override;
    static void Describe(ClassBuilder<Sprite>& c);
    /// Every live sprite (controls and packed sprites too), in creation order: what a graphics
    /// back-end draws through each sprite's camera.
    static const std::vector<Sprite*>& All();

    // ---- Size and placement (world units, before the object's own scale) ----
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    /// Negative or non-finite sizes are a logged warning and become 0.
    void SetSize(float width, float height);
    SpriteAnchor Anchor() const { return m_anchor; }
    void SetAnchor(SpriteAnchor anchor) { m_anchor = anchor; }
    /// Shifts the drawn quad (and its touch area) within the object's local space, without
    /// moving the object.
    const Vector3& DrawOffset() const { return m_drawOffset; }
    void SetDrawOffset(const Vector3& offset) { m_drawOffset = offset; }
    /// The drawn rectangle in the object's local space: the size times the UI manager's global
    /// width and height scales, placed so that the anchor point is at the origin, then moved by
    /// the drawing offset.
    Rect LocalRect() const;
    /// The drawn quad's corners in the object's local space: lower left, upper left, upper
    /// right, lower right (z is the drawing offset's).
    std::array<Vector3, 4> LocalCorners() const;

    // ---- Look ----
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    /// Texture coordinates (0..1) of the drawn image.
    const Rect& UvRect() const { return m_uvRect; }
    void SetUvRect(const Rect& uv) { m_uvRect = uv; }
    /// Frame of the sprite's image strip; controls use it for their state.
    int FrameIndex() const { return m_frameIndex; }
    void SetFrameIndex(int index) { m_frameIndex = index; }
    /// The camera that draws the sprite; nullptr: the scene's "UICamera", else the main camera.
    Camera* RenderCamera() const;
    void SetRenderCamera(Camera* camera) { m_renderCamera = camera; }

    // ---- Hidden flag ----
    bool IsHidden() const { return m_hidden; }
    /// Hides (true) or shows (false) the sprite; also the "Hide" message.
    void Hide(bool hidden) { m_hidden = hidden; }
    /// Drawn: active and enabled, and not hidden.
    bool IsShown() const;

    // ---- Touch area ----
    /// Pointer input is accepted (controls only).
    bool TouchEnabled() const { return m_touchEnabled; }
    void SetTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    /// Factors (x, y; z unused) applied to the hit rectangle about its centre; default 1.
    const Vector3& TouchAreaScale() const { return m_touchAreaScale; }
    void SetTouchAreaScale(const Vector3& scale) { m_touchAreaScale = scale; }
    /// A hit rectangle of its own in the object's local space (x, y: lower-left corner), used
    /// instead of the drawn rectangle; also switches the override on.
    void SetHitRectOverride(const Rect& localRect);
    /// Back to the drawn rectangle.
    void ClearHitRectOverride() { m_useHitRectOverride = false; }
    bool UsesHitRectOverride() const { return m_useHitRectOverride; }
    const Rect& HitRectOverride() const { return m_hitRectOverride; }
    /// The rectangle pointers are tested against, in the object's local space.
    Rect LocalHitRect() const;

    /// Where `ray` (world space) meets the sprite's plane inside the hit rectangle: true and
    /// the distance along the ray, in world units. Only geometry is tested (not the flags).
    bool Raycast(const Ray& ray, float& distance) const;
    /// The same for a screen point (pixels) seen through RenderCamera(); false without a camera.
    bool HitTest(const Vector2& screenPoint) const;
    /// Where the ray through a screen point meets the sprite's plane, in the object's local
    /// space; false without a camera or when the plane is not in front of it.
    bool ScreenToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;

protected:
    float m_width = 1.0f;
    float m_height = 1.0f;
    SpriteAnchor m_anchor = SpriteAnchor::MiddleCenter;
    Color m_color = Color::white;
    bool m_hidden = false;
    Handle<Camera> m_renderCamera;
    Rect m_uvRect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    int m_frameIndex = 0;
    bool m_touchEnabled = true;
    Vector3 m_touchAreaScale = Vector3(1.0f, 1.0f, 1.0f);
    Vector3 m_drawOffset = Vector3::zero;
    bool m_useHitRectOverride = false;
    Rect m_hitRectOverride;
};

} // namespace engine
