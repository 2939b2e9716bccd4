#pragma once
// Sets the sprite text of its object to the text of a key in the current language when it
// starts, and again on Refresh (the screen overlay refreshes its labels when it is enabled).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/SpriteText.h"

#include <string>

class UILocalizeLabel : public engine::MonoBehaviour {
    ENGINE_CLASS(UILocalizeLabel, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<UILocalizeLabel>& c);

    /// The text key, set in the layout.
    std::string key;

    /// Sets the sprite text to Language::Get(key); does nothing without a sprite text.
    void Refresh();

    void Awake() override;
    void Start() override;

private:
    engine::Handle<engine::SpriteText> textSprite;
};
