#pragma once
// Lays out a screen text: the object's sprite text holds the text and its box (maximum width
// and height), the object's text mesh draws it. The controller word-wraps the text into the
// box width, shrinks the object in steps of 0.01 until the text fits the box height, applies
// the language setting's size and baseline offset once, keeps gradient shaders' colours and
// gives the text an optional glow copy ("TextGlow", VxTextGlow) drawn behind it.
//
// It re-lays the text on every sprite-text change, on UpdateText() and in the late-frame pass
// when the box width moved by more than 0.1 or the text overflows the box. Widths are measured
// through the text mesh (one character at a time, so kerning is left out) and read from its
// renderer's world-space bounds. Times are unscaled seconds.
//
// Colours: gradient shaders (their name contains "Gradient") keep their top and bottom
// colours, read at start, and SetColor tints both; other shaders get "_Color". The material is
// the renderer's own copy, so a colour change affects only this text.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Material.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class Renderer;
class SpriteText;
class TextMesh;
} // namespace engine
class VxTextGlow;

/// How a text wider than its box is fitted.
enum class eWrapMode { newline = 0, cutbeginning = 1 };

class VxTextController : public engine::MonoBehaviour {
    ENGINE_CLASS(VxTextController, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<VxTextController>& c);

    // ---- Layout settings ----
    eWrapMode m_wrapMode = eWrapMode::newline;
    /// The text's own line feeds become spaces (and doubled spaces one) before wrapping.
    bool m_overwriteLineBreaks = false;
    /// Spaces that indent a line that wrapping starts (k spaces, not 2k).
    int m_newLineSpaces = 0;
    engine::Handle<engine::Material> m_glowMaterial;
    /// The glow material on TV devices, when set.
    engine::Handle<engine::Material> m_glowMaterialBigScreens;
    /// Characters, and texts of keys, the font shows once when the controller binds.
    std::string m_cachedCharacters;
    std::vector<std::string> m_cachedLocalizedKeys;
    /// Keep the glow on device classes without in-game glow.
    bool m_IgnoreQualitySetting = false;

    /// The most shrink steps of 0.01 per layout.
    static constexpr int c_failsafeCount = 50;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Lays the sprite text out again into the text mesh. Without a sprite text or a text mesh
    /// on the object it does nothing.
    void UpdateText();
    /// Sets the text colour: with a gradient, "_TopColor" and "_BottomColor" become the
    /// material's own gradient colours times the colour; otherwise "_Color" is the colour.
    /// The glow, when there is one, takes the colour too. Without a renderer only the glow.
    void SetColor(const engine::Color& color);
    /// The material's "_Color" (white without a renderer).
    engine::Color GetShaderColor();

    /// World width of the text mesh's laid-out text.
    float TextWidth() const;
    /// Three quarters of the world height of the text mesh's laid-out text.
    float TextHeight() const;
    /// The sprite text's maximum width times CONST::WIDTH_RATIO (0 without a sprite text).
    float MaxWidth() const;
    /// The sprite text's maximum height; 0: no height limit.
    float MaxHeight() const;
    /// The result of the last wrapping.
    const std::string& WrappedText() const { return m_wrappedText; }
    /// Unscaled seconds of the last layout.
    float LastUpdateTime() const { return m_lastUpdateTime; }
    /// The glow copy; nullptr without one.
    VxTextGlow* Glow() const;

    /// The box of MaxWidth x MaxHeight placed by the text mesh's anchor, through
    /// VxPlugin::VxUtils::DrawGizmoBox (layout editor only; the line along the text width is not drawn).
    void OnDrawGizmos();

private:
    void Bind();
    void MakeGlow();
    void ReadGradient();
    void UpdateGradient();
    void FitWidth();
    void WrapNewline(const std::u32string& text);
    void WrapCutBeginning(const std::u32string& text);
    void FinishWord();
    void FlushSpaces();
    void StartLine();
    float Measure(const std::string& text);
    void ApplyLanguageSettings();

    engine::Vector3 m_initScale = engine::Vector3(1.0f, 1.0f, 1.0f);
    engine::Handle<engine::TextMesh> m_textMesh;
    engine::Handle<engine::SpriteText> m_spriteText;
    engine::Handle<engine::Renderer> m_renderer;
    engine::Handle<VxTextGlow> m_textGlow;
    float m_lastMaxWidth = 0.0f;
    float m_lastUpdateTime = 0.0f;
    std::string m_wrappedText;
    bool m_gradientRead = false;
    bool m_hasGradient = false;
    engine::Color m_topGradientColor = engine::Color::white;
    engine::Color m_bottomGradientColor = engine::Color::white;
    bool m_didOffset = false;
    // Wrapping scratch state.
    std::string m_curWord;
    float m_spaceWidth = 0.0f;
    int m_spaceCount = 0;
    float m_lineWidthSum = 0.0f;
    float m_wordWidthSum = 0.0f;
    bool m_warnedThisLayout = false;
};
