/*
 * Sets the font file of a sprite text to suit the current language. Awake finds the sprite text
 * and binds RefreshFont to its text changes, Start applies the font once, and OnDestroy removes
 * the binding. RefreshFont turns the chosen font asset into a file path, which is what the sprite
 * text takes.
 */
#include "foundation/text/AutoFont.h"

#include "foundation/text/Language.h"

#include "engine/core/Log.h"
#include "engine/data/FileSystem.h"
#include "engine/data/Resources.h"

#include <string>

namespace {

// The sprite text measures with a font file; a font asset knows only its resource path, so
// find the file among the extensions fonts load from.
std::string FontFilePath(const engine::Font& font) {
    if (font.ResourcePath().empty()) return {};
    const std::string base = engine::Resources::Folder() + "/" + font.ResourcePath();
    // The order decides when several files exist: a .ttf is taken before an .otf.
    for (const char* extension : {".ttf", ".otf", ".font"})
        if (engine::File::Exists(base + extension)) return base + extension;
    return {};
}

} // namespace

void AutoFont::Describe(engine::ClassBuilder<AutoFont>& c) {
    c.Field("m_languages", &AutoFont::m_languages);
    c.Field("m_changedFonts", &AutoFont::m_changedFonts);
    c.Field("m_changedFontMats", &AutoFont::m_changedFontMats);
    c.Method("RefreshFont", &AutoFont::RefreshFont);
}

void AutoFont::Awake() {
    m_label = GetComponent<engine::SpriteText>();
    if (engine::SpriteText* label = m_label.Get()) label->TextChanged().Bind(this, &AutoFont::RefreshFont);
}

void AutoFont::Start() { RefreshFont(); }

void AutoFont::OnDestroy() {
    // Must name the same object and method as the Bind in Awake, or the sprite text would keep
    // calling a destroyed component.
    if (engine::SpriteText* label = m_label.Get()) label->TextChanged().Unbind(this, &AutoFont::RefreshFont);
}

void AutoFont::RefreshFont() {
    engine::SpriteText* label = m_label.Get();
    if (label == nullptr) return;
    const LanguageCode current = Language::CurrentLanguage();
    for (std::size_t i = 0; i < m_languages.size(); ++i) {
        // Only the first match is tried: each path below returns, even when that entry has no
        // usable font.
        if (m_languages[i] != current) continue;
        // The font list may be shorter than m_languages, so the index is checked before it is
        // used.
        const engine::Font* font = i < m_changedFonts.size() ? m_changedFonts[i].Get() : nullptr;
        if (font == nullptr) {
            engine::Log::Warning("AutoFont: no font for " + std::string(LanguageCodeName(current)) + " at entry " +
                                     std::to_string(i) + "; the font stays.",
                                 this);
            return;
        }
        const std::string path = FontFilePath(*font);
        if (path.empty()) {
            engine::Log::Warning("AutoFont: the font \"" + font->GetName() + "\" has no font file; the font stays.", this);
            return;
        }
        label->SetFontPath(path);
        return;
    }
}
