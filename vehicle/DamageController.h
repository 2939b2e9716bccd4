#pragma once
// The race display's damage bar. The player car passes its accumulated damage (1 = 100 %).

#include "engine/core/Component.h"

class DamageController : public engine::MonoBehaviour {
    ENGINE_CLASS(DamageController, engine::MonoBehaviour)
public:
    DamageController() = default;

    void OnCollision(float damage) { m_damage = damage; }
    /// The damage shown last.
    float ShownDamage() const { return m_damage; }

private:
    float m_damage = 0.0f;
};
