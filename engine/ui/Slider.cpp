/*
 * Maps a pointer position along the sprite's width to a value and places a child button at the
 * matching point. Events on the track and on the knob both end in FollowPointer, which updates the
 * value, moves the knob and calls the target. Awake adopts a knob found in the layout and Start
 * creates one if m_knob is still empty, so the knob is first placed in Start.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <string>

namespace engine {

void Slider::Describe(ClassBuilder<Slider>& c) {
    c.Field("value", &Slider::m_value);
    c.Field("defaultValue", &Slider::m_defaultValue);
    c.Field("knobSize", &Slider::m_knobSize);
    c.Method("SetValue", &Slider::SetValue);
}

void Slider::SetValue(float value) {
    if (std::isnan(value)) {
        Log::Warning(GetName() + ": slider value NaN is ignored.", this);
        return;
    }
    m_value = Mathf::Clamp01(value);
    PlaceKnob();
}

void Slider::SetDefaultValue(float value) {
    if (std::isnan(value)) {
        Log::Warning(GetName() + ": slider default value NaN is ignored.", this);
        return;
    }
    m_defaultValue = Mathf::Clamp01(value);
}

Button* Slider::GetKnob() const {
    // The handle is tried first; while it is empty, the direct children are searched by name, and
    // a match without a Button is passed over.
    if (Button* knob = m_knob.Get()) return knob;
    const std::string name = KnobName(GetName());
    for (Transform* child : GetTransform()->Children())
        if (child->GetName() == name)
            if (Button* knob = child->GetGameObject()->GetComponent<Button>()) return knob;
    return nullptr;
}

float Slider::ValueAtScreenPoint(const Vector2& screenPoint) const {
    Vector2 local;
    const Rect rect = LocalRect();
    // A zero width would divide by zero below. With x = -2 and width 4, a local x of -1 gives (-1
    // + 2) / 4 = 0.25, and the clamp holds a pointer past either end at 0 or 1.
    if (rect.width == 0.0f || !ScreenToLocalPoint(screenPoint, local)) return m_value;
    return Mathf::Clamp01((local.x - rect.x) / rect.width);
}

void Slider::Awake() {
    SpriteControl::Awake();
    m_dragsWithoutThreshold = true;
    // Layout files may carry values outside 0..1.
    m_value = std::isnan(m_value) ? 0.0f : Mathf::Clamp01(m_value);
    m_defaultValue = std::isnan(m_defaultValue) ? 0.0f : Mathf::Clamp01(m_defaultValue);
    if (Button* knob = GetKnob()) AttachKnob(knob);
}

void Slider::Start() {
    if (!m_knob.Get()) {
        GameObject* object = GameObject::Create(KnobName(GetName()));
        object->SetLayer(GetGameObject()->GetLayer());
        object->GetTransform()->SetParent(GetTransform(), false);
        Button* knob = object->AddComponent<Button>();
        knob->SetSize(m_knobSize.x, m_knobSize.y);
        knob->SetRenderCamera(m_renderCamera.Get());
        // Just in front of the track, so the knob is hit first.
        object->GetTransform()->SetLocalPosition(Vector3(0.0f, 0.0f, -0.01f));
        AttachKnob(knob);
    }
    PlaceKnob();
}

void Slider::OnDestroy() {
    // The knob's listener refers to this slider, so it has to go before the slider does.
    if (Button* knob = m_knob.Get()) knob->RemoveInputListener(this, &Slider::OnKnobInput);
}

void Slider::AttachKnob(Button* knob) {
    m_knob = knob;
    knob->SetDragsWithoutThreshold(true);
    knob->AddInputListener(this, &Slider::OnKnobInput);
}

void Slider::PlaceKnob() {
    Button* knob = m_knob.Get();
    if (!knob) return;
    const Rect rect = LocalRect();
    Transform* transform = knob->GetTransform();
    const Vector3 position = transform->LocalPosition();
    // The knob is a direct child, so the slider's local coordinates serve as its local position.
    // Its z is kept, which preserves its place in front of the track.
    transform->SetLocalPosition(Vector3(rect.x + m_value * rect.width, rect.Center().y, position.z));
}

void Slider::OnPointer(const PointerEvent& event) { FollowPointer(event); }

void Slider::OnKnobInput(const PointerEvent& event) { FollowPointer(event); }

void Slider::FollowPointer(const PointerEvent& event) {
    if (event.kind != PointerEventKind::Press && event.kind != PointerEventKind::Drag) return;
    const float value = ValueAtScreenPoint(event.position);
    // A drag that leaves the value as it was, such as one held past an end, does not call the
    // target again.
    if (value == m_value) return;
    m_value = value;
    PlaceKnob();
    InvokeTarget(m_value);
}

} // namespace engine
