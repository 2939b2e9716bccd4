/*
 * Registers the two fields of FontInfo with the engine's class description.
 */
#include "foundation/text/FontInfo.h"

void FontInfo::Describe(engine::ClassBuilder<FontInfo>& c) {
    c.Field("fontText", &FontInfo::fontText);
    c.Field("fontMaterial", &FontInfo::fontMaterial);
}
