/*
 * Fits a text into a box by writing trial strings into the text mesh, reading back the renderer's
 * bounds and then writing the wrapped result. Awake binds the components and lays the text out
 * first; the glow and the gradient come after, since both read the laid-out mesh. UpdateText is
 * the entry to each layout: it runs FitWidth, repeatedly while it shrinks the object, and then
 * applies the language settings, which can start one more layout. The wrapping methods share
 * scratch fields that FitWidth resets, so they rely on being called from there.
 */
#include "foundation/text/VxTextController.h"

#include "content/device/QUALITY_SPECS.h"
#include "foundation/game/CONST.h"
#include "foundation/settings/GAME_SETTINGS.h"
#include "foundation/game/GameUtil.h"
#include "foundation/text/Language.h"
#include "foundation/text/LanguageFontHandler.h"
#include "foundation/text/VxTextGlow.h"
#include "foundation/plugin/VxUtils.h"
#include "services/device/VxEtcetera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Application.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/text/Unicode.h"
#include "engine/ui/SpriteText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::string Utf8Of(char32_t ch) { return engine::Utf32ToUtf8(std::u32string_view(&ch, 1)); }

// An empty text counts as white space too. Spaces and line feeds are never collected into a word,
// so in FinishWord this catches words made of tabs or carriage returns.
bool IsOnlyWhiteSpace(const std::string& text) {
    return text.find_first_not_of(" \t\n\r") == std::string::npos;
}

} // namespace

void VxTextController::Describe(engine::ClassBuilder<VxTextController>& c) {
    c.Field("m_wrapMode", &VxTextController::m_wrapMode);
    c.Field("m_overwriteLineBreaks", &VxTextController::m_overwriteLineBreaks);
    c.Field("m_newLineSpaces", &VxTextController::m_newLineSpaces);
    c.Field("m_glowMaterial", &VxTextController::m_glowMaterial);
    c.Field("m_glowMaterialBigScreens", &VxTextController::m_glowMaterialBigScreens);
    c.Field("m_cachedCharacters", &VxTextController::m_cachedCharacters);
    c.Field("m_cachedLocalizedKeys", &VxTextController::m_cachedLocalizedKeys);
    c.Field("m_IgnoreQualitySetting", &VxTextController::m_IgnoreQualitySetting);
    c.Method("UpdateText", &VxTextController::UpdateText);
    c.Method("SetColor", &VxTextController::SetColor);
}

// ---- Creation ----

void VxTextController::Awake() {
    // UpdateText returns early until Bind has set the handles. The glow is made after the first
    // layout, so it copies text that is already wrapped and a character size already adapted to
    // the language.
    Bind();
    UpdateText();
    if (engine::Application::IsPlaying()) MakeGlow();
    ReadGradient();
    UpdateGradient();
}

void VxTextController::Bind() {
    // The scale is stored together with the first lookup of the sprite text, before a layout can
    // shrink it, because each height fit starts again from this value.
    if (!m_spriteText.Get()) {
        m_initScale = GetTransform()->LocalScale();
        m_spriteText = GetComponent<engine::SpriteText>();
        if (engine::SpriteText* sprite = m_spriteText.Get()) sprite->TextChanged().Bind(this, &VxTextController::UpdateText);
    }
    if (!m_renderer.Get()) m_renderer = GetComponent<engine::Renderer>();
    if (m_textMesh.Get()) return;
    m_textMesh = GetComponent<engine::TextMesh>();
    engine::TextMesh* mesh = m_textMesh.Get();
    if (!mesh) return;
    const auto filter = QUALITY_SPECS::GetFontFilterMode() == 0 ? engine::FontFilterMode::Point : engine::FontFilterMode::Bilinear;
    if (mesh->FilterMode() != filter) mesh->SetFilterMode(filter);
    // A layout spacing of exactly 1 is meant as it is; others follow the language.
    if (mesh->LineSpacing() != 1.0f) mesh->SetLineSpacing(GAME_SETTINGS::GetLanguageLineSpacing());
    // Showing a text once makes the font prepare its glyphs before they are first needed.
    const std::string shown = mesh->Text();
    auto prepare = [&](std::string text) {
        mesh->SetText(std::move(text));
        (void)mesh->Quads();
        mesh->SetText(shown);
    };
    if (!m_cachedCharacters.empty()) prepare(m_cachedCharacters);
    for (const std::string& key : m_cachedLocalizedKeys) prepare(Language::Get(key));
}

