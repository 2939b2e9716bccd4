/*
 * Gives UI elements their rectangle and the test that decides whether a screen point hits them.
 * Raycast takes the ray from ScreenRay, which goes through the canvas camera or straight along +z
 * for an overlay, meets it with the object's local plane and checks that point against LocalRect.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/LocalPlane.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// Overlay rays start this far in front of the elements, looking along +z.
constexpr float kOverlayRayStart = -10000.0f;

} // namespace

void UiGraphic::Describe(ClassBuilder<UiGraphic>& c) {
    c.Field("width", &UiGraphic::m_width);
    c.Field("height", &UiGraphic::m_height);
    c.Field("pivot", &UiGraphic::m_pivot);
    c.Field("color", &UiGraphic::m_color);
    c.Field("raycastTarget", &UiGraphic::m_raycastTarget);
}

// The first element to wake creates the event system. A subclass that overrides Awake must call
// this one to keep that guarantee.
void UiGraphic::Awake() { UiEventSystem::Instance(); }

void UiGraphic::SetSize(float width, float height) {
    auto checked = [this](float value, const char* what) {
        if (std::isfinite(value) && value >= 0.0f) return value;
        Log::Warning(GetName() + ": " + what + " " + std::to_string(value) + " is not a size; 0 is used.", this);
        return 0.0f;
    };
    m_width = checked(width, "width");
    m_height = checked(height, "height");
}

// With the default size of 100 by 100 and pivot (0.5, 0.5) this is Rect(-50, -50, 100, 100),
// centred on the object's origin.
Rect UiGraphic::LocalRect() const { return Rect(-m_pivot.x * m_width, -m_pivot.y * m_height, m_width, m_height); }

UiCanvas* UiGraphic::GetCanvas() const { return GetComponentInParent<UiCanvas>(true); }

Camera* UiGraphic::EventCamera() const {
    const UiCanvas* canvas = GetCanvas();
    return canvas ? canvas->GetCamera() : nullptr;
}

Ray UiGraphic::ScreenRay(const Vector2& screenPoint) const {
    if (const Camera* camera = EventCamera()) return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    // An unrotated overlay element at z = 0 is 10000 along this ray; a smaller z gives a shorter
    // distance and so lies in front.
    return Ray(Vector3(screenPoint.x, screenPoint.y, kOverlayRayStart), Vector3::forward);
}

bool UiGraphic::Raycast(const Vector2& screenPoint, float& distance) const {
    float along = 0.0f;
    Vector2 local;
    if (!RayOnLocalPlane(*GetTransform(), ScreenRay(screenPoint), along, local) ||
        !RectContainsInclusive(LocalRect(), local))
        return false;
    // Written only on a hit; after a miss the caller's value is unchanged.
    distance = along;
    return true;
}

void UiGraphic::OnPointerDown(UiPointerEvent& event) { m_pointerDown.Raise(event); }

} // namespace engine
