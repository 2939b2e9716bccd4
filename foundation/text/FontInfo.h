#pragma once
// Names a font and its material in a layout, for tools and screens that pick fonts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Font.h"
#include "engine/data/Material.h"

class FontInfo : public engine::MonoBehaviour {
    ENGINE_CLASS(FontInfo, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<FontInfo>& c);

    engine::Font* FontText() const { return fontText.Get(); }
    engine::Material* FontMaterial() const { return fontMaterial.Get(); }

private:
    engine::Handle<engine::Font> fontText;
    engine::Handle<engine::Material> fontMaterial;
};