void VxTextController::MakeGlow() {
    // With both materials cleared, the choice below yields null and no glow object is made.
    if (!QUALITY_SPECS::HasIngameGlow() && !m_IgnoreQualitySetting) {
        m_glowMaterial = nullptr;
        m_glowMaterialBigScreens = nullptr;
    }
    const bool isTV = VxPlugin::VxEtcetera::IsAmazonTV() || VxPlugin::VxEtcetera::IsGoogleTV();
    // A TV without its own material falls back to the ordinary glow material.
    engine::Material* material = isTV && m_glowMaterialBigScreens.Get() ? m_glowMaterialBigScreens.Get() : m_glowMaterial.Get();
    if (!material || m_textGlow.Get()) return;

    engine::Transform* self = GetTransform();
    // An existing child of this name is destroyed at once, so it is gone before the new one is
    // created.
    if (engine::Transform* old = self->Find("TextGlow")) engine::Object::DestroyImmediate(old->GetGameObject());
    engine::GameObject* glowObject = engine::GameObject::Create("TextGlow");
    glowObject->GetTransform()->SetParent(self, false);
    glowObject->GetTransform()->SetLocalPosition(engine::Vector3::zero);
    glowObject->GetTransform()->SetLocalRotation(engine::Quaternion::identity);
    glowObject->SetTag(GetGameObject()->GetTag());
    glowObject->SetLayer(GetGameObject()->GetLayer());
    VxTextGlow* glow = glowObject->AddComponent<VxTextGlow>();
    glow->Init(material);
    m_textGlow = glow;

    // The copies are filled in while the object is inactive, so that they first run with
    // their language and size.
    const std::vector<LanguageFontHandler*> handlers = GetComponents<LanguageFontHandler>();
    if (handlers.empty()) return;
    glowObject->SetActive(false);
    std::vector<LanguageFontHandler*> copies;
    for (const LanguageFontHandler* handler : handlers) {
        auto* copy = glowObject->AddComponent<LanguageFontHandler>();
        copy->m_language = handler->m_language;
        copy->m_size = handler->m_size;
        copies.push_back(copy);
    }
    glowObject->SetActive(true);
    for (LanguageFontHandler* copy : copies) copy->Refresh();
}

void VxTextController::OnDestroy() {
    // Unbinding keeps the sprite text from calling a controller that no longer exists.
    if (engine::SpriteText* sprite = m_spriteText.Get()) sprite->TextChanged().Unbind(this, &VxTextController::UpdateText);
}

VxTextGlow* VxTextController::Glow() const { return m_textGlow.Get(); }

// ---- Sizes ----

float VxTextController::TextWidth() const {
    // World bounds follow the object's scale, so shrinking the object also narrows the measured
    // text and lets more characters fit on a line.
    const engine::Renderer* renderer = m_renderer.Get();
    return renderer ? renderer->GetBounds().Size().x : 0.0f;
}

float VxTextController::TextHeight() const {
    const engine::Renderer* renderer = m_renderer.Get();
    // The extent is half the height, so a text 4 units high counts as 1.5 * 2 = 3 and passes in a
    // box with a maximum height of 3.
    return renderer ? 1.5f * renderer->GetBounds().extents.y : 0.0f;
}

float VxTextController::MaxWidth() const {
    const engine::SpriteText* sprite = m_spriteText.Get();
    return sprite ? sprite->MaxWidth() * CONST::WIDTH_RATIO : 0.0f;
}

float VxTextController::MaxHeight() const {
    const engine::SpriteText* sprite = m_spriteText.Get();
    return sprite ? sprite->MaxHeight() : 0.0f;
}

// ---- Layout ----

