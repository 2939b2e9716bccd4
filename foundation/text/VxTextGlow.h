#pragma once
// The glow copy of a text: on the child object "TextGlow" that VxTextController makes, a text
// mesh with the glow material that copies its parent's text mesh and is drawn behind it
// (z offset 0.5). It follows the parent's sprite-text changes (bound after the controller, so
// it copies the wrapped text) and, each frame, the parent's font size and character size.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
class MeshRenderer;
class SpriteText;
class TextMesh;
} // namespace engine

class VxTextGlow : public engine::MonoBehaviour {
    ENGINE_CLASS(VxTextGlow, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<VxTextGlow>& c);

    /// Binds the parent object's text mesh and sprite text and builds the glow with `glowMaterial`:
    /// a mesh renderer and a text mesh copying the parent's font, font size, character size,
    /// anchor, alignment, line spacing and text. A material without "_Offset" is used with a
    /// warning. The local scale becomes (1, 1, 1).
    void Init(engine::Material* glowMaterial);
    /// After a parent text change: copies the sizes, the text, the anchor and the alignment.
    void UpdateText();
    /// Copies the parent's font size and character size where they differ.
    void UpdateTextSize();
    /// Hides (true) or shows (false) the glow's renderer.
    void Hide(bool isHidden);
    /// "_Color" of the renderer's own material: the glow material's colour times `color`.
    void SetColor(const engine::Color& color);
    engine::TextMesh* textMesh() const { return m_textMesh.Get(); }

    void Update() override { UpdateTextSize(); }
    void OnDestroy() override;

private:
    engine::MeshRenderer* Renderer();

    engine::Handle<engine::TextMesh> m_parentTextMesh;
    engine::Handle<engine::SpriteText> m_parentSpriteText;
    engine::Handle<engine::TextMesh> m_textMesh;
    engine::Handle<engine::MeshRenderer> m_meshRenderer;
    engine::Color m_initColor = engine::Color::white;
};
