#pragma once
// Keeps a text label right after (or before) a reference label: its left edge `offset` world
// units beyond the reference's right edge (before: its right edge `offset` before the
// reference's left edge), on its own height and depth. The edges are those of the texts as
// shown (a text mesh's drawn text where one draws the label, wrapped and shrunk by its text
// controller), so a longer reference text pushes the label along. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstddef>

namespace engine {
class Renderer;
class SpriteText;
class TextMesh;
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

    /// The components of one label that its edges are read from, found once per label and
    /// looked up again only when the label's object gains or loses a component.
    /// Handles, not pointers, so that an object made where a freed one was is not taken for it.
    struct LabelParts {
        engine::Handle<const engine::SpriteText> label;
        std::size_t components = 0;
        engine::Handle<const engine::Component> lastComponent;
        engine::Handle<const engine::TextMesh> mesh;
        engine::Handle<const engine::Renderer> renderer;
    };

private:
    /// The sprite text on this object, looked up again only when the object's list of
    /// components changed.
    const engine::SpriteText* OwnLabel();

    LabelParts m_own;
    LabelParts m_reference;
    engine::Handle<const engine::SpriteText> m_ownText;
    std::size_t m_ownComponents = 0;
    engine::Handle<const engine::Component> m_ownLastComponent;
};