void VxTextController::UpdateText() {
    m_lastUpdateTime = engine::Time::UnscaledTime();
    if (!m_spriteText.Get() || !m_textMesh.Get()) return;
    // Cleared once per layout, not per wrapping: the shrink loop can wrap the same text up to 51
    // times, and the warning should appear once.
    m_warnedThisLayout = false;
    engine::Transform* transform = GetTransform();
    if (MaxHeight() != 0.0f && engine::Application::IsPlaying()) {
        // Starting from the original scale lets a text grow back when it has become shorter since
        // the last layout.
        transform->SetLocalScale(m_initScale);
        FitWidth();
        int steps = 0;
        while (TextHeight() > MaxHeight()) {
            // Tested before each step, so a scale of 1 goes down to about 0.5 at the lowest. A
            // text still too high then keeps that last scale and its wrapping.
            if (steps == c_failsafeCount) {
                engine::Log::Error("Cannot adapt text to max height!", this);
                break;
            }
            // The step is taken from x alone; y takes the same value and z becomes 1. The text
            // must be wrapped again afterwards, because the line breaks found at the larger scale
            // no longer match the measured widths.
            const float s = transform->LocalScale().x - 0.01f;
            transform->SetLocalScale(engine::Vector3(s, s, 1.0f));
            FitWidth();
            ++steps;
        }
    } else {
        FitWidth();
    }
    ApplyLanguageSettings();
}

void VxTextController::FitWidth() {
    const float maxWidth = MaxWidth();
    if (maxWidth > 0.0f) {
        std::string text = m_spriteText.Get()->Text();
        m_curWord.clear();
        m_spaceCount = 0;
        m_lineWidthSum = 0.0f;
        m_wordWidthSum = 0.0f;
        // A font whose space has no width (or a negative one) lays out with a space width of 0.
        m_spaceWidth = std::max(Measure("x x") - Measure("xx"), 0.0f);
        // Line feeds turn into spaces first, so the pairs they form are reduced as well. A run is
        // halved, rounding up, rather than reduced to one: "a\n \nb" becomes three spaces between
        // the letters and then two.
        if (m_overwriteLineBreaks) {
            std::replace(text.begin(), text.end(), '\n', ' ');
            std::string single;
            single.reserve(text.size());
            for (std::size_t i = 0; i < text.size(); ++i) {
                single += text[i];
                if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') ++i; // one pass, as a replace
            }
            text = std::move(single);
        }
        m_wrappedText.clear();
        // Wrapping works on whole code points, so a character of several UTF-8 bytes is measured
        // and cut as one.
        const std::u32string characters = engine::Utf8ToUtf32(text);
        if (m_wrapMode == eWrapMode::cutbeginning)
            WrapCutBeginning(characters);
        else
            WrapNewline(characters);
        // Measuring has overwritten the mesh's text, so the result has to be written last.
        m_textMesh.Get()->SetText(m_wrappedText);
    }
    // Stored even when nothing was wrapped, so LateUpdate does not take the same box width for a
    // change again.
    m_lastMaxWidth = maxWidth;
}

// Replaces the mesh's text as a side effect, so a caller must set the final text afterwards. The
// tag case needs m_spaceWidth to be known already: with spaces 0.3 wide, "<b>" counts as -0.6.
float VxTextController::Measure(const std::string& text) {
    // A markup tag on its own counts as minus two spaces: what a tag costs where it sits
    // between words.
    if (text.size() >= 2 && text.front() == '<' && text.back() == '>') return -2.0f * m_spaceWidth;
    m_textMesh.Get()->SetText(text);
    return TextWidth();
}

// Spaces are counted first and written later, so those still pending when a line starts can be
// dropped.
void VxTextController::FlushSpaces() {
    m_wrappedText.append(static_cast<std::size_t>(m_spaceCount), ' ');
    m_lineWidthSum += static_cast<float>(m_spaceCount) * m_spaceWidth;
    m_spaceCount = 0;
}

void VxTextController::FinishWord() {
    // At the start of a line the pending spaces are not written here, so a line of nothing but
    // spaces comes out empty. Indents before a word are still written, by the FlushSpaces call in
    // WrapNewline.
    if (m_lineWidthSum > 0.0f) FlushSpaces();
    if (!m_curWord.empty() && !IsOnlyWhiteSpace(m_curWord)) m_wrappedText += m_curWord;
    m_lineWidthSum += m_wordWidthSum;
    m_wordWidthSum = 0.0f;
    m_curWord.clear();
}

void VxTextController::StartLine() {
    m_wrappedText += '\n';
    m_spaceCount = 0;
    m_lineWidthSum = 0.0f;
}

