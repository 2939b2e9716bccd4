/*
 * Works out where a flat sprite lies and whether a pointer meets it, and keeps a registry of live
 * sprites. Size, global scales, anchor and drawing offset combine in LocalRect, on which the
 * corners and the default hit rectangle build. HitTest and ScreenToLocalPoint turn a screen point
 * into a ray through RenderCamera, so their results depend on which camera that finds.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/LocalPlane.h"
#include "engine/ui/UiManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// A function-local static is built on first use, so the list exists even for a sprite constructed
// during static initialisation.
std::vector<Sprite*>& LiveSprites() {
    static std::vector<Sprite*> sprites;
    return sprites;
}

} // namespace

Sprite::Sprite() { LiveSprites().push_back(this); }
// Erasing keeps the order of the remaining sprites, which All() promises to be creation order.
Sprite::~Sprite() { std::erase(LiveSprites(), this); }
const std::vector<Sprite*>& Sprite::All() { return LiveSprites(); }

void Sprite::Describe(ClassBuilder<Sprite>& c) {
    c.Field("width", &Sprite::m_width);
    c.Field("height", &Sprite::m_height);
    c.Field("anchor", &Sprite::m_anchor);
    c.Field("color", &Sprite::m_color);
    c.Field("hidden", &Sprite::m_hidden);
    c.Field("renderCamera", &Sprite::m_renderCamera);
    c.Field("uvRect", &Sprite::m_uvRect);
    c.Field("frameIndex", &Sprite::m_frameIndex);
    c.Field("touchEnabled", &Sprite::m_touchEnabled);
    c.Field("touchAreaScale", &Sprite::m_touchAreaScale);
    c.Field("drawOffset", &Sprite::m_drawOffset);
    c.Field("useHitRectOverride", &Sprite::m_useHitRectOverride);
    c.Field("hitRectOverride", &Sprite::m_hitRectOverride);
    c.Method("Hide", &Sprite::Hide);
}

void Sprite::SetSize(float width, float height) {
    auto checked = [this](float value, const char* what) {
        if (std::isfinite(value) && value >= 0.0f) return value;
        Log::Warning("Sprite: " + std::string(what) + " " + std::to_string(value) + " is not a size; 0 is used.", this);
        return 0.0f;
    };
    m_width = checked(width, "width");
    m_height = checked(height, "height");
}

Rect Sprite::LocalRect() const {
    const UiManager* manager = UiManager::Find();
    const float width = m_width * (manager ? manager->GlobalWidthScale() : 1.0f);
    const float height = m_height * (manager ? manager->GlobalHeightScale() : 1.0f);
    const Vector2 pivot = AnchorPivot(m_anchor);
    // A 2 by 1 sprite anchored UpperLeft has the pivot (0, 1); with scales of 1 and no offset its
    // lower-left corner is (0, -1), which puts its upper-left corner at the origin.
    return Rect(-pivot.x * width + m_drawOffset.x, -pivot.y * height + m_drawOffset.y, width, height);
}

std::array<Vector3, 4> Sprite::LocalCorners() const {
    const Rect r = LocalRect();
    const float z = m_drawOffset.z;
    return {Vector3(r.XMin(), r.YMin(), z), Vector3(r.XMin(), r.YMax(), z), Vector3(r.XMax(), r.YMax(), z),
            Vector3(r.XMax(), r.YMin(), z)};
}

Camera* Sprite::RenderCamera() const {
    // The choice is made anew at each call, so when the sprite's own camera is gone the next
    // candidate takes over.
    if (Camera* camera = m_renderCamera.Get()) return camera;
    if (Camera* camera = UiManager::FindUICamera()) return camera;
    return Camera::Main();
}

bool Sprite::IsShown() const { return !m_hidden && IsActiveAndEnabled(); }

void Sprite::SetHitRectOverride(const Rect& localRect) {
    m_hitRectOverride = localRect;
    m_useHitRectOverride = true;
}

Rect Sprite::LocalHitRect() const {
    const Rect base = m_useHitRectOverride ? m_hitRectOverride : LocalRect();
    const Vector2 center = base.Center();
    // An override skips the manager's global scales but still gets the touch-area scale. A base
    // from x = 0 to 2 with factor 2 keeps its centre at 1 and reaches from -1 to 3.
    const float width = base.width * m_touchAreaScale.x;
    const float height = base.height * m_touchAreaScale.y;
    return Rect(center.x - width / 2.0f, center.y - height / 2.0f, width, height);
}

bool Sprite::Raycast(const Ray& ray, float& distance) const {
    float along = 0.0f;
    Vector2 local;
    // The caller's distance is written only on a hit; a miss leaves it untouched.
    if (!RayOnLocalPlane(*GetTransform(), ray, along, local) || !RectContainsInclusive(LocalHitRect(), local))
        return false;
    distance = along;
    return true;
}

bool Sprite::HitTest(const Vector2& screenPoint) const {
    const Camera* camera = RenderCamera();
    if (!camera) return false;
    float distance = 0.0f;
    return Raycast(camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f)), distance);
}

bool Sprite::ScreenToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    const Camera* camera = RenderCamera();
    if (!camera) return false;
    float distance = 0.0f;
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    // The hit rectangle is not checked, so points beyond the sprite's edges still map and a drag
    // can be followed outside it.
    return RayOnLocalPlane(*GetTransform(), ray, distance, localPoint);
}

} // namespace engine
