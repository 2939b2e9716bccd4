#pragma once
// Lays out a screen text and colours it. For now it only colours: gradient shaders (their
// name contains "Gradient") keep their top and bottom colours, read at start, and SetColor
// tints both; other shaders get "_Color". The material is the renderer's own copy, so a
// colour change affects only this text.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

class VxTextController : public engine::MonoBehaviour {
    ENGINE_CLASS(VxTextController, engine::MonoBehaviour)
public:
    static void Describe(engine::ClassBuilder<VxTextController>& c);

    void Start() override;

    /// Sets the text colour: with a gradient, "_TopColor" and "_BottomColor" become the
    /// material's own gradient colours times the colour; otherwise "_Color" is the colour.
    /// Does nothing on an object without a renderer.
    void SetColor(const engine::Color& color);
    /// The material's "_Color" (white without a renderer).
    engine::Color GetShaderColor();

private:
    void ReadGradient();

    bool m_gradientRead = false;
    bool m_hasGradient = false;
    engine::Color m_topGradientColor = engine::Color::white;
    engine::Color m_bottomGradientColor = engine::Color::white;
};
