#pragma once
// Keeps a text label right after (or before) a reference label: its left edge `offset` world
// units beyond the reference's right edge (before: its right edge `offset` before the
// reference's left edge), on its own height and depth. The edges are those of the texts as
// shown (a text mesh's drawn text where one draws the label, wrapped and shrunk by its text
// controller), so a longer reference text pushes the label along. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class SpriteText;
} // namespace engine

class AlignAfterLabel : public engine::MonoBehaviour {
    ENGINE_CLASS(AlignAfterLabel, engine::MonoBehaviour)
public:
    AlignAfterLabel() = default;
    static void Describe(engine::ClassBuilder<AlignAfterLabel>& c);

    /// Places the label (the text on this object) after or before the reference label. Does
    /// nothing while this component is inactive or disabled, or without either label.
    void Reposition();

    /// The label this one follows.
    engine::Handle<engine::SpriteText> referenceLabel;
    /// Gap between the two texts, world units.
    float offset = 0.0f;
    /// Place the label before the reference instead of after it.
    bool placeBefore = false;
};
