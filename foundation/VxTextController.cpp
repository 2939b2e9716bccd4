/*
 * Tints a text through its renderer's material, changing either the two gradient colours or the
 * single "_Color". The gradient colours are read once from the shared material, at start or at an
 * earlier SetColor, and each tint multiplies those stored colours.
 */
#include "foundation/VxTextController.h"

#include "engine/core/GameObject.h"
#include "engine/data/Material.h"
#include "engine/render/Renderer.h"

#include <string>

void VxTextController::Describe(engine::ClassBuilder<VxTextController>& c) {
    (void)c;
}

void VxTextController::Start() { ReadGradient(); }

void VxTextController::ReadGradient() {
    if (m_gradientRead) return;
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    const engine::Material* shared = renderer ? renderer->SharedMaterial() : nullptr;
    // Returns before the flag is set, so a later call can try again once there is a renderer with
    // a material.
    if (!shared) return;
    m_gradientRead = true;
    m_hasGradient = shared->ShaderName().find("Gradient") != std::string::npos;
    if (m_hasGradient) {
        m_topGradientColor = shared->GetColor("_TopColor");
        m_bottomGradientColor = shared->GetColor("_BottomColor");
    }
}

void VxTextController::SetColor(const engine::Color& color) {
    // A caller may colour a label before the first frame ran its start.
    ReadGradient();
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    engine::Material* material = renderer ? renderer->GetMaterial() : nullptr;
    if (!material) return;
    if (m_hasGradient) {
        // Tints do not build up: half grey set twice gives half the gradient's brightness, not a
        // quarter, and white restores it.
        material->SetColor("_TopColor", m_topGradientColor * color);
        material->SetColor("_BottomColor", m_bottomGradientColor * color);
    } else {
        material->SetColor("_Color", color);
    }
}

engine::Color VxTextController::GetShaderColor() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    const engine::Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    return material ? material->GetColor("_Color") : engine::Color::white;
}
