#include "ui/AlignAfterLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/SpriteText.h"

void AlignAfterLabel::Describe(engine::ClassBuilder<AlignAfterLabel>& c) {
    c.Field("referenceLabel", &AlignAfterLabel::referenceLabel);
    c.Field("offset", &AlignAfterLabel::offset);
    c.Field("placeBefore", &AlignAfterLabel::placeBefore);
    c.Method("Reposition", &AlignAfterLabel::Reposition);
}

void AlignAfterLabel::Reposition() {
    if (!IsActiveAndEnabled()) return;
    const engine::SpriteText* reference = referenceLabel.Get();
    const engine::SpriteText* label = GetComponent<engine::SpriteText>();
    if (!reference || !label) return;
    // Edges in world x; the HUD's labels are neither turned nor scaled, so local widths are
    // world widths.
    const engine::Rect ref = reference->LocalRect();
    const engine::Rect own = label->LocalRect();
    const float refX = reference->GetTransform()->Position().x;
    engine::Transform* transform = GetTransform();
    engine::Vector3 position = transform->Position();
    position.x = placeBefore ? refX + ref.x - offset - (own.x + own.width) : refX + ref.x + ref.width + offset - own.x;
    transform->SetPosition(position);
}
