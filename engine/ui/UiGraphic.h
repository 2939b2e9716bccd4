#pragma once
// Base of the standard UI's elements (texts, images, buttons, text fields): a rectangle in
// its object's local x-y plane, sized in local units around a pivot, with a colour. Elements
// below a UiCanvas are seen through its camera; without one (or with a canvas without
// camera) they are a screen overlay whose local units are screen pixels. The event system
// (UiEventSystem) delivers presses to the front-most element that is a raycast target.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiPointerEvent.h"

namespace engine {

class Camera;
class UiCanvas;

class UiGraphic : public MonoBehaviour {
    ENGINE_CLASS(UiGraphic, MonoBehaviour)
protected:
    UiGraphic() = default;

public:
    static void Describe(ClassBuilder<UiGraphic>& c);

    /// Size in local units; negative or non-finite sizes are a logged warning and become 0.
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void SetSize(float width, float height);
    /// The point of the rectangle at the object's origin, as shares of width and height from
    /// the lower left (default the centre, 0.5, 0.5).
    const Vector2& Pivot() const { return m_pivot; }
    void SetPivot(const Vector2& pivot) { m_pivot = pivot; }
    /// The rectangle in the object's local space.
    Rect LocalRect() const;

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    /// Takes presses (default true); a non-target lets them through to what is behind.
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    /// The nearest canvas at or above the object; nullptr when none.
    UiCanvas* GetCanvas() const;
    /// The canvas's camera; nullptr for a screen overlay.
    Camera* EventCamera() const;
    /// Where a screen point (pixels) meets the element's plane inside its rectangle: true and
    /// the distance along the ray through EventCamera() (or straight into the overlay).
    bool Raycast(const Vector2& screenPoint, float& distance) const;
    /// The ray the element is tested with for a screen point, in world space.
    Ray ScreenRay(const Vector2& screenPoint) const;

    /// Raised when the event system delivers a press; handlers may call Use() on the event.
    Event<UiPointerEvent&>& PointerDown() { return m_pointerDown; }

    /// Called by the event system: a press on the element.
    virtual void OnPointerDown(UiPointerEvent& event);
    /// Called by the event system: a release over the element it pressed.
    virtual void OnPointerClick(UiPointerEvent& /*event*/) {}

    void Awake() override;

protected:
    float m_width = 100.0f;
    float m_height = 100.0f;
    Vector2 m_pivot = Vector2(0.5f, 0.5f);
    Color m_color = Color::white;
    bool m_raycastTarget = true;

private:
    Event<UiPointerEvent&> m_pointerDown;
};

} // namespace engine
