/*
 * Looks up the sprite text in Awake, so the handle is ready when Start first calls Refresh.
 * Without the component, each Refresh leaves everything unchanged.
 */
#include "foundation/text/UILocalizeLabel.h"

#include "foundation/text/Language.h"

void UILocalizeLabel::Describe(engine::ClassBuilder<UILocalizeLabel>& c) {
    c.Field("key", &UILocalizeLabel::key);
    c.Method("Refresh", &UILocalizeLabel::Refresh);
}

void UILocalizeLabel::Awake() { textSprite = GetComponent<engine::SpriteText>(); }

void UILocalizeLabel::Start() { Refresh(); }

void UILocalizeLabel::Refresh() {
    if (engine::SpriteText* text = textSprite.Get()) text->SetText(Language::Get(key));
}
