/*
 * Finds the damage bar by name once at start and passes capped damage values to it.
 */
#include "vehicle/display/DamageController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string>

void DamageController::Start() {
    // Looked up this one time, so the bar object must exist before Start runs.
    const engine::GameObject* bar = engine::GameObject::Find(DAMAGEBAR_NAME);
    m_damageBar = bar ? bar->GetComponent<engine::ProgressBar>() : nullptr;
    if (!m_damageBar.Get())
        engine::Log::Warning(std::string("DamageController.Start: ") +
                                 (bar ? "the object \"" : "there is no object \"") + DAMAGEBAR_NAME + "\"" +
                                 (bar ? " has no progress bar" : "") + "; the damage bar stays idle.",
                             this);
}

void DamageController::OnCollision(float carDamage) {
    // Kept before the bar is tested, so the value stays current without one. Only the top is
    // capped: 130 becomes 100, 0.4 stays 0.4.
    m_damage = std::min(carDamage, 100.0f);
    if (engine::ProgressBar* bar = m_damageBar.Get()) bar->SetValue(m_damage);
}