// Collects a word in m_curWord and writes it only when a space, line feed, tag or the end finishes
// it, so a word that overflows can still move to the next line whole. With letters 1 wide, spaces
// 0.5 and a box of 3, "ab cd" reaches 1 + 2 + 0.5 = 3.5 at the c and becomes "ab\ncd". With a box
// of 4 the c still fits and its space is written; the d then overflows, giving "ab \ncd".
void VxTextController::WrapNewline(const std::u32string& text) {
    const float maxWidth = MaxWidth();
    bool inTag = false;
    for (const char32_t ch : text) {
        // Tags are copied unmeasured and take no room on the line. A tag finishes the word before
        // it, so a break may follow it: in a box of 3, "ab<b>cd" becomes "ab<b>\ncd".
        if (ch == U'<') {
            FinishWord();
            m_wrappedText += '<';
            inTag = true;
            continue;
        }
        if (inTag) {
            m_wrappedText += Utf8Of(ch);
            if (ch == U'>') inTag = false;
            continue;
        }
        const bool space = ch == U' ', lineFeed = ch == U'\n';
        const std::string character = Utf8Of(ch);
        if (!space && !lineFeed) m_wordWidthSum += Measure(character);
        // A word exactly as wide as the box still fits. With letters 1 wide and a box of 4,
        // "abcdef" is cut at the e, giving "abcd\nef"; the rest starts without an indent.
        if (m_wordWidthSum > maxWidth) {
            // The word alone is wider than the box: it is cut at this character.
            m_wrappedText += m_curWord;
            m_wrappedText += '\n';
            m_spaceCount = 0;
            m_lineWidthSum = 0.0f;
            m_wordWidthSum = Measure(character);
            m_curWord.clear();
        } else if (m_wordWidthSum > 0.0f &&
                   m_wordWidthSum + m_lineWidthSum + m_spaceWidth * static_cast<float>(m_spaceCount) > maxWidth) {
            // The current word is not yet in m_wrappedText, so the line feed lands before it. A
            // negative indent counts as 0, because the conversion to an unsigned size would turn
            // it into a huge count.
            StartLine();
            // The indent counts as the line's first width, so the rest of the line fits after it.
            m_wrappedText.append(static_cast<std::size_t>(std::max(m_newLineSpaces, 0)), ' ');
            m_lineWidthSum = static_cast<float>(std::max(m_newLineSpaces, 0)) * m_spaceWidth;
        }
        if (space) {
            FinishWord();
            ++m_spaceCount;
        } else if (lineFeed) {
            FinishWord();
            StartLine();
        } else {
            FlushSpaces();
            m_curWord += character;
        }
    }
    // The rest of the text after the open tag has been copied unwrapped; it stays in the result.
    if (inTag) engine::Log::Error("End of tag not found in text:" + m_spriteText.Get()->Text(), this);
    FinishWord();
}

// Grows a tail from the end one character at a time and keeps the last one that fits: with
// characters 1 wide and a box of 3, "12345" becomes "345". The whole tail is measured each time,
// not the sum of single characters, and line feeds get no handling of their own.
void VxTextController::WrapCutBeginning(const std::u32string& text) {
    const float maxWidth = MaxWidth();
    std::u32string tail;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        std::u32string candidate = *it + tail;
        if (Measure(engine::Utf32ToUtf8(candidate)) > maxWidth) break;
        tail = std::move(candidate);
    }
    m_wrappedText = engine::Utf32ToUtf8(tail);
    if (tail.empty() && !text.empty() && !m_warnedThisLayout) {
        m_warnedThisLayout = true;
        engine::Log::Warning("VxTextController.UpdateText: " + GetName() + ": box width " + std::to_string(maxWidth) +
                                 " is narrower than the last character of \"" + m_spriteText.Get()->Text() +
                                 "\"; the text is left empty.",
                             this);
    }
}

// The size ratio and the offset must be applied once only; a ratio of 0.9 applied twice would give
// 0.81. A text of ASCII characters returns without setting m_didOffset, so a later text with other
// characters still gets the adjustment. A language offset of 0 also skips the size ratio.
void VxTextController::ApplyLanguageSettings() {
    engine::TextMesh* mesh = m_textMesh.Get();
    if (m_didOffset || GAME_SETTINGS::GetLanguageOffset() == 0.0f || GameUtil::ContainsOnlyASCIICharacter(mesh->Text()))
        return;
    mesh->SetCharacterSize(mesh->CharacterSize() * GAME_SETTINGS::GetLanguageCharacterSizeRatio());
    if (VxTextGlow* glow = m_textGlow.Get())
        if (engine::TextMesh* glowMesh = glow->textMesh()) glowMesh->SetCharacterSize(mesh->CharacterSize());
    // The height of the first character alone.
    const std::string shown = mesh->Text();
    // Measured after the size change, so the offset matches the new size: an offset of 0.1 and a
    // height of 2 move the object down by 0.2. The shown text is put back because UpdateText does
    // not rewrite it when the box has no width.
    const std::u32string characters = engine::Utf8ToUtf32(shown);
    float firstHeight = 0.0f;
    if (!characters.empty()) {
        mesh->SetText(Utf8Of(characters.front()));
        firstHeight = TextHeight();
        mesh->SetText(shown);
    }
    engine::Transform* transform = GetTransform();
    transform->SetPosition(transform->Position() + engine::Vector3::down * (GAME_SETTINGS::GetLanguageOffset() * firstHeight));
    // Must be set before UpdateText, which calls this method again and would otherwise recurse
    // without end. The new layout is needed because the changed character size changes the widths.
    m_didOffset = true;
    UpdateText();
}

