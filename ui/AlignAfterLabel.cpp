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

Edges EdgesOf(const engine::SpriteText& label) {
    // Where a text mesh draws the label, its text controller may have wrapped and shrunk the
    // text: the renderer's bounds are the text as shown. Otherwise the sprite text's own layout;
    // the HUD's labels are not turned, so its local widths are world widths.
    const engine::TextMesh* mesh = label.GetComponent<engine::TextMesh>();
    const engine::Renderer* renderer = label.GetComponent<engine::Renderer>();
    if (mesh && renderer && mesh->HasLines()) {
        const engine::Bounds drawn = renderer->GetBounds();
        const float x = label.GetTransform()->Position().x;
        return {drawn.Min().x - x, drawn.Max().x - x};
    }
    const engine::Rect rect = label.LocalRect();
    return {rect.x, rect.x + rect.width};
}

} // namespace

void AlignAfterLabel::Reposition() {
    if (!IsActiveAndEnabled()) return;
    const engine::SpriteText* reference = referenceLabel.Get();
    const engine::SpriteText* label = GetComponent<engine::SpriteText>();
    if (!reference || !label) return;
    const Edges ref = EdgesOf(*reference);
    const Edges own = EdgesOf(*label);
    const float refX = reference->GetTransform()->Position().x;
    engine::Transform* transform = GetTransform();
    engine::Vector3 position = transform->Position();
    position.x = placeBefore ? refX + ref.left - offset - own.right : refX + ref.right + offset - own.left;
    transform->SetPosition(position);
}
