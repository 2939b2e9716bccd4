#include "ui/AlignAfterLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/SpriteText.h"

void AlignAfterLabel::Describe(engine::ClassBuilder<AlignAfterLabel>& c) {
    c.Field("referenceLabel", &AlignAfterLabel::referenceLabel);
    c.Field("offset", &AlignAfterLabel::offset);
    c.Field("placeBefore", &AlignAfterLabel::placeBefore);
    c.Method("Reposition", &AlignAfterLabel::Reposition);
}

namespace {

/// A label's left and right edge in world x, relative to its object's position.
struct Edges {
    float left, right;
};

/// Whether `object`'s components are still the `count` ones ending with `last`: a component
/// added or removed changes one or the other.
bool SameComponents(const engine::GameObject& object, std::size_t count, const engine::Handle<const engine::Component>& last) {
    const auto& components = object.Components();
    return components.size() == count && (count == 0 || last.Get() == components.back().get());
}

engine::Handle<const engine::Component> LastOf(const engine::GameObject& object) {
    const auto& components = object.Components();
    return components.empty() ? nullptr : components.back().get();
}

/// `parts` made current for `label`: a label whose object kept its components keeps the
/// components found before.
const AlignAfterLabel::LabelParts& PartsOf(const engine::SpriteText& label, AlignAfterLabel::LabelParts& parts) {
    const engine::GameObject& object = *label.GetGameObject();
    if (parts.label.Get() != &label || !SameComponents(object, parts.components, parts.lastComponent)) {
        parts.label = &label;
        parts.components = object.Components().size();
        parts.lastComponent = LastOf(object);
        parts.mesh = label.GetComponent<engine::TextMesh>();
        parts.renderer = label.GetComponent<engine::Renderer>();
    }
    return parts;
}

/// `x`: the label's world position's x.
Edges EdgesOf(const engine::SpriteText& label, float x, AlignAfterLabel::LabelParts& cache) {
    // Where a text mesh draws the label, its text controller may have wrapped and shrunk the
    // text: the renderer's bounds are the text as shown. Otherwise the sprite text's own layout;
    // the HUD's labels are not turned, so its local widths are world widths.
    const AlignAfterLabel::LabelParts& parts = PartsOf(label, cache);
    const engine::TextMesh* mesh = parts.mesh.Get();
    const engine::Renderer* renderer = parts.renderer.Get();
    if (mesh && renderer && mesh->HasLines()) {
        const engine::Bounds drawn = renderer->GetBounds();
        return {drawn.Min().x - x, drawn.Max().x - x};
    }
    const engine::Rect rect = label.LocalRect();
    return {rect.x, rect.x + rect.width};
}

} // namespace

const engine::SpriteText* AlignAfterLabel::OwnLabel() {
    const engine::GameObject& object = *GetGameObject();
    const engine::SpriteText* text = m_ownText.Get();
    if (!text || !SameComponents(object, m_ownComponents, m_ownLastComponent)) {
        text = GetComponent<engine::SpriteText>();
        m_ownText = text;
        m_ownComponents = object.Components().size();
        m_ownLastComponent = LastOf(object);
    }
    return text;
}

void AlignAfterLabel::Reposition() {
    if (!IsActiveAndEnabled()) return;
    const engine::SpriteText* reference = referenceLabel.Get();
    const engine::SpriteText* label = OwnLabel();
    if (!reference || !label) return;
    const float refX = reference->GetTransform()->Position().x;
    engine::Transform* transform = GetTransform();
    engine::Vector3 position = transform->Position();
    const Edges ref = EdgesOf(*reference, refX, m_reference);
    const Edges own = EdgesOf(*label, position.x, m_own);
    position.x = placeBefore ? refX + ref.left - offset - own.right : refX + ref.right + offset - own.left;
    transform->SetPosition(position);
}
