/*
 * Mirrors the parent's text mesh without any wrapping of its own: it takes over the text the
 * controller has already laid out. Init makes the components and the event binding, and until it
 * has run the other methods find no mesh or renderer and do nothing. After that, text arrives
 * through the sprite text's event and sizes through the frame update, while colour and visibility
 * are set from outside.
 */
#include "foundation/text/VxTextGlow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/SpriteText.h"

void VxTextGlow::Describe(engine::ClassBuilder<VxTextGlow>& c) {
    c.Method("UpdateText", &VxTextGlow::UpdateText);
    c.Method("Hide", &VxTextGlow::Hide);
}

// Call it once, after the object has its parent: the sources are looked up there, and each call
// adds new components. The parent's text is copied here because the event reports later changes
// only.
void VxTextGlow::Init(engine::Material* glowMaterial) {
    engine::Transform* parent = GetTransform()->GetParent();
    engine::GameObject* parentObject = parent ? parent->GetGameObject() : nullptr;
    if (parentObject) {
        m_parentTextMesh = parentObject->GetComponent<engine::TextMesh>();
        m_parentSpriteText = parentObject->GetComponent<engine::SpriteText>();
    }
    if (engine::SpriteText* sprite = m_parentSpriteText.Get()) sprite->TextChanged().Bind(this, &VxTextGlow::UpdateText);

    auto* renderer = GetGameObject()->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(glowMaterial);
    m_meshRenderer = renderer;
    auto* mesh = GetGameObject()->AddComponent<engine::TextMesh>();
    m_textMesh = mesh;
    if (const engine::TextMesh* source = m_parentTextMesh.Get()) {
        mesh->SetFontPath(source->FontPath());
        mesh->SetFontSize(source->FontSize());
        mesh->SetCharacterSize(source->CharacterSize());
        mesh->SetAnchor(source->Anchor());
        mesh->SetAlignment(source->Alignment());
        mesh->SetLineSpacing(source->LineSpacing());
        mesh->SetText(source->Text());
    }
    mesh->SetOffsetZ(0.5f); // behind the parent's text
    if (glowMaterial) {
        // Without "_Color" the base stays white, so a later tint is not darkened by it.
        if (glowMaterial->HasProperty("_Color")) m_initColor = glowMaterial->GetColor("_Color");
        if (!glowMaterial->HasProperty("_Offset"))
            engine::Log::Warning("WARNING: Glow material should have _Offset property!", this);
    }
    // At local scale 1 the glow takes over the parent's scale, including any shrinking to fit the
    // box height.
    GetTransform()->SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

// Runs each frame, so it writes only sizes that differ and otherwise leaves the mesh untouched.
void VxTextGlow::UpdateTextSize() {
    const engine::TextMesh* source = m_parentTextMesh.Get();
    engine::TextMesh* mesh = m_textMesh.Get();
    if (!source || !mesh) return;
    if (mesh->FontSize() != source->FontSize()) mesh->SetFontSize(source->FontSize());
    if (mesh->CharacterSize() != source->CharacterSize()) mesh->SetCharacterSize(source->CharacterSize());
}

// Font and line spacing are not copied again; they keep the values Init found.
void VxTextGlow::UpdateText() {
    UpdateTextSize();
    const engine::TextMesh* source = m_parentTextMesh.Get();
    engine::TextMesh* mesh = m_textMesh.Get();
    if (!source || !mesh) return;
    mesh->SetText(source->Text());
    mesh->SetAnchor(source->Anchor());
    mesh->SetAlignment(source->Alignment());
}

engine::MeshRenderer* VxTextGlow::Renderer() {
    if (!m_meshRenderer.Get()) m_meshRenderer = GetComponent<engine::MeshRenderer>();
    return m_meshRenderer.Get();
}

// Only the renderer is switched, so a hidden glow keeps following the text and is up to date when
// shown again.
void VxTextGlow::Hide(bool isHidden) {
    if (engine::MeshRenderer* renderer = Renderer()) renderer->SetEnabled(!isHidden);
}

void VxTextGlow::SetColor(const engine::Color& color) {
    engine::MeshRenderer* renderer = Renderer();
    // Multiplies the stored base colour, not the current one, so calls do not add up: a base of
    // 0.8 tinted with 0.5 gives 0.4 each time.
    if (engine::Material* material = renderer ? renderer->GetMaterial() : nullptr)
        material->SetColor("_Color", m_initColor * color);
}

void VxTextGlow::OnDestroy() {
    // Removes the binding made in Init, so the parent's sprite text does not call a destroyed
    // glow.
    if (engine::SpriteText* sprite = m_parentSpriteText.Get()) sprite->TextChanged().Unbind(this, &VxTextGlow::UpdateText);
}
