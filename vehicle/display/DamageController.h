#pragma once
// The race display's damage bar: the progress bar "HUD_DAMAGEBAR" of the display's layout,
// which the display builds as it initialises and adds this component beside. The player car
// passes its accumulated damage (1 = 100 %) whenever a hit changes it. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ProgressBar.h"

class DamageController : public engine::MonoBehaviour {
    ENGINE_CLASS(DamageController, engine::MonoBehaviour)
public:
    DamageController() = default;

    static constexpr const char* DAMAGEBAR_NAME = "HUD_DAMAGEBAR";

    /// Takes the progress bar of the object "HUD_DAMAGEBAR" anywhere in the scene; without
    /// one, a warning, and the component stays idle.
    void Start() override;
    /// The bar shows min(damage, 100) (the bar itself holds 0..1, so a full bar is 100 %).
    void OnCollision(float carDamage);
    /// The value given to the bar last (0 before the first hit), also while idle.
    float ShownDamage() const { return m_damage; }
    /// The bar in use; none while idle.
    engine::ProgressBar* DamageBar() const { return m_damageBar.Get(); }

private:
    engine::Handle<engine::ProgressBar> m_damageBar;
    float m_damage = 0.0f;
};