void VxTextController::LateUpdate() {
    const float maxWidth = MaxWidth();
    // The overflow test applies only to a box with a width; without that condition, an unlimited
    // text would be laid out again each frame.
    if (std::fabs(maxWidth - m_lastMaxWidth) > 0.1f || (maxWidth > 0.0f && TextWidth() > maxWidth)) UpdateText();
}

// ---- Colour ----

void VxTextController::ReadGradient() {
    // The colours are read once and kept as the base for tinting, so repeated SetColor calls do
    // not multiply onto an already tinted colour. The flag is set only after a material was found,
    // so an earlier call without one can be repeated.
    if (m_gradientRead) return;
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    const engine::Material* shared = renderer ? renderer->SharedMaterial() : nullptr;
    if (!shared) return;
    m_gradientRead = true;
    m_hasGradient = shared->ShaderName().find("Gradient") != std::string::npos;
    if (m_hasGradient) {
        m_topGradientColor = shared->GetColor("_TopColor");
        m_bottomGradientColor = shared->GetColor("_BottomColor");
    }
}

void VxTextController::UpdateGradient() {
    if (!engine::Application::IsPlaying() || !m_hasGradient) return;
    engine::Renderer* renderer = m_renderer.Get();
    const engine::TextMesh* mesh = m_textMesh.Get();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material || !mesh) return;
    // The shader's gradient runs over the text's height from where the anchor puts the origin.
    const int row = static_cast<int>(mesh->Anchor()) / 3;
    // Anchor values 0 to 2 give row 0, 3 to 5 row 1 and 6 to 8 row 2. For a text height of 5 the
    // results are -2, 0.125 and 2. The height is that of the first layout, since Awake is the one
    // caller.
    const float magic = row == 1 ? TextHeight() * 0.025f : row == 2 ? TextHeight() / 2.5f : TextHeight() / -2.5f;
    material->SetFloat("_Magic", magic);
}

void VxTextController::SetColor(const engine::Color& color) {
    // A caller may colour a label before the first frame ran its start.
    ReadGradient();
    // Looked up here instead of taken from m_renderer, which is empty until Bind has run.
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (engine::Material* material = renderer ? renderer->GetMaterial() : nullptr) {
        if (m_hasGradient) {
            material->SetColor("_TopColor", m_topGradientColor * color);
            material->SetColor("_BottomColor", m_bottomGradientColor * color);
        } else {
            material->SetColor("_Color", color);
        }
    }
    if (VxTextGlow* glow = m_textGlow.Get()) glow->SetColor(color);
}

// With a gradient shader this does not report the tint, because SetColor then writes the top and
// bottom colours instead of "_Color".
engine::Color VxTextController::GetShaderColor() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    const engine::Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    return material ? material->GetColor("_Color") : engine::Color::white;
}

// ---- Layout editor ----

void VxTextController::OnDrawGizmos() {
    const engine::TextMesh* mesh = m_textMesh.Get();
    if (!mesh) return;
    const engine::Vector2 pivot = engine::AnchorPivot(mesh->Anchor());
    const engine::Vector3 at = GetTransform()->Position();
    const float width = MaxWidth(), height = MaxHeight();
    // The pivot is the fraction of the box that lies left of and below the object: at x = 10 with
    // a width of 4 and a pivot of 0.5, the box runs from 8 to 12.
    const float left = at.x - pivot.x * width, bottom = at.y - pivot.y * height;
    VxPlugin::VxUtils::DrawGizmoBox(left, left + width, bottom + height, bottom);
}
