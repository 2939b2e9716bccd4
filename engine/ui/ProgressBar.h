#pragma once
// A bar filled from its left edge: the fill share 0..1 of the sprite's width.

#include "engine/math/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

class ProgressBar : public Sprite {
    ENGINE_CLASS(ProgressBar, Sprite)
public:
    ProgressBar() = default;
    static void Describe(ClassBuilder<ProgressBar>& c);

    float Value() const { return m_value; }
    /// Clamped to 0..1; not-a-number is a logged warning and changes nothing.
    void SetValue(float value);
    /// The filled part of LocalRect(), in the object's local space.
    Rect FilledRect() const;

private:
    float m_value = 0.0f;
};

} // namespace engine
