#pragma once
// A horizontal slider: a value 0..1 along the sprite's width, shown by a knob, a child button
// named "<slider object's name> - Knob" (made at start when the layout has none). Pressing
// the slider or the knob and dragging moves the value with the pointer, whatever the UI
// manager's drag threshold; each change made by the pointer calls the target's method with
// the new value (float).

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/SpriteControl.h"

#include <string>

namespace engine {

class Button;

class Slider : public SpriteControl {
    ENGINE_CLASS(Slider, SpriteControl)
public:
    Slider() = default;
    static void Describe(ClassBuilder<Slider>& c);

    /// The knob's object name for a slider object of that name.
    static std::string KnobName(const std::string& sliderName) { return sliderName + " - Knob"; }

    float Value() const { return m_value; }
    /// Clamped to 0..1 (not-a-number is a logged warning and changes nothing); moves the knob;
    /// calls nothing.
    void SetValue(float value);
    /// The value the slider starts from (0..1).
    float DefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(float value);
    /// Width and height of a knob made at start, world units.
    const Vector2& KnobSize() const { return m_knobSize; }
    void SetKnobSize(const Vector2& size) { m_knobSize = size; }

    /// The knob: the direct child of the knob name carrying a button; nullptr before start
    /// when the layout has none.
    Button* GetKnob() const;
    /// The value under a screen point (pixels): where its ray meets the slider's plane, along
    /// the width, clamped to 0..1; the current value when the point cannot be mapped.
    float ValueAtScreenPoint(const Vector2& screenPoint) const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnPointer(const PointerEvent& event) override;

private:
    void AttachKnob(Button* knob);
    void OnKnobInput(const PointerEvent& event);
    void FollowPointer(const PointerEvent& event);
    void PlaceKnob();

    float m_value = 0.0f;
    float m_defaultValue = 0.0f;
    Vector2 m_knobSize = Vector2(0.5f, 0.5f);
    Handle<Button> m_knob;
};

} // namespace engine
